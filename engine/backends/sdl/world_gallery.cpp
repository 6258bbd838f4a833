/*
 * Builds a small 3D demo scene under one root object and gives back references to the parts a
 * caller may want to watch. Three components local to the code keep it moving from their update():
 * one cycles the crate between rest and blast, one sends a walker back and forth, one spins its
 * object. The builder places the objects first, hands the components their references and points,
 * and builds the navigation mesh last, so the walkers find it when their first updates ask for a
 * path.
 */
#include "engine/backends/sdl/world_gallery.hpp"

#include "engine/core/clock.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/light.hpp"
#include "engine/world/mesh.hpp"

namespace engine::sdl {

namespace {

// Every `period` seconds puts the crate back on its box, and a second later
// blows it off with the explosion push and a burst of puffs.
class Blast : public Component {
  public:
    Ref<Rigidbody> crate;
    Ref<ParticleSystem> burst;
    glm::vec3 home{0.0f};
    glm::vec3 centre{0.0f};
    // Seconds from one reset to the next; keep it at 1 or more. With 4 the crate is pushed at 1 s
    // and has 3 s to fly. Below 1 the reset branch would come round first each time and the push
    // would never happen.
    double period = 4.0;

  protected:
    void update() override {
        Rigidbody* body = crate.get();
        if (!body) return;
        double t = time() - last_;
        if (!blown_ && t >= 1.0) {
            body->addExplosionForce(9.0f, centre, 4.0f, 1.5f, ForceMode::Impulse);
            // The particles are optional: without them the crate is still pushed.
            if (ParticleSystem* p = burst.get()) {
                p->stop();
                p->play();
            }
            blown_ = true;
        } else if (t >= period) {
            body->transform().setLocalPosition(home);
            body->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
            // The crate would otherwise keep the speed of its fall and leave the box again at
            // once.
            body->setVelocity(glm::vec3(0.0f));
            last_ = time();
            blown_ = false;
        }
    }

  private:
    double last_ = 0;
    bool blown_ = false;
};

// Walks between two points, turning back on arrival.
class Patrol : public Component {
  public:
    glm::vec3 a{0.0f}, b{0.0f};

  protected:
    void update() override {
        NavAgent* agent = object().getComponent<NavAgent>();
        if (!agent) return;
        // An agent without a path counts as arrived, which also starts the walk: toB_ begins
        // false, so the first update flips it and heads for b, the walker standing at a.
        if (!agent->hasPath() || agent->arrived()) {
            toB_ = !toB_;
            agent->setDestination(toB_ ? b : a);
        }
    }

  private:
    bool toB_ = false;
};

// Turns its object about the vertical axis, in degrees per second.
class Turn : public Component {
  public:
    float speed = 45.0f;

