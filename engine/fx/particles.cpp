/*
 * Runs particle emitters, each showing its particles as images in a group of its own. Starting an
 * emitter schedules its emissions and arms a shared frame listener; on each frame every emitter
 * spawns what has come due, moves its particles and drops the finished ones. The listener is
 * released once no emitter is busy. A shared library owns the emitters until they are cleaned up,
 * while an emitter holds its layer and images only weakly, so the display tree may discard them
 * first.
 */
#include "engine/fx/particles.h"

#include "engine/platform/random.h"
#include "engine/runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine::fx {
namespace {

constexpr double GRAVITY_PER_WEIGHT = 100; // units/s² for a weight of 1
// Keeps a particle shrunk to nothing from having a scale of exactly 0, which would make its matrix
// impossible to invert.
constexpr double SMALLEST_SCALE = 0.000001;

struct Library {
    std::vector<std::shared_ptr<Emitter>> emitters;
    int frameListener = 0;
};

Library& library() {
    static Library lib;
    return lib;
}

// (Re-)arms the frame listener; a restarted runtime has forgotten an older one.
void armFrames() {
    auto& lib = library();
    if (lib.frameListener) runtime().removeEnterFrame(lib.frameListener);
    lib.frameListener = runtime().addEnterFrame(&updateParticles);
}

void disarmFrames() {
    auto& lib = library();
    if (lib.frameListener) runtime().removeEnterFrame(lib.frameListener);
    lib.frameListener = 0;
}

double upTo(double variation) {
    return variation * randomUnit();
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Whether the object lies wholly beyond the physical screen.
bool offScreen(const DisplayObject& object) {
    const ContentArea& area = runtime().content();
    Matrix m = object.worldMatrix();
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = std::numeric_limits<double>::lowest(), y1 = x1;
    // All four corners are needed, because a rotated image can have its extremes at any of them.
    for (Point corner : {Point{0, 0}, Point{object.width, 0}, Point{0, object.height},
                         Point{object.width, object.height}}) {
        Point p = m.apply(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // The visible range includes the margins: a width of 960 with marginX 32 runs from -32 to 992.
    // An object just touching the edge still counts as visible.
    return x1 < -area.marginX || x0 > area.width + area.marginX || y1 < -area.marginY ||
           y0 > area.height + area.marginY;
}

} // namespace

Emitter::Emitter(std::string emitterName) : name(std::move(emitterName)) {}

bool Emitter::hasLayer() const {
    auto layer = layer_.lock();
    return layer && !layer->isRemoved();
}

void Emitter::attach(const ParticleType& type, double rate, Millis duration, Millis delay) {
    // The type is copied here, so later changes to the caller's object do not affect this
    // emission. Nothing is emitted until start().
    emissions_.push_back({std::make_shared<const ParticleType>(type), rate, duration, delay});
}

void Emitter::setRate(double rate) {
    double at = double(now());
    for (auto& e : emissions_) {
        // The next particle comes one new interval after the last one, or at once.
        if (e.active && e.rate > 0 && rate > 0)
            e.nextAt = std::max(at, e.nextAt - 1000 / e.rate + 1000 / rate);
        e.rate = rate;
    }
}

// Calling this on a running emitter restarts its schedule and leaves living particles alone. After
// cleanUp, or without a layer, it does nothing.
void Emitter::start() {
    if (released_ || !hasLayer()) return;
    double at = double(now());
    for (auto& e : emissions_) {
        e.active = true;
        e.nextAt = at + double(e.delay);
        e.endAt = e.nextAt + double(e.duration);
    }
    // An emission without delay shows its first particle now instead of on the next frame.
    emitDue(at);
    armFrames();
}

// Ends only the emission; living particles go on until they finish. clear() removes those.
void Emitter::stop() {
    for (auto& e : emissions_)
        e.active = false;
}

bool Emitter::isEmitting() const {
    return std::any_of(emissions_.begin(), emissions_.end(), [](auto& e) { return e.active; });
}

void Emitter::clear() {
    for (auto& p : particles_)
        if (auto image = p.image.lock()) image->removeSelf();
    particles_.clear();
}

// Spawns before it moves, so particles born since the last frame are brought up to the current
// time in the same call.
void Emitter::emitDue(double at) {
    auto layer = layer_.lock();
    if (!layer || layer->isRemoved()) {
        // The layer went with its screen: nothing can be shown any more.
        stop();
        particles_.clear();
        return;
    }
    for (auto& e : emissions_) {
        // Catches up after a slow frame: with nextAt 1000, a rate of 50 and the time at 1050,
        // particles are born at 1000, 1020 and 1040, and the next is due at 1060.
        while (e.active && e.nextAt <= at) {
            // The end is exclusive: a duration of 1000 at rate 2 emits at 0 and 500 but not at
            // 1000, and a duration of 0 emits nothing.
            if (e.nextAt >= e.endAt) {
                e.active = false;
                break;
            }
            if (e.rate <= 0) {
                e.nextAt = at; // waits for a rate
                break;
            }
            // Passes the due time rather than the frame time, so particles of one frame are spaced
            // along their path instead of clumped.
            spawn(*layer, e, e.nextAt);
            e.nextAt += 1000 / e.rate;
        }
        // Closes an emission whose time ran out while it waited for a rate or for a next particle
        // due later.
        if (e.active && at >= e.endAt) e.active = false;
    }
    // The test also does the moving; erase_if applies it exactly once to each particle.
    std::erase_if(particles_, [&](Particle& p) {
        if (move(p, at)) return false;
        if (auto image = p.image.lock()) image->removeSelf();
        return true;
    });
}

void Emitter::spawn(Group& layer, const Emission& emission, double at) {
    const ParticleType& t = *emission.type;
    Particle p;
    p.type = emission.type;
    p.born = p.updatedAt = at;
    // Position and scale are taken from the emitter at birth, so moving or scaling it later does
    // not affect particles already out.
    p.emitterScale = scale;
    p.x = x, p.y = y;
    if (t.shape == EmissionShape::Line) {
        double along = upTo(t.shapeRadius) * scale;
        p.x += along * std::cos(radians(rotation));
        p.y += along * std::sin(radians(rotation));
    }
    double direction = radians(rotation + (randomUnit() - 0.5) * t.directionVariation);
    double speed = (t.velocityStart + upTo(t.velocityVariation)) * scale;
    // Direction 0 points up, since y grows downward, and 90 degrees points right.
    p.vx = speed * std::sin(direction);
    p.vy = -speed * std::cos(direction);
    p.alpha = std::min(1.0, t.alphaStart + upTo(t.alphaVariation));
    p.scale = t.scaleStart + upTo(t.scaleVariation);
    p.rotation = upTo(t.rotationVariation) + (t.useEmitterRotation ? rotation : 0);
    auto image = layer.add<Image>(t.image, t.imageWidth, t.imageHeight);
    image->filtersTurns = false;
    p.image = image;
    particles_.push_back(std::move(p));
}

// Advances one particle to the given time and returns false when it is finished; the caller then
// removes the image. Speeds are per second, times in milliseconds.
bool Emitter::move(Particle& p, double at) const {
    auto image = p.image.lock();
    if (!image || image->isRemoved()) return false;
    const ParticleType& t = *p.type;
    // A clock that steps back gives 0 instead of moving the particle backwards.
    double dt = std::max(0.0, at - p.updatedAt) / 1000;
    p.updatedAt = at;
    double age = at - p.born;
    p.vy += t.weight * GRAVITY_PER_WEIGHT * dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.rotation += t.rotationChange * dt;
    // The fade-out speed is added to alpha, so fading needs a negative value: -2 takes alpha from
    // 1 to 0 in half a second. Once its delay has passed, it replaces the fade-in.
    bool fadingOut = t.fadeOutSpeed != 0 && age >= double(t.fadeOutDelay);
    if (fadingOut) {
        p.alpha += t.fadeOutSpeed * dt;
    } else if (t.fadeInSpeed > 0 && p.alpha < 1) {
        p.alpha = std::min(1.0, p.alpha + t.fadeInSpeed * dt);
    }
    if (t.scaleInSpeed > 0 && p.scale < t.scaleMax) {
        p.scale = std::min(t.scaleMax, p.scale + t.scaleInSpeed * dt);
    } else if (t.scaleInSpeed < 0) {
        // Shrinking to 0 does not end the particle; only its lifetime, a finished fade or leaving
        // the screen does.
        p.scale = std::max(0.0, p.scale + t.scaleInSpeed * dt);
    }
    if (age >= double(t.lifeTime) || (fadingOut && p.alpha <= 0)) return false;
    image->x = p.x, image->y = p.y;
    image->rotation = p.rotation;
    // Only the shown value is clamped. An alpha starting at -0.5 with a fade-in speed of 1 stays
    // invisible for half a second.
    image->alpha = std::clamp(p.alpha, 0.0, 1.0);
    image->setScale(std::max(p.scale * p.emitterScale, SMALLEST_SCALE));
    // Tested last, because offScreen() reads the position, rotation and scale just written to the
    // image.
    return !(t.killOutsideScreen && offScreen(*image));
}

// Names are not checked for duplicates; findEmitter returns the emitter created first. The library
// keeps the emitter alive until cleanUp, even if the caller drops the result.
std::shared_ptr<Emitter> createEmitter(const std::string& name, double x, double y, double rotation,
                                       Group* parent) {
    auto emitter = std::make_shared<Emitter>(name);
    emitter->x = x, emitter->y = y, emitter->rotation = rotation;
    auto layer = std::make_shared<Group>();
    layer->name = "particles " + name;
    (parent ? *parent : *runtime().stage().scenes()).insert(layer);
    emitter->layer_ = layer;
    library().emitters.push_back(emitter);
    return emitter;
}

std::shared_ptr<Emitter> findEmitter(const std::string& name) {
    for (auto& e : library().emitters)
        if (e->name == name) return e;
    return nullptr;
}

void cleanUp(const std::shared_ptr<Emitter>& emitter) {
    if (!emitter) return;
    // Set first, so a caller still holding the emitter cannot start it again.
    emitter->released_ = true;
    emitter->stop();
    emitter->clear();
    if (auto layer = emitter->layer_.lock()) layer->removeSelf();
    emitter->layer_.reset();
    auto& emitters = library().emitters;
    std::erase(emitters, emitter);
    if (std::none_of(emitters.begin(), emitters.end(), [](auto& e) { return e->busy(); }))
        disarmFrames();
}

void cleanUpAll() {
    // A copy, because cleanUp erases from the library's own list during the loop.
    auto emitters = library().emitters;
    for (auto& e : emitters)
        cleanUp(e);
    disarmFrames();
}

void updateParticles() {
    double at = double(now());
    auto emitters = library().emitters;
    bool busy = false;
    for (auto& e : emitters) {
        e->emitDue(at);
        // Asked after emitDue, so particles and emissions that ended in this frame no longer
        // count.
        busy = busy || e->busy();
    }
    if (!busy) disarmFrames();
}

int particlesAlive() {
    int count = 0;
    for (auto& e : library().emitters)
        count += e->particleCount();
    return count;
}

bool particlesUpdating() {
    return library().frameListener != 0;
}

} // namespace engine::fx
