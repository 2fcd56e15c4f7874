// The simulated player of pipwick sim: scripted shots at 1/60 s, and what happened.
#include "hosts/headless/SimPlayer.h"

#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvPopupLayer.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "game/board/LittleCat.h"
#include "game/board/ShotRules.h"
#include "game/board/Tutorial.h"
#include "game/bridge/qzGameAdTypes.h"
#include "game/bridge/qzGameJavaCallControl.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/screens/kvStartGameLayer.h"

namespace pipwick {

namespace {

constexpr float kFrame = 1.0f / 60;
// A shot whose touch fires nothing this many frames in a row is given up.
constexpr int kMaxRefusals = 600;
constexpr double kPi = 3.14159265358979323846;
constexpr int kTutorialTag = 123;
constexpr long kTutorialReadFrames = 120;  // a step's panel is up and read
// How long the play waits, once the list is used up, for the last shot's effects to settle.
constexpr int kSettleFrames = 90;
// The first shot waits for the field to stop moving after the board entry, this long at most.
constexpr int kMaxRestFrames = 600;

// The first node of this name below `root` that shows, with every node above it.
pw::Node* findNamed(pw::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (pw::Node* child : root->getChildren()) {
        if (!child->isVisible()) continue;
        if (child->getName() == name) return child;
        if (pw::Node* found = findNamed(child, name)) return found;
    }
    return nullptr;
}

void touchAt(const pw::Vec2& point) {
    pw::Director* director = pw::Director::getInstance();
    director->handleTouch(pw::TouchPhase::Began, 0, point);
    director->handleTouch(pw::TouchPhase::Ended, 0, point);
}

// Taps the centre of the named widget of the running scene; false when there is none.
bool tapWidget(const std::string& name) {
    pw::Node* node = findNamed(pw::Director::getInstance()->getRunningScene(), name);
    if (!node) return false;
    pw::Size size = node->getContentSize();
    touchAt(node->convertToWorldSpace(pw::Vec2(size.width / 2, size.height / 2)));
    return true;
}

// The tutorial overlay over the running scene, or null.
Tutorial* openTutorial() {
    pw::Scene* scene = pw::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<Tutorial*>(scene->getChildByTag(kTutorialTag)) : nullptr;
}

// The level start popup over the play screen while it has not accepted a start, or null.
kvStartGameLayer* openStartPopup() {
    pw::Scene* scene = pw::Director::getInstance()->getRunningScene();
    auto* popup =
        scene ? dynamic_cast<kvStartGameLayer*>(scene->getChildByTag(PopupTag::kStartGame)) : nullptr;
    return popup && !popup->isClosing() ? popup : nullptr;
}

// The level's finish step ran: the play screen has stopped its step for good.
bool levelEnded(const GameLayer* layer) {
    return layer->isFinished() && layer->getFinishResult() != GameLayer::FINISH_NONE &&
           !layer->isUpdateScheduled();
}

bool reviveOffered(const GameLayer* layer) {
    return layer->getGameState() == GameLayer::STATE_PLAY && layer->isFinished() &&
           layer->getFinishResult() == GameLayer::FINISH_LOST && layer->isUpdateScheduled();
}

int occupiedCells(const GameLayer* layer) {
    int n = 0;
    for (int key = 0; key < layer->getCellCount(); ++key) {
        const bubble* b = layer->getBubble(key);
        if (b && b->getType() > 0) ++n;
    }
    return n;
}

void appendEscaped(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\u%04x", c);
                    out += hex;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// An event as the host got it: its JSON when it is JSON, else the text as a string.
std::string eventJson(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (reader->parse(text.data(), text.data() + text.size(), &value, &errors)) {
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        return Json::writeString(writer, value);
    }
    std::string out;
    appendEscaped(out, text);
    return out;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

int typeOf(const bubble* b) {
    return b ? b->getType() : 0;
}

// The board and the launcher as they are now, as the "trace" object of a shot.
std::string traceJson(const GameLayer* layer) {
    std::string cells, overlays;
    for (int key = 0; key < layer->getCellCount(); ++key) {
        const bubble* b = layer->getBubble(key);
        if (key) cells += ',';
        cells += std::to_string(typeOf(b));
        if (!b) continue;
        for (const BubbleVirtual* cover : b->overlayList) {
            if (!cover) continue;
            if (!overlays.empty()) overlays += ',';
            overlays += "{\"key\":" + std::to_string(key) +
                        ",\"type\":" + std::to_string(cover->getType()) + "}";
        }
    }
    std::string creatures;
    for (const LittleCatPtr& cat : layer->getLittleCats()) {
        if (!creatures.empty()) creatures += ',';
        creatures += std::to_string(cat->mapKey);
    }
    const pw::Node* top = layer->getTopLineNode();
    return "{\"cells\":[" + cells + "],\"overlays\":[" + overlays +
           "],\"launcher\":" + std::to_string(layer->getShootBubbleType()) +
           ",\"next\":" + std::to_string(typeOf(layer->getNextBubble())) +
           ",\"energy\":" + std::to_string(layer->getEnergyCnt()) +
           ",\"targetProgress\":" + std::to_string(GameData::getInstance()->getTargetNumber()) +
           ",\"creatures\":[" + creatures +
           "],\"topLineY\":" + number(top ? top->getPositionY() : 0) + "}";
}

}  // namespace

void answerVideos(const qzGameRecordingHost& host, SimVideo video, size_t& seen) {
    const std::vector<qzGameHostMessage>& all = host.messages();
    for (; seen < all.size(); ++seen) {
        const qzGameHostMessage& m = all[seen];
        if (m.method != "onAdEvent" || (m.code != REWARD_VIDEO && m.code != REWARD_VIDEO_PROP))
            continue;
        if (video != SimVideo::Ok && video != SimVideo::Fail) continue;
        // Kind 1 answers the video, any other kind the prop video; 1 is watched to the end.
        qzGameJavaCallControl::onGameCall(m.code == REWARD_VIDEO ? 1 : 2,
                                          video == SimVideo::Ok ? 1 : 0);
    }
}

std::string SimResult::toJson() const {
    std::string out = "{\"result\":";
    appendEscaped(out, result);
    out += ",\"score\":" + std::to_string(score);
    out += ",\"shotsFired\":" + std::to_string(shotsFired);
    out += ",\"shotsLeft\":" + std::to_string(shotsLeft);
    out += ",\"stars\":" + std::to_string(stars);
    out += ",\"targetProgress\":" + std::to_string(targetProgress);
    out += ",\"targetTotal\":" + std::to_string(targetTotal);
    out += ",\"combosMax\":" + std::to_string(combosMax);
    out += ",\"revives\":" + std::to_string(revives);
    out += ",\"frames\":" + std::to_string(frames);
    out += ",\"shots\":[";
    for (size_t i = 0; i < shots.size(); ++i) {
        const SimShotRecord& s = shots[i];
        if (i) out += ',';
        out += "{\"angle\":" + number(s.angle) + ",\"type\":" + std::to_string(s.type) +
               ",\"seatedKey\":" + std::to_string(s.seatedKey) +
               ",\"popped\":" + std::to_string(s.popped) +
               ",\"dropped\":" + std::to_string(s.dropped) +
               ",\"scoreAfter\":" + std::to_string(s.scoreAfter) +
               ",\"combo\":" + std::to_string(s.combo) +
               ",\"targets\":" + std::to_string(s.targets) +
               (s.trace.empty() ? "" : ",\"trace\":" + s.trace) + "}";
    }
    out += "],\"cells\":[";
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(cells[i]);
    }
    out += "],\"events\":[";
    for (size_t i = 0; i < events.size(); ++i) {
        if (i) out += ',';
        out += eventJson(events[i]);
    }
    out += "]}";
    return out;
}

bool playLevel(const SimOptions& options, qzGameRecordingHost& host, SimResult& result,
               std::string& error) {
    pw::Director* director = pw::Director::getInstance();
    kvMainControl* control = kvMainControl::getInst();
    long frames = 0;
    auto step = [&] {
        director->mainLoop(kFrame);
        ++frames;
    };
    step();  // the play scene takes over at the start of this frame
    GameLayer* layer = control ? dynamic_cast<GameLayer*>(control->getGameLayer()) : nullptr;
    if (!layer) {
        error = "the game has no play screen";
        return false;
    }
    if (options.revive == SimRevive::Video) host.setAdState(2, 1);
    if (options.video != SimVideo::Ready)
        host.setAdState(2, options.video == SimVideo::None ? 0 : 1);
    size_t messagesSeen = host.messages().size();
    if (options.skipTutorial) {
        if (GameConfig* config = GameConfig::getInst())
            for (TutorialData& t : config->tutorials)
                t.done = true;
    }
    const Tutorial* tutorialSeen = nullptr;
    int tutorialTouchesSeen = -1;
    long tutorialFrames = 0;

    std::vector<SimShot> shots = options.shots;
    size_t next = 0;
    // The list's next shot, else one that `moreShots` adds to it.
    auto nextShotReady = [&] {
        if (next < shots.size()) return true;
        SimShot more;
        if (!options.moreShots || !options.moreShots(more)) return false;
        shots.push_back(more);
        return true;
    };
    bool pending = false;  // a fired shot has not settled yet
    SimShotRecord record;
    int serialAtFire = 0;
    int occupiedBefore = 0;
    int removed = 0;
    int dropsAtFire = 0;
    std::vector<int> cells;

    auto snapshotCells = [&] {
        if (layer->getCellCount() <= 0) return;
        cells.resize(static_cast<size_t>(layer->getCellCount()));
        for (int key = 0; key < layer->getCellCount(); ++key) {
            const bubble* b = layer->getBubble(key);
            cells[static_cast<size_t>(key)] = b ? b->getType() : 0;
        }
    };

    // The points of a settled shot reach the score as their numbers arrive, a little later:
    // its score keeps counting until the next shot, or until the won level's own pops start.
    bool scoreOpen = false;
    int refusals = 0;    // frames in a row the play state took a shot's touch without firing
    int idleFrames = 0;  // frames in a row with the list used up and the play waiting
    // The field scrolls into its resting place once play begins; until it stands still, where
    // a shot lands would depend on the frame it was fired in.
    bool fieldRested = false;
    float lastTopLineY = 0;
    int restFrames = 0;
    bool listFired = false;  // a listed shot has been fired
    while (frames < options.maxFrames && !levelEnded(layer)) {
        answerVideos(host, options.video, messagesSeen);
        if (!fieldRested && layer->getGameState() == GameLayer::STATE_PLAY) {
            const pw::Node* top = layer->getTopLineNode();
            const float y = top ? top->getPositionY() : 0;
            fieldRested = (restFrames > 0 && y == lastTopLineY) || restFrames >= kMaxRestFrames;
            lastTopLineY = y;
            ++restFrames;
        }
        if (scoreOpen && layer->getGameState() <= GameLayer::STATE_WIN_POP) {
            result.shots.back().scoreAfter = GameData::getInstance()->getScore();
        }
        if (pending) {
            int now = occupiedCells(layer);
            removed += occupiedBefore - now;
            occupiedBefore = now;
            if (!layer->isShotInFlight()) {
                const GameLayer::RoundRecord& round = layer->getLastRound();
                bool seated = round.serial != serialAtFire && round.seatedKey >= 0;
                record.seatedKey = seated ? round.seatedKey : -1;
                record.dropped = round.drops - dropsAtFire;
                // The seated shot fills a cell of its own before anything pops.
                record.popped = std::max(0, removed + (seated ? 1 : 0) - record.dropped);
                record.scoreAfter = GameData::getInstance()->getScore();
                record.combo = GameData::getInstance()->getCombos();
                record.targets = GameData::getInstance()->getTargetNumber();
                if (options.trace) record.trace = traceJson(layer);
                result.shots.push_back(record);
                pending = false;
                scoreOpen = true;
            }
        }

        // The level start popup is passed by its start, without asking for the video.
        if (openStartPopup() && !openTutorial()) {
            if (!tapWidget("startBtn") && !tapWidget("closeBtn")) openStartPopup()->startGameCallBack();
        }

        Tutorial* tutorial = openTutorial();
        if (tutorial != tutorialSeen ||
            (tutorial && tutorial->getCurrentStep() != tutorialTouchesSeen)) {
            tutorialSeen = tutorial;
            tutorialTouchesSeen = tutorial ? tutorial->getCurrentStep() : -1;
            tutorialFrames = 0;
        }
        if (tutorial && !tutorial->isClosing() && !pending) {
            // Follow the step: once its panel is up, touch where it points.
            if (++tutorialFrames >= kTutorialReadFrames) {
                tutorialFrames = 0;
                const pw::Rect& area = tutorial->getTouchArea();
                pw::Vec2 at(area.getMidX(), area.getMidY());
                record = SimShotRecord();
                record.type = layer->getShootBubbleType();
                pw::Vec2 gun = layer->getGunPosition();
                record.angle = std::atan2(at.y - gun.y, at.x - gun.x) * 180 / kPi;
                serialAtFire = layer->getLastRound().serial;
                dropsAtFire = layer->getLastRound().drops;
                occupiedBefore = occupiedCells(layer);
                removed = 0;
                touchAt(at);
                if (layer->isShotInFlight()) {
                    pending = true;
                    scoreOpen = false;
                    ++result.shotsFired;
                }
            }
        } else if (reviveOffered(layer)) {
            // The revive board's buttons, or their handlers when the board does not show.
            if (options.revive == SimRevive::Decline) {
                if (!tapWidget("closebtn")) layer->closeContinueUI(nullptr, 2);
            } else {
                GameConfig* config = GameConfig::getInst();
                Resource* store = Resource::getInstance();
                if (config && store && store->getGold() < config->revivePrice) {
                    store->addGold(config->revivePrice - store->getGold());
                }
                if (!tapWidget("addbtn")) layer->continuiCallBack(nullptr, 2);
            }
        } else if (!pending && !tutorial && layer->acceptsShot() && nextShotReady() &&
                   (fieldRested || listFired || shots[next].prop >= 0 || shots[next].swap)) {
            const SimShot shot = shots[next++];
            if (shot.prop >= 0) {
                // A tap on the item's picture; a locked or missing item takes none.
                pw::Node* item = layer->propItem(shot.prop);
                pw::Node* icon = item ? findNamed(item, "propicon") : nullptr;
                if (icon) {
                    pw::Size size = icon->getContentSize();
                    touchAt(icon->convertToWorldSpace(pw::Vec2(size.width / 2, size.height / 2)));
                }
            } else if (shot.swap) {
                if (!tapWidget("swapBtn")) layer->swap(nullptr, 2);
            } else {
                pw::Vec2 aim = ShotRules::aimPointAt(layer->getGunPosition(), shot.angle);
                record = SimShotRecord();
                record.angle = shot.angle;
                record.type = layer->getShootBubbleType();
                serialAtFire = layer->getLastRound().serial;
                dropsAtFire = layer->getLastRound().drops;
                occupiedBefore = occupiedCells(layer);
                removed = 0;
                touchAt(aim);
                if (layer->isShotInFlight()) {
                    pending = true;
                    scoreOpen = false;
                    ++result.shotsFired;
                    refusals = 0;
                    listFired = true;
                } else if (++refusals < kMaxRefusals) {
                    --next;  // the screen took the touch for something else: try again
                }
            }
        } else if (!pending && !tutorial && next >= shots.size() && layer->acceptsShot()) {
            // The list is used up. The last shot's pops and falls still count toward the goal,
            // so the level gets a moment to see whether it was won before the play stops.
            if (++idleFrames >= kSettleFrames) break;
        }
        if (pending || !layer->acceptsShot()) idleFrames = 0;

        result.combosMax = std::max(result.combosMax, GameData::getInstance()->getCombos());
        snapshotCells();
        step();
    }
    if (!levelEnded(layer)) snapshotCells();

    if (levelEnded(layer)) {
        result.result = layer->getFinishResult() == GameLayer::FINISH_WON ? "won" : "lost";
    }
    result.score = GameData::getInstance()->getScore();
    result.targetProgress = GameData::getInstance()->getTargetNumber();
    result.targetTotal = layer->getTargetTotal();
    result.revives = layer->getReviveCount();
    if (result.result == "won") result.stars = layer->getFinalStar();
    result.shotsLeft = layer->getShotsLeft();
    result.frames = frames;
    result.cells = cells;
    for (const qzGameHostMessage& m : host.messagesTo("onStatisticsEvent")) {
        result.events.push_back(m.text);
    }
    return true;
}

}  // namespace pipwick
