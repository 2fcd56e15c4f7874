/*
 * Reads animation JSON into shared armature definitions, builds a tree of bone nodes from a
 * definition, and poses those bones as a movement plays. Loading comes first: the manager parses a
 * file into its cache, and an armature looks its definition up there by name when it is created.
 * From then on a step runs from Armature::update through ArmatureAnimation::update, which moves
 * the frame counter and sends events, to Armature::applyFrame, which works out the values and
 * hands them to Bone::applyPose. The armature keeps a shared pointer to its definition, so the
 * animation's raw movement pointer stays valid after the cache drops that entry. Bones are matched
 * to their data by index, so both lists must keep the same order.
 */
#include "engine/armature/Armature.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>

#include "engine/armature/ArmatureData.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace pw {
namespace {

constexpr int kMaxFrames = 1000000;   // a movement longer than this is clamped
constexpr int kMaxWrapsPerStep = 64;  // loop events reported for one (very long) step

// Keeps the trailing slash, so a name can be appended directly: "a/b.json" gives "a/". A path
// without a slash gives an empty folder, which makes resolveNextTo return names unchanged.
std::string folderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

/// `name` next to the data file when that exists, else as given.
std::string resolveNextTo(const std::string& folder, const std::string& name) {
    if (!folder.empty() && !name.empty() && name[0] != '/') {
        std::string near = folder + name;
        if (FileUtils::getInstance()->isFileExist(near)) return near;
    }
    return name;
}

// A missing key reads as a null value, which is not numeric, so absent and wrongly typed entries
// both end in the fallback. `v` must be an object.
float num(const Json::Value& v, const char* key, float fallback) {
    const Json::Value& x = v[key];
    if (!x.isNumeric()) return fallback;
    return fileNumber(x.asDouble(), fallback);
}

// Tells a key that is absent from one that is zero; readArmature needs this to let left-out values
// hold from the key before.
bool has(const Json::Value& v, const char* key) {
    return v[key].isNumeric();
}

// Accepts a plain string, {"file": ...} or {"frame": ...}; "file" wins when both are given.
// Setting fileOnly makes initWithName skip the sprite frame cache. On false the caller leaves the
// entry out.
bool readDisplay(const Json::Value& v, DisplayData* out) {
    if (v.isString()) {
        out->name = v.asString();
        return true;
    }
    if (v.isObject() && v["file"].isString()) {
        out->name = v["file"].asString();
        out->fileOnly = true;
        return true;
    }
    if (v.isObject() && v["frame"].isString()) {
        out->name = v["frame"].asString();
        return true;
    }
    return false;
}

// Returns false only for an armature without a usable name. Smaller problems cost just the bone,
// key or movement concerned, and the rest is still read.
bool readArmature(const Json::Value& a, float frameRate, const std::string& file,
                  ArmatureData* out) {
    if (!a.isObject() || !a["name"].isString() || a["name"].asString().empty()) {
        logWarn("animation '%s': an armature without a name is left out", file.c_str());
        return false;
    }
    out->name = a["name"].asString();
    out->folder = folderOf(file);
    out->frameRate = frameRate;
    std::unordered_map<std::string, size_t> boneIndex;
    const Json::Value& bones = a["bones"];
    if (bones.isArray()) {
        for (const Json::Value& b : bones) {
            if (!b.isObject() || !b["name"].isString()) continue;
            BoneData bone;
            bone.name = b["name"].asString();
            if (boneIndex.count(bone.name)) {
                logWarn("animation '%s': bone '%s' appears twice; the second is left out",
                        file.c_str(), bone.name.c_str());
                continue;
            }
            if (b["parent"].isString() && !b["parent"].asString().empty()) {
                // Only bones read so far can be found, so a parent must be listed before its
                // children. That gives a parent a lower index than its child, which initWithName
                // relies on when it looks the parent up in the half-built bone list.
                auto it = boneIndex.find(b["parent"].asString());
                if (it == boneIndex.end()) {
                    logWarn("animation '%s': bone '%s' names an unknown parent '%s'", file.c_str(),
                            bone.name.c_str(), b["parent"].asCString());
                } else {
                    bone.parent = static_cast<int>(it->second);
                }
            }
            const Json::Value& p = b["position"];
            if (p.isArray() && p.size() == 2 && p[0].isNumeric() && p[1].isNumeric()) {
                bone.position =
                    Vec2(fileNumber(p[0].asDouble(), 0), fileNumber(p[1].asDouble(), 0));
            }
            bone.rotation = num(b, "rotation", 0);
            const Json::Value& s = b["scale"];
            // One number scales both axes, so 2 gives 2 and 2; a pair such as [2, 3] sets them
            // separately.
            if (s.isNumeric()) {
                bone.scaleX = bone.scaleY = num(b, "scale", 1);
            } else if (s.isArray() && s.size() == 2 && s[0].isNumeric() && s[1].isNumeric()) {
                bone.scaleX = fileNumber(s[0].asDouble(), 1);
                bone.scaleY = fileNumber(s[1].asDouble(), 1);
            }
            bone.zOrder = static_cast<int>(num(b, "zOrder", 0));
            const Json::Value& d = b["displays"];
            if (d.isArray()) {
                for (const Json::Value& dv : d) {
                    DisplayData dd;
                    if (readDisplay(dv, &dd)) bone.displays.push_back(dd);
                }
            }
            // The size before the push is the slot the bone is about to take, so these two lines
            // must stay in this order.
            boneIndex[bone.name] = out->bones.size();
            out->bones.push_back(std::move(bone));
        }
    }
    const Json::Value& movements = a["movements"];
    if (movements.isArray()) {
        for (const Json::Value& m : movements) {
            if (!m.isObject() || !m["name"].isString()) continue;
            MovementData mv;
            mv.name = m["name"].asString();
            // At least one frame: the wrap loop in ArmatureAnimation::update subtracts the
            // duration until the frame falls below it, and with a duration of 0 it would never
            // end.
            mv.duration = std::clamp(static_cast<int>(num(m, "duration", 1)), 1, kMaxFrames);
            mv.loop = m["loop"].isBool() && m["loop"].asBool();
            // Looping needs an explicit true, while tweening is on unless the file says false; a
            // value that is not a boolean counts as left out.
            mv.tween = !m["tween"].isBool() || m["tween"].asBool();
            const Json::Value& tl = m["bones"];
            if (tl.isObject()) {
                for (const std::string& boneName : tl.getMemberNames()) {
                    auto it = boneIndex.find(boneName);
                    const Json::Value& keys = tl[boneName];
                    if (it == boneIndex.end()) {
                        logWarn("animation '%s': movement '%s' animates an unknown bone '%s'",
                                file.c_str(), mv.name.c_str(), boneName.c_str());
                        continue;
                    }
                    if (!keys.isArray()) continue;
                    BoneTimeline line;
                    line.bone = it->second;
                    // Keys in frame order; values a key leaves out hold from the key before.
                    std::vector<const Json::Value*> order;
                    for (const Json::Value& k : keys) {
                        if (k.isObject()) order.push_back(&k);
                    }
                    // Stable, so keys on the same frame keep their file order and applyFrame,
                    // which picks the last match, uses the later one. The sort sees frames before
                    // they are clamped, but clamping cannot reverse an order, so the keys stay
                    // sorted for the binary search there.
                    std::stable_sort(order.begin(), order.end(),
                                     [](const Json::Value* l, const Json::Value* r) {
                                         return num(*l, "frame", 0) < num(*r, "frame", 0);
                                     });
                    BoneKey prev;
                    for (const Json::Value* entry : order) {
                        const Json::Value& k = *entry;
                        // Starting from the previous key carries its values over: with x = 5 at
                        // frame 0 and only y = 3 at frame 10, the second key holds x = 5 and y =
                        // 3.
                        BoneKey key = prev;
                        // A key past the end moves onto the last frame: frame 40 in a 30-frame
                        // movement becomes 30.
                        key.frame =
                            std::clamp(static_cast<int>(num(k, "frame", 0)), 0, mv.duration);
                        if (has(k, "x")) key.x = num(k, "x", 0);
                        if (has(k, "y")) key.y = num(k, "y", 0);
                        if (has(k, "rotation")) key.rotation = num(k, "rotation", 0);
                        if (has(k, "scaleX")) key.scaleX = num(k, "scaleX", 1);
                        if (has(k, "scaleY")) key.scaleY = num(k, "scaleY", 1);
                        if (has(k, "opacity"))
                            key.opacity = std::clamp(num(k, "opacity", 255), 0.0f, 255.0f);
                        // The flag is carried to later keys together with the display number. Keys
                        // before the first one that names a display leave the bone's display
                        // alone.
                        if (has(k, "display")) {
                            key.display = static_cast<int>(num(k, "display", 0));
                            key.setsDisplay = true;
                        }
                        line.keys.push_back(key);
                        prev = key;
                    }
                    // applyFrame reads a key without checking for an empty list, so a timeline
                    // with no keys must not be stored.
                    if (!line.keys.empty()) mv.timelines.push_back(std::move(line));
                }
            }
            if (out->movementIndex.count(mv.name)) {
                logWarn("animation '%s': movement '%s' appears twice; the second is left out",
                        file.c_str(), mv.name.c_str());
                continue;
            }
            // Maps the name to its position in the movements list, so this must run before the
            // push.
            out->movementIndex[mv.name] = out->movements.size();
            out->movements.push_back(std::move(mv));
        }
    }
    return true;
}

ArmatureDataManager* gManager = nullptr;

}  // namespace

