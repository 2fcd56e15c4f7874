/*
 * Turns a particle property list into a ParticleConfig, spawns particles from it, moves them each
 * step and draws them as textured quads. A file's text goes through readPlist into a key/value
 * map, which parsePlist converts into typed and clamped settings that the cache shares by file
 * name. Each system works on its own copy of those settings, so setters on one effect don't touch
 * another. An update first compensates for the node's movement, then emits, then ages and moves
 * the particles, and last removes the finished system from its parent. That order matters: new
 * particles must not receive a shift that happened before their birth.
 */
#include "engine/particles/ParticleSystem.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/CacheRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"

namespace pw {
namespace {

// Upper limit on live particles per system, applied both when a file is parsed and again in
// initWithConfig. It bounds the memory reserved up front, whatever number the config holds.
constexpr int kMaxParticles = 10000;

// Keeps the trailing slash so a file name can be appended directly: "fx/boom.plist" gives "fx/",
// while "boom.plist" gives an empty string.
std::string folderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

float rand11() {
    return EffectRandom::getInstance().minus1To1();
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The key / value pairs of the top <dict>: numbers, texts and booleans as text.
using PlistMap = std::map<std::string, std::string>;

// Returns false when the text is not XML or has no dict as its root or directly below it. A dict
// with no usable pairs still succeeds and leaves the map empty.
bool readPlist(const std::string& text, PlistMap* out) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return false;
    const tinyxml2::XMLElement* dict =
        std::string(root->Name()) == "dict" ? root : root->FirstChildElement("dict");
    if (!dict) return false;
    for (const tinyxml2::XMLElement* e = dict->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        // Elements come in pairs, a key followed by its value. Anything that is not a key with
        // text is stepped over one element at a time until the next key turns up.
        if (std::string(e->Name()) != "key" || !e->GetText()) continue;
        const tinyxml2::XMLElement* value = e->NextSiblingElement();
        if (!value) break;
        std::string kind = value->Name();
        // Booleans are stored as "1" and "0" so that number() can read them like any numeric
        // value. Other kinds, such as nested dicts and arrays, are dropped together with their
        // key.
        if (kind == "true" || kind == "false") {
            (*out)[e->GetText()] = kind == "true" ? "1" : "0";
        } else if (kind == "real" || kind == "integer" || kind == "string") {
            (*out)[e->GetText()] = value->GetText() ? value->GetText() : "";
        }
        // Moves onto the value, so that the loop's own step lands on the element after the pair.
        e = value;
    }
    return true;
}

// Yields the fallback for a missing key, for text that doesn't begin with a number and for
// infinities or NaN. The clamp to ten million either way keeps the later casts to int within
// range.
float number(const PlistMap& m, const char* key, float fallback = 0) {
    auto it = m.find(key);
    if (it == m.end()) return fallback;
    char* end = nullptr;
    double d = std::strtod(it->second.c_str(), &end);
    if (end == it->second.c_str() || !std::isfinite(d)) return fallback;
    return static_cast<float>(std::clamp(d, -1e7, 1e7));
}

// Builds the four channel keys around the prefix: "startColor" with "Variance" reads
// startColorRedVariance and so on. A missing channel counts as 0, alpha included.
Color4F color(const PlistMap& m, const std::string& prefix, const std::string& suffix) {
    return Color4F(number(m, (prefix + "Red" + suffix).c_str()),
                   number(m, (prefix + "Green" + suffix).c_str()),
                   number(m, (prefix + "Blue" + suffix).c_str()),
                   number(m, (prefix + "Alpha" + suffix).c_str()));
}

}  // namespace

bool ParticleSystem::parsePlist(const std::string& text, const std::string& name,
                                ParticleConfig* out) {
    PlistMap m;
    if (!readPlist(text, &m)) {
        logWarn("particle file '%s' is not a property list", name.c_str());
        return false;
    }
    if (!m.count("maxParticles")) {
        logWarn("particle file '%s' has no maxParticles", name.c_str());
        return false;
    }
    // Settings are collected in a local config and copied to the caller only at the end, so a
    // failed parse leaves *out untouched.
    ParticleConfig c;
    c.maxParticles =
        static_cast<int>(std::clamp(number(m, "maxParticles"), 0.0f, float(kMaxParticles)));
    c.duration = number(m, "duration", -1);
    // Folds any negative duration into the single value that means endless. Zero is kept: such a
    // system emits during its first update and then stops.
    if (c.duration < 0) c.duration = -1;
    c.life = std::max(0.0f, number(m, "particleLifespan"));
    c.lifeVar = number(m, "particleLifespanVariance");
    // Without an explicit rate, emission is set so that the particle limit is just about reached
    // within one lifespan: 100 particles living 2 seconds give 50 per second. A lifespan of 0
    // gives a rate of 0, which avoids the division and emits nothing.
    c.emissionRate = m.count("emissionRate")
                         ? number(m, "emissionRate")
                         : (c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : 0);
    c.emissionRate = std::max(0.0f, c.emissionRate);
    c.emitterType = static_cast<int>(number(m, "emitterType")) == 1 ? 1 : 0;
    c.angle = number(m, "angle");
    c.angleVar = number(m, "angleVariance");
    c.speed = number(m, "speed");
    c.speedVar = number(m, "speedVariance");
    c.gravity = Vec2(number(m, "gravityx"), number(m, "gravityy"));
    c.radialAccel = number(m, "radialAcceleration");
    c.radialAccelVar = number(m, "radialAccelVariance");
    c.tangentialAccel = number(m, "tangentialAcceleration");
    c.tangentialAccelVar = number(m, "tangentialAccelVariance");
    // In radius mode particles start at the file's maxRadius and head for minRadius, so the usual
    // effect contracts towards the emitter.
    c.startRadius = number(m, "maxRadius");
    c.startRadiusVar = number(m, "maxRadiusVariance");
    c.endRadius = number(m, "minRadius");
    c.rotatePerSecond = number(m, "rotatePerSecond");
    c.rotatePerSecondVar = number(m, "rotatePerSecondVariance");
    c.startColor = color(m, "startColor", "");
    c.startColorVar = color(m, "startColor", "Variance");
    c.endColor = color(m, "finishColor", "");
    c.endColorVar = color(m, "finishColor", "Variance");
    c.startSize = number(m, "startParticleSize");
    c.startSizeVar = number(m, "startParticleSizeVariance");
    // The -1 for a missing key is a marker that emit() reads as "keep the start size"; a written 0
    // shrinks the particle away instead.
    c.endSize = number(m, "finishParticleSize", -1);
    c.endSizeVar = number(m, "finishParticleSizeVariance");
    c.startSpin = number(m, "rotationStart");
    c.startSpinVar = number(m, "rotationStartVariance");
    c.endSpin = number(m, "rotationEnd");
    c.endSpinVar = number(m, "rotationEndVariance");
    c.posVar = Vec2(number(m, "sourcePositionVariancex"), number(m, "sourcePositionVariancey"));
    c.blend = static_cast<int>(number(m, "blendFuncDestination", 771)) == 1 ? BlendFunc::ADDITIVE
                                                                            : BlendFunc::ALPHA;
    // The clamp keeps the number inside PositionType, to which initWithConfig casts it: 0 is FREE,
    // 1 RELATIVE and 2 GROUPED.
    c.positionType = std::clamp(static_cast<int>(number(m, "positionType")), 0, 2);
    auto tex = m.find("textureFileName");
    if (tex != m.end()) c.textureName = tex->second;
    *out = c;
    return true;
}

namespace {

std::map<std::string, std::shared_ptr<const ParticleConfig>>& configCache() {
    static std::map<std::string, std::shared_ptr<const ParticleConfig>> cache;
    // The comma expression makes registerCache run once, when this function is first called, and
    // gives the static something to hold.
    static const bool registered = (registerCache(&ParticleConfigCache::clear), true);
    (void)registered;
    return cache;
}

}  // namespace

// Only successful parses are stored, so a file that failed is read again on the next request.
// Callers share ownership of the result, which therefore outlives a clear() while they still hold
// it.
std::shared_ptr<const ParticleConfig> ParticleConfigCache::get(const std::string& plistFile) {
    auto& cache = configCache();
    auto it = cache.find(plistFile);
    if (it != cache.end()) return it->second;
    std::string text = FileUtils::getInstance()->getStringFromFile(plistFile);
    if (text.empty()) {
        logWarn("particle file '%s' not found", plistFile.c_str());
        return nullptr;
    }
    auto config = std::make_shared<ParticleConfig>();
    if (!ParticleSystem::parsePlist(text, plistFile, config.get())) return nullptr;
    cache[plistFile] = config;
    return config;
}

void ParticleConfigCache::clear() {
    configCache().clear();
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    std::shared_ptr<const ParticleConfig> config = ParticleConfigCache::get(plistFile);
    auto* ps = new ParticleSystem();
    // Must be set before initWithConfig, which looks for the texture in this file's folder.
    ps->file_ = plistFile;
    ps->initWithConfig(config ? *config : ParticleConfig());
    if (!config) ps->active_ = false;  // empty: finished at once
    ps->autorelease();
    return ps;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* ps = new ParticleSystem();
    ps->initWithConfig(config);
    ps->autorelease();
    return ps;
}

ParticleSystem::~ParticleSystem() {
    setTexture(nullptr, Rect());
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    config_ = config;
    // Repeats the clamps of parsePlist because createWithConfig accepts a config that never went
    // through it.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticles);
    positionType_ = static_cast<PositionType>(std::clamp(config_.positionType, 0, 2));
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    if (!config_.textureName.empty()) {
        const std::string& name = config_.textureName;
        // A cached sprite frame with this name wins over an image file. Otherwise the image next
        // to the .plist is tried, then the bare name: "spark.png" used by "fx/boom.plist" is
        // looked up as "fx/spark.png" first. If nothing loads, texture_ stays null.
        if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            setTexture(f->getTexture(), f->getRect());
        } else {
            std::string near = folderOf(file_) + name;
            std::string path =
                !file_.empty() && FileUtils::getInstance()->isFileExist(near) ? near : name;
            if (Texture2D* t = TextureCache::getInstance()->addImage(path)) {
                setTexture(t, Rect(0, 0, float(t->getWidth()), float(t->getHeight())));
            }
        }
    }
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture, const Rect& rect) {
    // Retaining the new texture before releasing the old one keeps it alive when both are the same
    // object.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    texRect_ = rect;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
    // Forgets the old position, so the next update records where the node is now without counting
    // the way there as movement.
    hasLastAnchor_ = false;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

Vec2 ParticleSystem::anchorInOuterSpace() const {
    // Transforming the zero vector leaves just the translation, which is the node's origin in the
    // world.
    if (positionType_ == PositionType::FREE) return getNodeToWorldTransform().apply(Vec2());
    return getPosition();
}

// Creates one particle from the config. Each property is its base value plus its variance times a
// random factor from -1 to 1, so a life of 2 with variance 0.5 falls between 1.5 and 2.5 seconds.
// The delta fields are changes per second, chosen so that the end value is reached as the life
// runs out.
void ParticleSystem::emit() {
    Particle p;
    p.life = config_.life + config_.lifeVar * rand11();
    // The changes per second below divide by the life, so it must be above zero. The negated test
    // also catches NaN.
    if (!(p.life > 0)) p.life = 0.0001f;
    p.startPos = Vec2();
    p.pos = Vec2(config_.posVar.x * rand11(), config_.posVar.y * rand11());
    auto channel = [](float base, float var) { return clamp01(base + var * rand11()); };
    Color4F start(channel(config_.startColor.r, config_.startColorVar.r),
                  channel(config_.startColor.g, config_.startColorVar.g),
                  channel(config_.startColor.b, config_.startColorVar.b),
                  channel(config_.startColor.a, config_.startColorVar.a));
    Color4F end(channel(config_.endColor.r, config_.endColorVar.r),
                channel(config_.endColor.g, config_.endColorVar.g),
                channel(config_.endColor.b, config_.endColorVar.b),
                channel(config_.endColor.a, config_.endColorVar.a));
    p.color = start;
    // For example, alpha going from 1 to 0 over a life of 2 seconds changes by -0.5 per second.
    p.deltaColor = Color4F((end.r - start.r) / p.life, (end.g - start.g) / p.life,
                           (end.b - start.b) / p.life, (end.a - start.a) / p.life);
    p.size = std::max(0.0f, config_.startSize + config_.startSizeVar * rand11());
    float endSize = config_.endSize < 0
                        ? p.size
                        : std::max(0.0f, config_.endSize + config_.endSizeVar * rand11());
    p.deltaSize = (endSize - p.size) / p.life;
    p.rotation = config_.startSpin + config_.startSpinVar * rand11();
    float endSpin = config_.endSpin + config_.endSpinVar * rand11();
    p.deltaRotation = (endSpin - p.rotation) / p.life;
    float angle = (config_.angle + config_.angleVar * rand11()) * kPi / 180;
    if (config_.emitterType == 0) {
        float speed = config_.speed + config_.speedVar * rand11();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = config_.radialAccel + config_.radialAccelVar * rand11();
        p.tangentialAccel = config_.tangentialAccel + config_.tangentialAccelVar * rand11();
    } else {
        p.radius = config_.startRadius + config_.startRadiusVar * rand11();
        p.deltaRadius = (config_.endRadius - p.radius) / p.life;
        p.angle = angle;
        // Despite its name this field holds radians per second, matching p.angle, to which
        // update() adds it directly.
        p.degreesPerSecond =
            (config_.rotatePerSecond + config_.rotatePerSecondVar * rand11()) * kPi / 180;
        // Replaces the random offset set above: in radius mode the position follows from angle and
        // radius alone.
        p.pos = Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Zero, negative and NaN steps are ignored altogether, so they don't trigger the auto-removal
    // either.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // Particles that do not move with the node are moved back by the node's own movement.
    if (positionType_ != PositionType::GROUPED) {
        Vec2 now = anchorInOuterSpace();
        if (hasLastAnchor_ && !(now == lastAnchor_) && !particles_.empty()) {
            AffineTransform outer = positionType_ == PositionType::FREE
                                        ? getNodeToWorldTransform()
                                        : getNodeToParentTransform();
            // Clearing the translation leaves rotation and scale only, because a movement is a
            // direction with a length and not a point.
            outer.tx = outer.ty = 0;
            float det = outer.a * outer.d - outer.b * outer.c;
            // A node scaled to zero has no inverse, so the shift is left out for this step.
            if (det != 0) {
                // Converts the movement into the node's own space. If an unscaled, unrotated node
                // moves 10 to the right, a particle at x 0 goes to x -10 and so stays put on
                // screen. The birth point moves along with it, since radial acceleration and the
                // radius mode are measured from there.
                Vec2 shift = outer.inverse().apply(now - lastAnchor_);
                for (Particle& p : particles_) {
                    p.pos = p.pos - shift;
                    p.startPos = p.startPos - shift;
                }
            }
        }
        // Recorded even with no particles alive, so that movement during an empty spell is not
        // applied to later ones.
        lastAnchor_ = now;
        hasLastAnchor_ = true;
    }

    if (active_) {
        if (config_.emissionRate > 0) {
            // Despite its name this is the seconds between two particles. At 50 per second it is
            // 0.02, so a step of 0.05 emits two and carries 0.01 over to the next update.
            float rate = 1.0f / config_.emissionRate;
            emitCounter_ += dt;
            while (emitCounter_ > rate &&
                   particles_.size() < static_cast<size_t>(config_.maxParticles)) {
                emit();
                emitCounter_ -= rate;
            }
            if (particles_.size() >= static_cast<size_t>(config_.maxParticles)) {
                // While the system is full, unused time would pile up and burst out as soon as
                // places become free. Holding back at most one interval prevents that.
                emitCounter_ = std::min(emitCounter_, rate);
            }
        }
        elapsed_ += dt;
        // Tested after emitting, so the step that crosses the end still emits for its whole
        // length.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // Fills the gap with the last particle, which avoids shifting the rest but changes
            // their drawing order. The index stays where it is because the particle moved here has
            // not been updated yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (config_.emitterType == 0) {
            Vec2 offset = p.pos - p.startPos;
            float len = offset.length();
            // Points away from the birth point. A particle exactly on it has no direction, so
            // radial and tangential acceleration are zero there and only gravity acts.
            Vec2 radial = len > 0 ? offset / len : Vec2();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            // Velocity changes first and the position then uses the new velocity.
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
            p.pos = p.startPos + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color = Color4F(
            clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
            clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt));
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Comes after the loop above, so a system whose last particle died in this step leaves at
    // once.
    if (autoRemove_ && isFinished() && getParent()) {
        removeFromParent();  // may delete this node: nothing after it
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer) return;
    QuadCommand q;
    q.texture = texture_;
    q.texRect = texRect_;
    q.blend = config_.blend;
    for (const Particle& p : particles_) {
        // A particle shrunk to nothing is not drawn but lives on until its time is up.
        if (p.size <= 0) continue;
        float rad = p.rotation * kPi / 180;
        float cs = std::cos(rad), sn = std::sin(rad);
        AffineTransform local;
        local.a = cs;
        local.b = -sn;
        local.c = sn;
        local.d = cs;
        local.tx = p.pos.x;
        local.ty = p.pos.y;
        q.transform = transform * local;
        // Centred on the origin, so the rotation turns the quad about the particle's own position.
        q.rect = Rect(-p.size / 2, -p.size / 2, p.size, p.size);
        // Maps 0 to 1 onto 0 to 255 with rounding, so 0.5 becomes 128. The node's displayed colour
        // and opacity scale the particle's channels before this.
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); };
        q.color = Color4B(byte(p.color.r * displayedColor_.r / 255.0f),
                          byte(p.color.g * displayedColor_.g / 255.0f),
                          byte(p.color.b * displayedColor_.b / 255.0f),
                          byte(p.color.a * displayedOpacity_ / 255.0f));
        renderer->drawQuad(q);
    }
}

}  // namespace pw
