#pragma once
// A particle effect: an emitter that spawns particles at a rate for a duration, each moving
// by gravity / radial / tangential acceleration (or turning around the emitter in radius mode)
// while its colour, size and spin change over its life. Loaded from a particle .plist (see
// docs/formats.md).

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace pw {

class Texture2D;

struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1;  // -1: for ever
    float emissionRate = 0;
    float life = 0, lifeVar = 0;
    int emitterType = 0;  // 0 gravity, 1 radius
    float angle = 0, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startRadius = 0, startRadiusVar = 0, endRadius = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    Color4F startColor, startColorVar, endColor, endColorVar;
    float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Vec2 posVar;
    BlendFunc blend = BlendFunc::ALPHA;
    int positionType = 0;
    std::string textureName;
};

/// Particle definitions by file name, read and parsed once: effects that start on every pop
/// must not parse their file again each time. Cleared with the runtime's other caches.
class ParticleConfigCache {
public:
    /// The parsed definition, or nullptr (and a log line, every time) for a missing or
    /// unusable file.
    static std::shared_ptr<const ParticleConfig> get(const std::string& plistFile);
    static void clear();
};

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1;

    /// Loads a .plist; a missing or malformed file gives an empty system, finished at once.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    /// Parses the text of a .plist; false (and a log line) when it is not a usable one.
    static bool parsePlist(const std::string& text, const std::string& name, ParticleConfig* out);
    ~ParticleSystem() override;

    /// With auto-remove, the system removes itself from its parent once it has stopped
    /// emitting and its last particle is gone.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    /// Stops emitting; the particles alive play out.
    void stopSystem();
    /// Removes every particle and starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return active_; }
    /// Not emitting and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }
    size_t getParticleCount() const { return particles_.size(); }
    int getTotalParticles() const { return config_.maxParticles; }
    void setDuration(float duration) { config_.duration = duration; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float rate) { config_.emissionRate = rate; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    void setTexture(Texture2D* texture, const Rect& rect);
    Texture2D* getTexture() const { return texture_; }
    void setBlendFunc(BlendFunc blend) { config_.blend = blend; }
    const ParticleConfig& getConfig() const { return config_; }
    const std::string& getFile() const { return file_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    // Particles live in the node's space; a free or relative system moves them back by the
    // node's own movement, so they stay where they were emitted.
    struct Particle {
        Vec2 pos;
        Vec2 startPos;  // where the emitter was at birth
        Vec2 dir;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float life = 0;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    bool initWithConfig(const ParticleConfig& config);
    void emit();
    /// The node's origin in the world (free) or in its parent (relative).
    Vec2 anchorInOuterSpace() const;

    ParticleConfig config_;
    std::string file_;
    PositionType positionType_ = PositionType::FREE;
    std::vector<Particle> particles_;
    Texture2D* texture_ = nullptr;  // retained
    Rect texRect_;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    Vec2 lastAnchor_;
    bool hasLastAnchor_ = false;
};

}  // namespace pw
