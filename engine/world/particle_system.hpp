#pragma once
// ParticleSystem: puffs emitted from its object while it plays. play() starts
// an emission of `duration` seconds on the scaled clock (over again while
// `loop` is set); stop() ends the emission at once. Particles already out live
// their lifetime either way, moving in world space; a window draws them as
// small lit puffs that shrink and fade with age. Playing a system that plays,
// or stopping a stopped one, changes nothing. Hiding the object stops it and
// clears its particles. `playOnAwake` plays it from its first frame, and at
// every later activation.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;
};

class ParticleSystem : public Component {
  public:
    float duration = 5.0f;  // seconds of one emission
    bool loop = true;
    bool playOnAwake = true;
    float emissionRate = 10.0f;  // particles per second while emitting
    int burst = 0;               // particles at the start of each emission
    float startLifetime = 1.0f;  // seconds
    float startSpeed = 2.0f;     // units per second
    float startSize = 0.3f;      // diameter, in world units
    glm::vec4 startColor{1.0f, 0.6f, 0.2f, 1.0f};
    float spreadAngle = 25.0f;  // degrees around the object's up axis
    float gravity = 0;          // units per second squared, downwards
    int maxParticles = 500;
    uint32_t randomSeed = 1;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds since the current emission began.
    float elapsed() const { return elapsed_; }
    // Valid until the next frame.
    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }

  protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void emit(int n);
    float random01();
    bool playing_ = false;
    float elapsed_ = 0;
    float owed_ = 0;  // fractions of a particle carried to the next frame
    uint32_t state_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