// --- the cache ----------------------------------------------------------------------------

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!gManager) gManager = new ArmatureDataManager();
    return gManager;
}

// Armatures already built keep their definitions through their own shared pointers. The next
// getInstance call starts with an empty cache.
void ArmatureDataManager::destroyInstance() {
    delete gManager;
    gManager = nullptr;
}

// An entry in files_ marks the file as loaded, keyed by the exact path string given here. A failed
// load leaves no entry, so a later call tries again.
bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    if (files_.count(file)) {
        // The runtime may have dropped its sprite frames since (a restart): load them again.
        for (const std::string& sheet : sheets_[file]) {
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        return true;
    }
    std::string text = FileUtils::getInstance()->getStringFromFile(file);
    // An empty file is treated the same as a missing one.
    if (text.empty()) {
        logWarn("animation '%s' not found", file.c_str());
        return false;
    }
    return addArmatureData(text, file);
}

// `file` does more than label log lines: its folder is where sheets and pictures are looked up,
// and it is the key for removing the data later. The text is checked before the maps are touched,
// so malformed input leaves the cache as it was.
bool ArmatureDataManager::addArmatureData(const std::string& text, const std::string& file) {
    Json::Value root;
    bool ok = parseJsonText(text, root);
    if (!ok || !root.isObject() || !root["armatures"].isArray()) {
        logWarn("animation '%s' is malformed", file.c_str());
        return false;
    }
    std::string folder = folderOf(file);
    const Json::Value& sheets = root["sheets"];
    std::vector<std::string>& loaded = sheets_[file];
    // Emptied first so that adding data again under the same key does not list its sheets twice.
    loaded.clear();
    if (sheets.isArray()) {
        for (const Json::Value& s : sheets) {
            if (s.isString()) {
                loaded.push_back(resolveNextTo(folder, s.asString()));
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(loaded.back());
            }
        }
    }
    float frameRate = num(root, "frameRate", 60);
    // Written as a negated test so that NaN also falls back to 60, along with zero and negative
    // rates.
    if (!(frameRate > 0)) frameRate = 60;
    // Creates the entry even when no armature below can be read, so the file still counts as
    // loaded.
    std::vector<std::string>& names = files_[file];
    for (const Json::Value& a : root["armatures"]) {
        auto data = std::make_shared<ArmatureData>();
        if (!readArmature(a, frameRate, file, data.get())) continue;
        names.push_back(data->name);
        // A later armature of the same name replaces the earlier one in the cache; armatures built
        // from the old definition go on using it.
        armatures_[data->name] = std::move(data);
    }
    return true;
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(
    const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

// Forgets the definitions and the sheet list, so the next addArmatureFileInfo reads the file
// again. Sprite frames already loaded are not removed here.
void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
    auto it = files_.find(file);
    if (it == files_.end()) return;
    for (const std::string& name : it->second)
        armatures_.erase(name);
    files_.erase(it);
    sheets_.erase(file);
}

void ArmatureDataManager::clear() {
    armatures_.clear();
    files_.clear();
    sheets_.clear();
}

// --- bones --------------------------------------------------------------------------------

Bone* Bone::create(const std::string& name) {
    Bone* bone = createAutoreleased<Bone>();
    bone->setName(name);
    return bone;
}

Bone::~Bone() {
    clearDisplays();
}

// Detaches the shown node while displays_ still holds its reference, and only then drops the
// references. Releasing first could leave the parent check reading a freed node.
void Bone::clearDisplays() {
    if (Node* shown = getDisplayRenderNode()) {
        if (shown->getParent() == this) Node::removeChild(shown, true);
    }
    for (Node* d : displays_)
        d->release();
    displays_.clear();
    displayIndex_ = -1;
}

Node* Bone::getDisplayRenderNode() const {
    if (displayIndex_ < 0 || displayIndex_ >= static_cast<int>(displays_.size())) return nullptr;
    return displays_[static_cast<size_t>(displayIndex_)];
}

// An index outside the list, negative ones included, appends: with two displays, index 5 stores
// the node as number 2 and shows it.
void Bone::addDisplay(Node* display, int index) {
    if (!display) return;
    // Taken before the node leaves its old parent, whose reference may be the last one. It also
    // keeps the node alive when it replaces itself in the same slot.
    display->retain();
    if (display->getParent() && display != getDisplayRenderNode()) {
        display->removeFromParentAndCleanup(false);
    }
    Node* shown = getDisplayRenderNode();
    if (shown && shown->getParent() == this) {
        Node::removeChild(shown, false);
    }
    if (index >= 0 && index < static_cast<int>(displays_.size())) {
        displays_[static_cast<size_t>(index)]->release();
        displays_[static_cast<size_t>(index)] = display;
    } else {
        index = static_cast<int>(displays_.size());
        displays_.push_back(display);
    }
    // The old display is already detached and may just have been released, so the index is cleared
    // to keep changeDisplayWithIndex from looking at it.
    displayIndex_ = -1;
    changeDisplayWithIndex(index, true);
}

// An index out of range counts as -1 and hides the current display. Hidden nodes stay in displays_
// with their reference, so they can be shown again.
void Bone::changeDisplayWithIndex(int index, bool force) {
    if (index >= static_cast<int>(displays_.size()) || index < -1) index = -1;
    if (index == displayIndex_ && !force) return;
    Node* old = getDisplayRenderNode();
    Node* next = index >= 0 ? displays_[static_cast<size_t>(index)] : nullptr;
    if (old && old != next && old->getParent() == this) Node::removeChild(old, false);
    displayIndex_ = index;
    if (next && next->getParent() != this) Node::addChild(next, 0);
}

// Stores only the bone's own share and passes the sum to the node: posed 30 plus own 15 shows 45.
// A value that is not finite counts as 0.
void Bone::setRotation(float degrees) {
    ownRotation_ = std::isfinite(degrees) ? degrees : 0;
    Node::setRotation(posedRotation_ + ownRotation_);
}

// Overwrites position, scale and opacity, so values set on the bone from outside last only until
// the next pose; only the rotation has a share that survives. Rotation goes to Node::setRotation
// because the bone's override would record the pose as its own rotation.
void Bone::applyPose(const Vec2& position, float rotation, float scaleX, float scaleY,
                     uint8_t opacity) {
    Node::setPosition(position);
    posedRotation_ = rotation;
    Node::setRotation(posedRotation_ + ownRotation_);
    Node::setScaleX(scaleX);
    Node::setScaleY(scaleY);
    Node::setOpacity(opacity);
}

// --- the animation ------------------------------------------------------------------------

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    // A static, since the method returns a reference that must outlive the call.
    static const std::string kNone;
    return movement_ ? movement_->name : kNone;
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    // The small offset makes up for rounding in the summed steps: 2.99999 reports frame 3, not 2.
    return movement_ ? static_cast<int>(std::floor(frame_ + 1e-4)) : 0;
}

