#pragma once
// Particle emitters: each emits particles of the types attached to it, at a rate for a duration,
// from a point or along a line. Particles move, fade, grow and turn on their own until their life
// ends, they fade out, or (when asked) they leave the screen. The library updates itself once a
// frame while any emitter emits or has particles alive, and asks for no frames otherwise.

#include "engine/anim/clock.h"
#include "engine/display/display.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::fx {

enum class EmissionShape { Point, Line };

// Directions are in degrees, clockwise from straight up (an emitter at rotation 0 emits upward);
// speeds are per second; every variation is a random amount from 0 to its value.
struct ParticleType {
    std::string name;
    std::string image; // resource-relative, or absolute
    double imageWidth = 0, imageHeight = 0;
    Millis lifeTime = 1000;
    double velocityStart = 0, velocityVariation = 0; // content units per second
    double directionVariation = 0;                   // spread around the emitter's direction
    double weight = 0;                               // pull downward: weight x 100 units/s²
    double alphaStart = 1, alphaVariation = 0;
    double fadeInSpeed = 0;  // alpha per second, up to 1, until the fade-out starts
    double fadeOutSpeed = 0; // alpha per second (negative) from fadeOutDelay on; 0 = none
    Millis fadeOutDelay = 0;
    double scaleStart = 1, scaleVariation = 0;
    double scaleInSpeed = 0; // scale per second, up to scaleMax
    double scaleMax = 1;
    double rotationVariation = 0; // the start rotation
    double rotationChange = 0;    // degrees per second
    bool killOutsideScreen = true;
    bool useEmitterRotation = false; // a particle starts turned as the emitter is
    EmissionShape shape = EmissionShape::Point;
    // A line runs this long from the emitter along the emitter's x axis.
    double shapeRadius = 0;
};

class Emitter {
  public:
    explicit Emitter(std::string name);
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    std::string name;
    // Where new particles come from, the emitter's direction, and the size and speed of new
    // particles; particles already out keep theirs.
    double x = 0, y = 0, rotation = 0, scale = 1;

    // The particles are drawn in this group (at the origin of its parent): put it where they
    // should appear. Its parent owns it; once it is removed the emitter shows nothing more.
    std::shared_ptr<Group> layer() const { return layer_.lock(); }

    // Emits `rate` particles of `type` a second, for `duration` ms, `delay` ms after each start.
    void attach(const ParticleType& type, double rate, Millis duration, Millis delay = 0);
    // A new rate for every attached type, from now on.
    void setRate(double rate);
    // Starts (or starts again) every attached type's emission; the first particle comes at once.
    void start();
    // Ends the emission; the particles out live on.
    void stop();
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Removes every particle at once.
    void clear();
    bool isReleased() const { return released_; }

  private:
    friend void updateParticles();
    friend void cleanUp(const std::shared_ptr<Emitter>& emitter);
    friend std::shared_ptr<Emitter> createEmitter(const std::string&, double, double, double,
                                                  Group*);
    struct Emission {
        std::shared_ptr<const ParticleType> type;
        double rate;
        Millis duration, delay;
        bool active = false;
        double nextAt = 0, endAt = 0;
    };
    struct Particle {
        std::weak_ptr<Image> image;
        std::shared_ptr<const ParticleType> type;
        double born = 0, updatedAt = 0;
        double x = 0, y = 0, vx = 0, vy = 0; // units, units per second
        double alpha = 1, rotation = 0;
        double scale = 1;        // the type's; the image also carries the emitter's
        double emitterScale = 1; // at birth
    };
    void emitDue(double at);
    void spawn(Group& layer, const Emission& emission, double at);
    // Moves a particle to time `at`; false once it has died.
    bool move(Particle& particle, double at) const;
    bool busy() const { return isEmitting() || !particles_.empty(); }

    bool hasLayer() const;

    std::weak_ptr<Group> layer_;
    std::vector<Emission> emissions_;
    std::vector<Particle> particles_;
    bool released_ = false;
};

// A new emitter at (x, y), its layer put on top of `parent` (by default the stage's scene layer,
// above every screen), registered with the library until it is cleaned up.
std::shared_ptr<Emitter> createEmitter(const std::string& name, double x = 0, double y = 0,
                                       double rotation = 0, Group* parent = nullptr);
// The first registered emitter of that name, or null.
std::shared_ptr<Emitter> findEmitter(const std::string& name);
// Removes the emitter's particles and layer and releases it: it emits nothing ever after.
void cleanUp(const std::shared_ptr<Emitter>& emitter);
// Cleans up every emitter.
void cleanUpAll();
// One step of every emitter to the clock's time; the library's frame listener calls it.
void updateParticles();
// Particles alive across every emitter, and whether the library is asking for frames.
int particlesAlive();
bool particlesUpdating();

} // namespace engine::fx
