#include "hosts/headless/UiReport.h"

#include <memory>
#include <sstream>

#include "engine/platform/UserDefault.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/economy/TiliStatus.h"
#include "hosts/headless/UiSession.h"

namespace pipwick {

namespace {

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
        for (size_t i = 0; i < config->props.size(); ++i)
            props.append(config->addPropNumber(static_cast<int>(i), 0));
        for (size_t i = 0; i < config->tiliBottles.size(); ++i)
            bottles.append(config->addTiliBottleNum(static_cast<int>(i), 0));
    }
    out["props"] = props;
    out["bottles"] = bottles;
}

void writeProgress(const UiSession&, Json::Value& out) {
    GameConfig* config = GameConfig::getInst();
    out["maxLevel"] = config ? config->maxLevel + 1 : 0;
    out["currentLevel"] = config ? config->currentLevel + 1 : 0;
    // Stars earned, level 1 first, up to the furthest level played or open.
    Json::Value stars(Json::arrayValue);
    if (config) {
        size_t last = 0;
        for (size_t i = 0; i < config->levels.size(); ++i) {
            if (config->levels[i].passedStars > 0 || static_cast<int>(i) <= config->maxLevel)
                last = i + 1;
        }
        for (size_t i = 0; i < last; ++i)
            stars.append(config->levels[i].passedStars);
    }
    out["stars"] = stars;
}

void writeStore(const UiSession&, Json::Value& out) {
    Json::Value store(Json::objectValue);
    for (const auto& [key, value] : pw::UserDefault::getInstance()->entries())
        store[key] = value;
    out["store"] = store;
}

void writeHost(const UiSession& session, Json::Value& out) {
    Json::Value calls(Json::arrayValue);
    const auto& messages = session.host().messages();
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
        {"maxLevel, currentLevel, stars", writeProgress},
        {"store", writeStore},
        {"host", writeHost},
    };
    return fields;
}

Json::Value uiReport(const UiSession& session, const std::string& step) {
    Json::Value out(Json::objectValue);
    out["step"] = step;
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