int ArmatureAnimation::getRawDuration() const {
    return movement_ ? movement_->duration : 0;
}

int ArmatureAnimation::getMovementCount() const {
    auto data = armature_->getArmatureData();
    return data ? static_cast<int>(data->movements.size()) : 0;
}

bool ArmatureAnimation::hasMovement(const std::string& name) const {
    auto data = armature_->getArmatureData();
    return data && data->findMovement(name);
}

// Names come in the order playWithIndex counts in, so a position in this list is a valid index for
// it.
std::vector<std::string> ArmatureAnimation::getMovementNames() const {
    std::vector<std::string> names;
    if (auto data = armature_->getArmatureData()) {
        for (const MovementData& m : data->movements)
            names.push_back(m.name);
    }
    return names;
}

// Shows frame 0 at once but leaves the START event to the next update, so a callback set right
// after play() still receives it.
void ArmatureAnimation::start(const MovementData* movement, int loop) {
    movement_ = movement;
    loop_ = loop < 0 ? movement->loop : loop > 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    pendingStart_ = true;
    frame_ = 0;
    // Must come before applyFrame; otherwise a first key naming the display last chosen by a key
    // would be taken as no change and skipped.
    armature_->resetDisplayKeys();
    armature_->applyFrame(movement_, 0);
}

