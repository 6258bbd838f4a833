#include "engine/world/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/object.hpp"

namespace engine {

// The first play waits for start(), so that a prefab's settings made after
// adding the component count; later activations play at once.
void ParticleSystem::start() {
    if (playOnAwake) play();
}

void ParticleSystem::onEnable() {
    if (state_ == 0) state_ = randomSeed ? randomSeed : 1;
    if (started() && playOnAwake) play();
}

void ParticleSystem::onDisable() {
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::play() {
    if (playing_ || !isActiveAndEnabled()) return;
    playing_ = true;
    elapsed_ = 0;
    owed_ = 0;
    emit(burst);
}

void ParticleSystem::stop() {
    playing_ = false;
}

float ParticleSystem::random01() {
    // xorshift: the same seed gives the same puffs.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x1000000);
}

void ParticleSystem::emit(int n) {
    if (n <= 0 || static_cast<int>(particles_.size()) >= maxParticles) return;
    const Transform& t = transform();
    glm::vec3 origin = t.position();
    glm::vec3 up = t.up();
    glm::vec3 side = std::abs(up.y) < 0.9f ? glm::normalize(glm::cross(up, glm::vec3(0, 1, 0)))
                                           : glm::normalize(glm::cross(up, glm::vec3(1, 0, 0)));
    glm::vec3 other = glm::cross(up, side);
    float cone = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction within the cone, even over its cap.
        float cosTheta = 1.0f - random01() * (1.0f - std::cos(cone));
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = random01() * 6.2831853f;
        glm::vec3 dir = up * cosTheta + (side * std::cos(phi) + other * std::sin(phi)) * sinTheta;
        particles_.push_back(Particle{origin, dir * startSpeed, 0, startLifetime, startSize});
    }
}

void ParticleSystem::update() {
    const float dt = static_cast<float>(clock().deltaTime());
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    float emitting = dt;
    elapsed_ += dt;
    if (elapsed_ >= duration) {
        if (loop && duration > 0) {
            elapsed_ = std::fmod(elapsed_, duration);
            emit(burst);
        } else {
            // The last frame emits only up to the end of the duration.
            emitting = std::max(0.0f, dt - (elapsed_ - duration));
            playing_ = false;
        }
    }
    owed_ += emissionRate * emitting;
    int n = static_cast<int>(std::floor(owed_));
    owed_ -= n;
    emit(n);
}

}  // namespace engine
