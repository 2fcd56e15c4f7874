#pragma once
// Skeletal animations: armatures made of bones that show pictures (or any node), animated by
// named movements loaded from animation data files (see docs/formats.md).
//
//   ArmatureDataManager::getInstance()->addArmatureFileInfo("res/anim/tx_tz.ExportJson");
//   Armature* a = Armature::create("tx_tz");
//   a->getAnimation()->setMovementEventCallFunc(...);
//   a->getAnimation()->play("wait");

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace pw {

struct ArmatureData;
struct MovementData;
class Armature;

/// The animation cache: armature definitions by name, loaded from data files.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();
    /// Loads every armature of a data file; false (and a log line) when the file is missing
    /// or malformed. A file already loaded is not read again (its sprite sheets are loaded
    /// again when the runtime dropped them).
    bool addArmatureFileInfo(const std::string& file);
    /// The same from text; `name` is used in log lines.
    bool addArmatureData(const std::string& text, const std::string& name);
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    void removeArmatureFileInfo(const std::string& file);
    void clear();

private:
    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    std::map<std::string, std::vector<std::string>> files_;   // file -> armature names
    std::map<std::string, std::vector<std::string>> sheets_;  // file -> its sprite sheets
};

/// A bone: a node under the armature (or under its parent bone) posed by the playing
/// movement. It shows one of its displays; the game may add its own display nodes.
class Bone : public Node {
public:
    static Bone* create(const std::string& name);

    /// Adds `display` (retained) as display `index` (replacing one there; an index past the
    /// end appends) and shows it.
    void addDisplay(Node* display, int index);
    /// Shows display `index`; -1 shows none.
    void changeDisplayWithIndex(int index, bool force = false);
    int getDisplayIndex() const { return displayIndex_; }
    /// The display node shown now, or nullptr.
    Node* getDisplayRenderNode() const;
    size_t getDisplayCount() const { return displays_.size(); }
    /// A rotation of the bone's own, added to the posed rotation (degrees, clockwise).
    void setRotation(float degrees) override;
    float getOwnRotation() const { return ownRotation_; }
    Armature* getArmature() const { return armature_; }
    Bone* getParentBone() const { return parentBone_; }

    /// Sets the pose (rest pose combined with the movement's values).
    void applyPose(const Vec2& position, float rotation, float scaleX, float scaleY,
                   uint8_t opacity);
    ~Bone() override;

private:
    friend class Armature;
    void clearDisplays();
    std::vector<Node*> displays_;  // retained; shown one at a time as a child
    int displayIndex_ = -1;
    float ownRotation_ = 0;
    float posedRotation_ = 0;
    Armature* armature_ = nullptr;
    Bone* parentBone_ = nullptr;
};

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

/// Plays an armature's movements.
class ArmatureAnimation {
public:
    using MovementCallback = std::function<void(Armature* armature, MovementEventType type,
                                                const std::string& movementID)>;

    explicit ArmatureAnimation(Armature* armature) : armature_(armature) {}

    /// Plays a movement by name from its first frame. `loop` < 0 keeps the movement's own loop
    /// flag, 0 plays it once, > 0 loops. A name the armature lacks is a logged no-op.
    /// `durationTo` is accepted for compatibility and ignored (movements start at once).
    void play(const std::string& name, int durationTo = -1, int loop = -1);
    /// Plays movement `index` (file order); an index out of range is a logged no-op.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void playByIndex(int index, int durationTo = -1, int loop = -1) {
        playWithIndex(index, durationTo, loop);
    }
    /// Shows frame `frame` of the current movement (clamped to it) and holds there.
    void gotoAndPause(int frame);
    /// Shows frame `frame` and plays on from it.
    void gotoAndPlay(int frame);
    void pause();
    void resume();
    void stop();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isComplete() const { return complete_; }
    /// Playback speed (1 = the file's frame rate).
    void setSpeedScale(float scale) { speedScale_ = scale < 0 ? 0 : scale; }
    float getSpeedScale() const { return speedScale_; }

    const std::string& getCurrentMovementID() const;
    int getCurrentFrameIndex() const;
    int getRawDuration() const;
    int getMovementCount() const;
    bool hasMovement(const std::string& name) const;
    std::vector<std::string> getMovementNames() const;

    void setMovementEventCallFunc(MovementCallback callback) { callback_ = std::move(callback); }

    /// Advances by dt seconds (the armature calls it every frame it runs).
    void update(float dt);

private:
    void start(const MovementData* movement, int loop);
    void emit(MovementEventType type, const std::string& id);

    Armature* armature_;
    const MovementData* movement_ = nullptr;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool pendingStart_ = false;  // the start event goes out with the next step
    double frame_ = 0;           // current frame, fractional
    float speedScale_ = 1;
    MovementCallback callback_;
};

class Armature : public Node {
public:
    /// An armature of the cache by name; an unknown name gives an empty armature (logged).
    static Armature* create(const std::string& name);
    Armature();
    ~Armature() override;

    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    /// The bone of this name, or nullptr.
    Bone* getBone(const std::string& name) const;
    const std::vector<Bone*>& getBones() const { return bones_; }
    const std::string& getArmatureName() const { return armatureName_; }
    std::shared_ptr<const ArmatureData> getArmatureData() const { return data_; }

    void onEnter() override;
    void update(float dt) override;
    /// The box around the displays its bones show now, in the parent's space (the plain node
    /// box when no bone shows anything).
    Rect getBoundingBox() const override;

    /// Poses every bone for frame `frame` of `movement` (nullptr: the rest pose).
    void applyFrame(const MovementData* movement, float frame);

private:
    friend class ArmatureAnimation;
    bool initWithName(const std::string& name);
    /// Forgets which display each bone's keys last chose (a movement starts or loops).
    void resetDisplayKeys();
    static constexpr int kNoKeyDisplay = -2;

    std::string armatureName_;
    std::shared_ptr<const ArmatureData> data_;
    std::vector<Bone*> bones_;  // owned by the tree; in data order
    std::unique_ptr<ArmatureAnimation> animation_;
    std::vector<int> lastKeyDisplay_;
    std::vector<bool> scratchAnimated_;
};

}  // namespace pw