void ArmatureAnimation::play(const std::string& name, int, int loop) {
    auto data = armature_->getArmatureData();
    const MovementData* m = data ? data->findMovement(name) : nullptr;
    if (!m) {
        logWarn("armature '%s' has no movement '%s'", armature_->getArmatureName().c_str(),
                name.c_str());
        // The movement already playing goes on undisturbed.
        return;
    }
    start(m, loop);
}

void ArmatureAnimation::playWithIndex(int index, int, int loop) {
    auto data = armature_->getArmatureData();
    if (!data || index < 0 || index >= static_cast<int>(data->movements.size())) {
        logWarn("armature '%s' has no movement number %d", armature_->getArmatureName().c_str(),
                index);
        return;
    }
    start(&data->movements[static_cast<size_t>(index)], loop);
}

void ArmatureAnimation::gotoAndPause(int frame) {
    if (!movement_) return;
    frame_ = static_cast<double>(std::clamp(frame, 0, movement_->duration));
    paused_ = true;
    // Leaves the movement in play but held, so resume() carries on from this frame, even if it had
    // already completed or been stopped.
    playing_ = true;
    complete_ = false;
    armature_->applyFrame(movement_, static_cast<float>(frame_));
}

void ArmatureAnimation::gotoAndPlay(int frame) {
    if (!movement_) return;
    gotoAndPause(frame);
    paused_ = false;
}

