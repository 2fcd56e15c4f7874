/*
 * Builds the JSON object that describes the game after a step of the script. uiReport passes one
 * object through the table of writers in uiFields, and each writer reads the live game state and
 * sets its own keys, so none depends on another having run. The writers only report: they work out
 * what a player would find now without starting a new day or claiming anything. Where the game
 * configuration is missing they fall back to zeros, false or empty values, so the top-level keys
 * are present in every report. uiReportLine then turns the object into a single line of text.
 */
#include "hosts/headless/UiReport.h"

#include <memory>
#include <sstream>

#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelData.h"
#include "game/data/Resource.h"
#include "game/economy/EconomyRules.h"
#include "game/economy/LuckyWheelUI.h"
#include "game/economy/TiliStatus.h"
#include "game/screens/kvFinishLayer.h"
#include "game/screens/kvPopupLayer.h"
#include "hosts/headless/UiSession.h"

namespace pipwick {

namespace {

// Reads the running scene through static functions, so the session itself is not needed; the
// parameter is there to fit the table's function type.
void writeScene(const UiSession&, Json::Value& out) {
    out["scene"] = UiSession::sceneName();
    Json::Value popups(Json::arrayValue);
    for (const UiSession::Popup& p : UiSession::popups()) {
        Json::Value popup;
        popup["tag"] = p.tag;
        popup["name"] = p.name;
        popups.append(popup);
    }
    out["popups"] = popups;
}

void writeEconomy(const UiSession&, Json::Value& out) {
    GameConfig* config = GameConfig::getInst();
    out["gold"] = config ? Resource::getInstance()->getGold() : 0;
    TiliStatus tili = TiliStatus::current();
    Json::Value stamina;
    stamina["seconds"] = tili.seconds;
    stamina["points"] = tili.points;
    stamina["maxPoints"] = tili.maxPoints;
    stamina["nextPointIn"] = tili.nextPointIn;
    stamina["unlimitedLeft"] = tili.unlimitedLeft;
    out["stamina"] = stamina;
    Json::Value props(Json::arrayValue), bottles(Json::arrayValue);
    if (config) {
        // Adding 0 serves as a read here: the call hands back the number held and the stock is
        // left as it was. The position in the printed array is the catalogue index.
        for (size_t i = 0; i < config->props.size(); ++i)
            props.append(config->addPropNumber(static_cast<int>(i), 0));
        for (size_t i = 0; i < config->tiliBottles.size(); ++i)
            bottles.append(config->addTiliBottleNum(static_cast<int>(i), 0));
    }
    out["props"] = props;
    out["bottles"] = bottles;
}

// The daily reward and the lucky wheel as the player would find them now, and the two flags
// the shop changes.
void writeRewards(const UiSession&, Json::Value& out) {
    GameConfig* config = GameConfig::getInst();
    Json::Value daily(Json::objectValue), wheel(Json::objectValue);
    if (config) {
        const int64_t now = pw::Clock::now();
        const economy::DailyRewardCheck check =
            economy::checkDailyReward(now, config->lastRewardTime, config->lastRewardIndex);
        // A broken cycle starts over at the first reward, so the stored index is reported only
        // while the cycle goes on.
        daily["nextIndex"] = check.restartCycle ? 0 : config->lastRewardIndex;
        daily["due"] = check.value != 0;
        daily["prize7"] = config->seventhDayReward;
        const bool newDay = economy::isNewWheelDay(now, config->lastSpinTime);
        // On a new day the stored wheel values are out of date, so the report gives what the day
        // starts with: a stored index of 3 is printed as 1 and the spin as free, while the
        // configuration keeps its old values.
        wheel["priceIndex"] = newDay ? 1 : config->luckyWheelIndex;
        wheel["free"] = newDay || config->luckyWheelFree;
        wheel["lastSpin"] = Json::Int64(config->lastSpinTime);
        auto* open = dynamic_cast<LuckyWheelUI*>(
            pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kLuckyWheel));
        // The slot is known only while the wheel is open; -1 stands for a closed wheel.
        wheel["slot"] = open ? open->getDrawnSlot() : -1;
    }
    out["daily"] = daily;
    out["wheel"] = wheel;
    out["removeAds"] = config && config->hasRemoveAds();
    out["starterGift"] = config && config->hasStartGift;
}

void writeProgress(const UiSession&, Json::Value& out) {
    GameConfig* config = GameConfig::getInst();
    // Levels are counted from 0 in the configuration and from 1 in the report, so 0 is left to
    // mean that there is no configuration.
    out["maxLevel"] = config ? config->maxLevel + 1 : 0;
    out["currentLevel"] = config ? config->currentLevel + 1 : 0;
    // Stars earned, level 1 first, up to the furthest level played or open.
    Json::Value stars(Json::arrayValue);
    if (config) {
        size_t last = 0;
        for (size_t i = 0; i < config->levels.size(); ++i) {
            // The list ends at the last level that is open or has stars, and levels in between
            // without stars stay in as 0 so that positions match level numbers. With maxLevel 2
            // and stars on index 4, last becomes 5 and the fourth entry is 0.
            if (config->levels[i].passedStars > 0 || static_cast<int>(i) <= config->maxLevel)
                last = i + 1;
        }
        for (size_t i = 0; i < last; ++i)
            stars.append(config->levels[i].passedStars);
    }
    out["stars"] = stars;
}

void writeFinish(const UiSession&, Json::Value& out) {
    pw::Node* scene = pw::Director::getInstance()->getRunningScene();
    auto* popup =
        scene ? dynamic_cast<kvFinishLayer*>(scene->getChildByTag(PopupTag::kFinish)) : nullptr;
    if (!popup || !popup->hasData()) {
        // A default Json::Value is null, which tells a missing or still unfilled popup from a
        // finished level with a score of 0.
        out["finish"] = Json::Value();
        return;
    }
    GameConfig* config = GameConfig::getInst();
    const LevelData* level = config ? config->getLevelData(popup->getLevel()) : nullptr;
    Json::Value finish;
    finish["won"] = popup->isWin();
    finish["score"] = popup->getScore();
    finish["stars"] = popup->getStars();
    finish["best"] = level ? level->passedScore : 0;
    out["finish"] = finish;
}

void writeStore(const UiSession&, Json::Value& out) {
    // Starting from an object value makes an empty store print as {} and not as null.
    Json::Value store(Json::objectValue);
    for (const auto& [key, value] : pw::UserDefault::getInstance()->entries())
        store[key] = value;
    out["store"] = store;
}

void writeHost(const UiSession& session, Json::Value& out) {
    Json::Value calls(Json::arrayValue);
    const auto& messages = session.host().messages();
    // The host's list keeps growing over the session, so only the messages from the mark set by
    // beginStep are listed. With 12 messages at the mark and 15 now, indices 12 to 14 are looked
    // at.
    for (size_t i = session.stepStart(); i < messages.size(); ++i) {
        const qzGameHostMessage& m = messages[i];
        if (m.method == "getAdState") continue;  // availability polls, not calls a player sees
        Json::Value call;
        call["method"] = m.method;
        if (m.method == "onAdEvent") {
            call["code"] = m.code;
        } else {
            call["text"] = m.text;
        }
        calls.append(call);
    }
    out["host"] = calls;
}

}  // namespace

const std::vector<UiField>& uiFields() {
    static const std::vector<UiField> fields = {
        {"scene, popups", writeScene},
        {"gold, stamina, props, bottles", writeEconomy},
        {"daily, wheel, removeAds, starterGift", writeRewards},
        {"maxLevel, currentLevel, stars", writeProgress},
        {"finish", writeFinish},
        {"store", writeStore},
        {"host", writeHost},
    };
    return fields;
}

Json::Value uiReport(const UiSession& session, const std::string& step) {
    Json::Value out(Json::objectValue);
    out["step"] = step;
    // All writers share one object, so a key used by two groups would keep only the later value.
    for (const UiField& f : uiFields())
        f.write(session, out);
    return out;
}

std::string uiReportLine(const Json::Value& report) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, report);
}

}  // namespace pipwick