  protected:
    void update() override {
        // Scaled time: at 60 degrees per second a full turn takes 6 s, and a time scale of 0 stops
        // it.
        transform().rotateWorld({0, 1, 0}, speed * static_cast<float>(clock().deltaTime()));
    }
};

// Adds the mesh alone; a caller that wants collisions adds a collider and gives it the same size.
Object& shape(Scene& scene, Object& parent, const char* name, MeshShape s, glm::vec3 at,
              glm::vec3 size, glm::vec4 color) {
    Object& o = scene.create(name, &parent);
    o.transform().setLocalPosition(at);
    o.addComponent<Mesh>(s, size, color);
    return o;
}

}  // namespace

WorldGallery buildWorldGallery(Scene& scene) {
    WorldGallery g;
    Object& world = scene.create("World Gallery");

    Object& cameraObject = scene.create("Main Camera", &world);
    cameraObject.tag = "MainCamera";
    cameraObject.transform().setLocalPosition({0.0f, 14.0f, -16.0f});
    cameraObject.transform().lookAt({0.0f, 0.0f, 2.0f});
    g.camera = Ref<Camera>(cameraObject.addComponent<Camera>());
    Object& sun = scene.create("Directional Light", &world);
    sun.transform().setLocalEulerAngles({50.0f, -30.0f, 0.0f});
    sun.addComponent<Light>().color = {1.0f, 0.96f, 0.88f, 1.0f};

    Object& ground = shape(scene, world, "Ground", MeshShape::Plane, {0, 0, 0}, {40, 1, 40},
                           {0.36f, 0.55f, 0.27f, 1});
    ground.addComponent<GroundCollider>().setSize({40, 40});

    // A body blown off a box.
    Object& pedestal = shape(scene, world, "Pedestal", MeshShape::Box, {-7, 0.75f, 2}, {2, 1.5f, 2},
                             {0.6f, 0.55f, 0.5f, 1});
    pedestal.addComponent<BoxCollider>().setSize({2, 1.5f, 2});
    // Resting height: the pedestal is 1.5 high and the crate's half height is 0.5, so its centre
    // lies at 2.0. Blast puts it back at this same point.
    const glm::vec3 home{-7, 2.0f, 2};
    Object& crate =
        shape(scene, world, "Crate", MeshShape::Box, home, glm::vec3(1), {0.75f, 0.5f, 0.25f, 1});
    crate.addComponent<BoxCollider>();
    g.crate = Ref<Rigidbody>(crate.addComponent<Rigidbody>());
    Object& flare = scene.create("Burst", &world);
    flare.transform().setLocalPosition({-8.2f, 1.6f, 2});
    auto& burst = flare.addComponent<ParticleSystem>();
    // Blast starts the particles, one flare for each push.
    burst.playOnAwake = false;
    burst.loop = false;
    burst.duration = 0.4f;
    burst.burst = 40;
    burst.emissionRate = 60;
    burst.startSpeed = 4;
    burst.startLifetime = 0.9f;
    burst.spreadAngle = 70;
    burst.gravity = 3;
    burst.startColor = {1.0f, 0.55f, 0.15f, 1};
    g.burst = Ref<ParticleSystem>(burst);
    auto& blast = world.addComponent<Blast>();
    blast.crate = g.crate;
    blast.burst = g.burst;
    blast.home = home;
    // Same point as the flare's position; move both together. It lies 1.2 to the left of the
    // crate's centre and 0.4 below it, so the push carries the crate up and to the right, off the
    // box.
    blast.centre = {-8.2f, 1.6f, 2};

    // Walkers around a wall.
    Object& wall =
        shape(scene, world, "Wall", MeshShape::Box, {4, 1, 2}, {1, 2, 8}, {0.7f, 0.68f, 0.62f, 1});
    auto& wallCollider = wall.addComponent<BoxCollider>();
    wallCollider.setSize({1, 2, 8});
    // The wall spans z from -2 to 6 at x = 4, between the walkers' ends at x = 0.5 and 7.5, so the
    // straight way is blocked and the path must go round an end.
    wallCollider.setNavigationObstacle(true);
    const glm::vec4 colours[] = {
        {0.2f, 0.4f, 0.85f, 1}, {0.85f, 0.25f, 0.25f, 1}, {0.9f, 0.85f, 0.3f, 1}};
    for (int i = 0; i < 3; ++i) {
        glm::vec3 from{0.5f, 0, 0.5f + 1.5f * i};
        Object& w = scene.create("Walker", &world);
        w.transform().setLocalPosition(from);
        // The walker's own origin stays on the ground for navigation; the body hangs 0.9 above it,
        // half its height of 1.8.
        shape(scene, w, "Body", MeshShape::Capsule, {0, 0.9f, 0}, {0.7f, 1.8f, 0.7f}, colours[i]);
        auto& agent = w.addComponent<NavAgent>();
        agent.speed = 2.5f + 0.4f * i;
        agent.radius = 0.35f;
        auto& patrol = w.addComponent<Patrol>();
        patrol.a = from;
        // The far ends run in the opposite order: z goes 0.5 to 3.5, 2 to 2 and 3.5 to 0.5, so the
        // routes cross.
        patrol.b = {7.5f, 0, 3.5f - 1.5f * i};
        g.walkers.push_back(Ref<NavAgent>(agent));
    }

    // A runner carried by its animation.
    Object& runner = shape(scene, world, "Runner", MeshShape::Capsule, {0, 0.9f, -5},
                           {0.6f, 1.8f, 0.6f}, {0.85f, 0.4f, 0.75f, 1});
    auto controller = std::make_shared<AnimatorController>();
    controller->states = {{"run", 0.6f, true, 3.0f, {}}};
    auto& animator = runner.addComponent<Animator>();
    animator.controller = controller;
    runner.addComponent<Turn>().speed = 60.0f;
    g.runner = Ref<Animator>(animator);

    Navigation& nav = Navigation::of(scene);
    // Matches the walkers' own radius, half their body's width of 0.7; change them together, and
    // before the build that uses it.
    nav.settings.agentRadius = 0.35f;
    nav.build(scene);
    return g;
}

}  // namespace engine::sdl