void ArmatureAnimation::pause() {
    paused_ = true;
}
void ArmatureAnimation::resume() {
    paused_ = false;
}

// Keeps the movement and frame, so the pose stays and getCurrentMovementID still answers. resume()
// alone does not restart it, as playing_ is false. A START event not yet sent is dropped.
void ArmatureAnimation::stop() {
    playing_ = false;
    paused_ = false;
    pendingStart_ = false;
}

void ArmatureAnimation::emit(MovementEventType type, const std::string& id) {
    if (!callback_) return;
    MovementCallback callback = callback_;  // the callback may replace itself
    callback(armature_, type, id);
}

// Sends the pending START first, even while paused, then advances, poses and reports. Poses are
// applied before loop and completion events, so a callback sees the bones in their new place.
void ArmatureAnimation::update(float dt) {
    if (!movement_) return;
    armature_->retain();  // a movement event may remove the armature
    const MovementData* m = movement_;
    if (pendingStart_) {
        pendingStart_ = false;
        emit(MovementEventType::START, m->name);
        if (movement_ != m) {  // the callback started another movement
            armature_->release();
            return;
        }
    }
    if (playing_ && !paused_ && dt > 0 && std::isfinite(dt)) {
        // Seconds to frames: 0.1 s at 60 frames a second and speed 0.5 adds 3 frames.
        frame_ += static_cast<double>(dt) * armature_->getArmatureData()->frameRate * speedScale_;
        double duration = m->duration;
        if (frame_ + 1e-4 >= duration) {
            if (loop_) {
                int wraps = 0;
                // Carries the remainder into the next round: frame 65 of a 30-frame movement
                // becomes 5 with two wraps.
                while (frame_ + 1e-4 >= duration) {
                    frame_ -= duration;
                    ++wraps;
                }
                // The tolerance can wrap slightly early: 29.99995 - 30 is just below zero.
                if (frame_ < 0) frame_ = 0;
                armature_->resetDisplayKeys();
                armature_->applyFrame(m, static_cast<float>(frame_));
                // Stops as soon as a callback starts a different movement, since the remaining
                // events belong to the old one.
                for (int i = 0; i < std::min(wraps, kMaxWrapsPerStep) && movement_ == m; ++i) {
                    emit(MovementEventType::LOOP_COMPLETE, m->name);
                }
            } else {
                frame_ = duration;
                // State is settled before the event goes out, so a callback that calls play() is
                // not overwritten afterwards.
                playing_ = false;
                complete_ = true;
                armature_->applyFrame(m, static_cast<float>(frame_));
                emit(MovementEventType::COMPLETE, m->name);
            }
        } else {
            armature_->applyFrame(m, static_cast<float>(frame_));
        }
    }
    // Must be the last step: the armature owns this object, and this release may destroy both.
    armature_->release();
}

