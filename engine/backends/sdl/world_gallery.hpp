#pragma once
// The world gallery: the engine's 3D pieces at work, beside the widget
// gallery. A crate on a box is blown off by an explosion push every few
// seconds while a particle burst flares; capsule walkers go to and fro around
// a wall on the navigation mesh; a runner carried by its animator's run state
// circles the field. For looking at the window's drawing of bodies, capsules,
// particles and animated objects, and for measuring it.
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/world/animator.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/particle_system.hpp"
#include "engine/world/rigidbody.hpp"

namespace engine::sdl {

struct WorldGallery {
    Ref<Camera> camera;
    Ref<Rigidbody> crate;
    Ref<ParticleSystem> burst;
    std::vector<Ref<NavAgent>> walkers;
    Ref<Animator> runner;
};

// Builds the world gallery at the scene's root and its navigation mesh.
WorldGallery buildWorldGallery(Scene& scene);

}  // namespace engine::sdl