// --- the armature -------------------------------------------------------------------------

Armature* Armature::create(const std::string& name) {
    auto* a = new Armature();
    // The result is ignored on purpose of the contract: an unknown name still returns a node, one
    // without data or bones.
    a->initWithName(name);
    a->autorelease();
    return a;
}

Armature::Armature() : animation_(std::make_unique<ArmatureAnimation>(this)) {}

Armature::~Armature() = default;

bool Armature::initWithName(const std::string& name) {
    armatureName_ = name;
    data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data_) {
        logWarn("armature '%s' is not in the animation cache", name.c_str());
        return false;
    }
    setName(name);
    bones_.reserve(data_->bones.size());
    for (const BoneData& bd : data_->bones) {
        Bone* bone = Bone::create(bd.name);
        bone->armature_ = this;
        Node* parent = this;
        if (bd.parent >= 0) {
            // The parent is already in bones_, because readArmature only accepts parents listed
            // earlier.
            bone->parentBone_ = bones_[static_cast<size_t>(bd.parent)];
            parent = bone->parentBone_;
        }
        for (const DisplayData& dd : bd.displays) {
            Sprite* s = nullptr;
            if (!dd.fileOnly) {
                if (SpriteFrame* f =
                        SpriteFrameCache::getInstance()->getSpriteFrameByName(dd.name)) {
                    s = Sprite::createWithSpriteFrame(f);
                }
            }
            // Reached for file-only displays and for names the frame cache does not know; the name
            // is then tried as a picture, first beside the data file.
            if (!s) s = Sprite::create(resolveNextTo(data_->folder, dd.name));
            bone->displays_.push_back(s);
            // Balanced by the release in Bone::clearDisplays.
            s->retain();
        }
        if (!bone->displays_.empty()) bone->changeDisplayWithIndex(0, true);
        parent->addChild(bone, bd.zOrder);
        bones_.push_back(bone);
    }
    // Puts the bones in their rest pose, so the armature looks right before a movement is played.
    applyFrame(nullptr, 0);
    return true;
}

// Names are unique within an armature, as readArmature leaves out repeats, so the first match is
// the only one.
Bone* Armature::getBone(const std::string& name) const {
    for (Bone* b : bones_) {
        if (b->getName() == name) return b;
    }
    return nullptr;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

Rect Armature::getBoundingBox() const {
    // Each display's own box (an armature shown on a bone counts its displays too) is taken
    // from its bone's space through the world into this node's parent.
    const AffineTransform worldToParent = getNodeToParentTransform() * getWorldToNodeTransform();
    bool any = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const Bone* bone : bones_) {
        const Node* display = bone->getDisplayRenderNode();
        if (!display || !display->isVisible()) continue;
        const Rect box = display->getBoundingBox();
        // A display without area must not stretch the result towards its position.
        if (box.size.width <= 0 || box.size.height <= 0) continue;
        const AffineTransform t = worldToParent * bone->getNodeToWorldTransform();
        const float x0 = box.origin.x, y0 = box.origin.y;
        const float x1 = x0 + box.size.width, y1 = y0 + box.size.height;
        // All four corners are needed because a rotated box can reach its extremes at any of them:
        // a 10 by 10 box turned 45 degrees is about 14.1 wide.
        for (const Vec2& corner : {Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x1, y1)}) {
            const Vec2 p = t.apply(corner);
            // The first corner seeds the limits; comparing it with the initial zeros would pull
            // the box to the origin.
            minX = any ? std::min(minX, p.x) : p.x;
            maxX = any ? std::max(maxX, p.x) : p.x;
            minY = any ? std::min(minY, p.y) : p.y;
            maxY = any ? std::max(maxY, p.y) : p.y;
            any = true;
        }
    }
    if (!any) return Node::getBoundingBox();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Armature::update(float dt) {
    animation_->update(dt);
}

void Armature::resetDisplayKeys() {
    // The marker is -2 because -1 is a real choice, a key that hides the display.
    std::fill(lastKeyDisplay_.begin(), lastKeyDisplay_.end(), kNoKeyDisplay);
}

void Armature::applyFrame(const MovementData* movement, float frame) {
    if (!data_) return;
    if (lastKeyDisplay_.size() != bones_.size())
        lastKeyDisplay_.assign(bones_.size(), kNoKeyDisplay);
    // Rest pose for every bone, then the movement's values on the bones it animates.
    if (!movement) {
        for (size_t i = 0; i < bones_.size(); ++i) {
            const BoneData& bd = data_->bones[i];
            bones_[i]->applyPose(bd.position, bd.rotation, bd.scaleX, bd.scaleY, 255);
        }
        return;
    }
    std::vector<bool>& animated = scratchAnimated_;
    animated.assign(bones_.size(), false);
    for (const BoneTimeline& line : movement->timelines) {
        // Skips a timeline whose bone index has no bone here.
        if (line.bone >= bones_.size()) continue;
        const BoneData& bd = data_->bones[line.bone];
        const std::vector<BoneKey>& keys = line.keys;
        // The last key at or before the frame (the first key before it starts).
        auto it = std::upper_bound(
            keys.begin(), keys.end(), frame + 1e-4f,
            [](float f, const BoneKey& k) { return f < static_cast<float>(k.frame); });
        // With keys at 0, 10 and 20, frame 10 finds the key at 20 and steps back to the one at 10.
        // Before the first key there is nothing to step back to, so index 0 is used.
        size_t k = it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
        BoneKey v = keys[k];
        // The frame test keeps the first key's values unblended before it starts; past the last
        // key there is no next one, so its values hold.
        if (movement->tween && k + 1 < keys.size() && frame > static_cast<float>(keys[k].frame)) {
            const BoneKey& n = keys[k + 1];
            float span = static_cast<float>(n.frame - keys[k].frame);
            // Between keys at 10 and 20, frame 15 gives t = 0.5, so x going from 0 to 8 stands at
            // 4. Rotation blends as a plain number: 0 to 720 makes two full turns. The display is
            // not blended and stays that of the earlier key.
            float t = span > 0 ? (frame - static_cast<float>(keys[k].frame)) / span : 0;
            t = std::clamp(t, 0.0f, 1.0f);
            v.x += (n.x - v.x) * t;
            v.y += (n.y - v.y) * t;
            v.rotation += (n.rotation - v.rotation) * t;
            v.scaleX += (n.scaleX - v.scaleX) * t;
            v.scaleY += (n.scaleY - v.scaleY) * t;
            v.opacity += (n.opacity - v.opacity) * t;
        }
        Bone* bone = bones_[line.bone];
        // Key values are relative to the rest pose: position and rotation are added and scale is
        // multiplied, so rest scale 2 with key scale 0.5 gives 1. Opacity is used as it is.
        bone->applyPose(Vec2(bd.position.x + v.x, bd.position.y + v.y), bd.rotation + v.rotation,
                        bd.scaleX * v.scaleX, bd.scaleY * v.scaleY,
                        static_cast<uint8_t>(std::clamp(v.opacity, 0.0f, 255.0f)));
        // A key's display is applied when it changes, so displays the game set stay.
        if (v.setsDisplay && lastKeyDisplay_[line.bone] != v.display) {
            lastKeyDisplay_[line.bone] = v.display;
            bone->changeDisplayWithIndex(v.display);
        }
        animated[line.bone] = true;
    }
    // Bones this movement does not animate return to rest, so a pose left by an earlier movement
    // does not linger. Their displays are not changed.
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (animated[i]) continue;
        const BoneData& bd = data_->bones[i];
        bones_[i]->applyPose(bd.position, bd.rotation, bd.scaleX, bd.scaleY, 255);
    }
}

}  // namespace pw
