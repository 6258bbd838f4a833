// The physics world on Bullet.
//
// Sections: entries and their Bullet objects; reading the transforms; light
// bodies; contacts; registration; bodies; the fixed step; queries; character
// moves.
#include "engine/world/physics_world.hpp"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/world/character_controller.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/rigidbody.hpp"

namespace engine {

namespace {

btVector3 bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion bt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat gl(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// The library's pools of contact records and pair algorithms are written
// through when made (4,096 of each by default, some 4 MB resident for every
// world, the town's too). A few hundred cover the town and a battle's
// clashes; past them the dispatcher takes further ones from the heap.
btDefaultCollisionConstructionInfo poolsDeContacts() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

// Collision filter groups. Colliders without a body never meet each other, so
// the town's hundreds of static shapes cost nothing per step.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kControllerGroup = btBroadphaseProxy::CharacterFilter;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

// Manifold points this close count as touching (Bullet keeps points a little
// apart until they break).
constexpr float kTouching = 0.01f;

bool onLayers(const Collider& c, uint32_t mask) {
    int layer = c.object().layer();
    return layer >= 0 && layer <= 31 && (mask & (1u << layer));
}

// Light: an upright figure's body, moved by the world's own pass (see the
// light bodies below) rather than by Bullet, and with no Bullet object.
enum class BodyKind { None, Dynamic, Kinematic, Light };

// What a shape was built from; rebuilt when it changes.
struct ShapeKey {
    ColliderShape shape = ColliderShape::Box;
    glm::vec4 a{0.0f};
    bool operator==(const ShapeKey&) const = default;
};

ShapeKey shapeKey(const Collider& c, glm::vec3 lossyScale) {
    ShapeKey k{c.shape(), {}};
    glm::vec3 scale = glm::abs(lossyScale);
    switch (c.shape()) {
        case ColliderShape::Box:
            k.a = glm::vec4(glm::abs(static_cast<const BoxCollider&>(c).size()) * scale * 0.5f, 0);
            break;
        case ColliderShape::Sphere:
            k.a = glm::vec4(static_cast<const SphereCollider&>(c).radius() *
                            std::max({scale.x, scale.y, scale.z}));
            break;
        case ColliderShape::Capsule: {
            // As worldSegment() measures it, without the pose.
            auto& cap = static_cast<const CapsuleCollider&>(c);
            int axis = std::clamp(cap.direction(), 0, 2);
            float across = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, scale[i]);
            float r = cap.radius() * across;
            float segment = std::max(cap.height() * scale[axis] - 2 * r, 0.0f);
            k.a = glm::vec4(r, segment, static_cast<float>(axis), 0);
            break;
        }
        case ColliderShape::Ground: {
            auto& g = static_cast<const GroundCollider&>(c);
            k.a = glm::vec4(std::abs(g.size().x) * scale.x * 0.5f, GroundCollider::kThickness * 0.5f,
                            std::abs(g.size().y) * scale.z * 0.5f, 0);
            break;
        }
    }
    return k;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& k) {
    switch (k.shape) {
        case ColliderShape::Box:
        case ColliderShape::Ground:
            return std::make_unique<btBoxShape>(
                btVector3(std::max(k.a.x, 1e-4f), std::max(k.a.y, 1e-4f), std::max(k.a.z, 1e-4f)));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(std::max(k.a.x, 1e-4f));
        case ColliderShape::Capsule: {
            float r = std::max(k.a.x, 1e-4f);
            int axis = static_cast<int>(k.a.z);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, k.a.y);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, k.a.y);
            return std::make_unique<btCapsuleShape>(r, k.a.y);
        }
    }
    return nullptr;
}

// The nearest points of segments [p1, q1] and [p2, q2] (either may be a point).
void closestOnSegments(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2, glm::vec3& c1,
                       glm::vec3& c2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Where the shape's centre is, in world space, for the collider's transform
// at `world`.
btTransform shapePose(const Collider& c, const glm::mat4& world) {
    const Transform& t = c.transform();
    glm::quat rot = t.rotation();
    auto at = [&](const glm::vec3& local) { return glm::vec3(world * glm::vec4(local, 1.0f)); };
    glm::vec3 origin;
    switch (c.shape()) {
        case ColliderShape::Box:
            origin = at(static_cast<const BoxCollider&>(c).center());
            break;
        case ColliderShape::Sphere:
            origin = at(static_cast<const SphereCollider&>(c).center());
            break;
        case ColliderShape::Capsule:
            origin = at(static_cast<const CapsuleCollider&>(c).center());
            break;
        case ColliderShape::Ground:
            origin = glm::vec3(world[3]) + rot * glm::vec3(0, -GroundCollider::kThickness * 0.5f, 0);
            break;
    }
    return btTransform(bt(rot), bt(origin));
}

btTransform shapePose(const Collider& c) {
    return shapePose(c, c.transform().worldMatrix());
}

}  // namespace

// ---- entries ----

constexpr int kSolverIterations = 6;

// Whether two values hold the same bits, word by word (a call to memcmp
// for a dozen bytes costs more than the comparison).
template <class T>
bool sameBits(const T& a, const T& b) {
    static_assert(sizeof(T) % sizeof(uint32_t) == 0);
    uint32_t x[sizeof(T) / sizeof(uint32_t)], y[sizeof(T) / sizeof(uint32_t)];
    std::memcpy(x, &a, sizeof(T));
    std::memcpy(y, &b, sizeof(T));
    uint32_t differ = 0;
    for (size_t i = 0; i < sizeof(T) / sizeof(uint32_t); ++i) differ |= x[i] ^ y[i];
    return differ == 0;
}

struct PhysicsWorld::Impl {
    struct Body;
    struct Entry {
        // What every reading of the transforms looks at comes first, side by
        // side: most colliders have not moved since the last reading.
        Collider* collider = nullptr;
        // Its transform's version (Transform::version) when its world matrix
        // was last read; 0 before the first.
        uint64_t seenPose = 0;
        ShapeKey key;
        BodyKind kind = BodyKind::None;  // what this entry's own Bullet object is
        // Made but not in Bullet's world yet: it goes in at the next reading
        // of the transforms, where it stands then (see enter()).
        bool waiting = false;
        bool dirty = false;    // to be read at the next sync (mark())
        bool reshape = false;  // its collider's fields changed: built again then
        int layer = 0;         // its object's, when it entered or was last read
        bool trigger = false;   // what the Bullet object was built as
        bool obstacle = false;  // carving the navigation mesh, over these bounds
        bool isController = false;
        Ref<Collider> ref;
        uint64_t id = 0;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject>
            object;                      // a btRigidBody when this entry is a body's shape
        Body* body = nullptr;            // the body of its object, if any
        glm::mat4 lastMatrix{0.0f};      // the transform last read or written
        glm::vec3 offset{0.0f};          // shape centre from the object's origin, in its rotation
        glm::vec3 centre{0.0f};          // a light body's shape centre, in world space
        bool centreMoved = false;        // by the last step, not written back yet
        int group = 0, mask = 0;
        Bounds obstacleBounds;
        glm::vec3 lossyScale{1.0f};
        // Its object's component count when each of its components was found
        // deaf to the calls made while touching (collisions, triggers); 0 while
        // one may hear them. Components are only ever added, so the count
        // tells whether the finding still holds.
        size_t deafToStay = 0, deafToTriggerStay = 0;
    };
    struct Body {
        Rigidbody* rigidbody = nullptr;
        Ref<Rigidbody> ref;
        Entry* shapeEntry = nullptr;
        // The object's other colliders, which go with the body.
        std::vector<Entry*> followers;
        float mass = 0, drag = 0, angularDrag = 0;
        bool useGravity = true, kinematic = false, freezeRotation = false, upright = false;
        // A light body's motion: its velocity, and the forces of the next step.
        glm::vec3 velocity{0.0f}, force{0.0f};
    };

    btDefaultCollisionConfiguration configuration{poolsDeContacts()};
    // The library's dispatcher, less the narrowphase of the pairs whose
    // contacts nothing reads (contactsRead). Such a pair (the turning
    // bearer's kinematic body against the ground and the buildings) is given
    // no response by the solver and passed over by the contacts
    // (findTouching), yet the library would meet its shapes every step.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            if (!btCollisionDispatcher::needsCollision(a, b)) return false;
            const Entry* ea = entryOf(a);
            const Entry* eb = entryOf(b);
            return !ea || !eb || contactsRead(*ea, *eb);
        }
    };
    Dispatcher dispatcher{&configuration};
    // Spheres against boxes (a figure on the ground) by their closed form
    // rather than the general convex search.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The library's world, but for the bounds its step brings up to date:
    // only the general bodies', which the step itself moves. Every other
    // object's bounds change only when the world moves it (a reading of the
    // transforms, the write-back of a body's followers, a character's move)
    // and are brought up to date there, so the step need not visit the
    // town's hundreds of static shapes to find the few that move.
    struct Bodies : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void updateAabbs() override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
                if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
        }
    };
    Bodies world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<Entry>> entries;  // in registration order
    std::vector<std::unique_ptr<Body>> bodies;
    uint64_t nextId = 0;

    struct Pair {
        uint64_t a = 0, b = 0;  // registrations, a < b
        Ref<Collider> colliderA, colliderB;
        bool trigger = false;
        glm::vec3 point{0.0f}, normalOnB{0.0f};
        // As Entry::deafToStay, for each side, when the pair was found.
        size_t deafA = 0, deafB = 0;
        // Both sides are known to hear nothing while they keep touching.
        bool staysUnheard() const {
            const Collider* ca = colliderA.get();
            const Collider* cb = colliderB.get();
            return ca && cb && deafA == ca->object().componentCount() &&
                   deafB == cb->object().componentCount();
        }
    };
    // Whether no component of the entry's object hears the calls made while
    // touching; the answer is kept until a component is added.
    static size_t deafToStays(Entry& e, bool trigger) {
        const Object& o = e.collider->object();
        size_t& known = trigger ? e.deafToTriggerStay : e.deafToStay;
        if (known == o.componentCount()) return known;
        for (size_t i = 0; i < o.componentCount(); ++i) {
            Component* comp = o.component(i);
            if (!comp || !o.componentAs<ContactHandler>(i)) continue;
            const detail::TypeKind& k = *comp->typeKind();
            if (!(trigger ? k.noTriggerStay : k.noCollisionStay)) return 0;
        }
        known = o.componentCount();
        return known;
    }
    std::vector<Pair> touching;  // last step's, sorted by (a, b)
    Scene* scene = nullptr;

    Impl() {
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                               &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &boxSphere);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        // Bounds of moving bodies are widened along their motion, so that a
        // runner's entry in the broadphase is refitted every few steps rather
        // than every step. By a tenth of the body's size along its motion:
        // half its size made pairs of fighters in a crowd that
        // never touch, and each pair is a narrow-phase test every step.
        broadphase.m_prediction = 0.1f;
        // Six solver passes a step: enough for figures on flat ground and
        // bodies knocked about by a blast. The library's ten cost a battle of
        // 84 touching fighters a fifth of its step for no visible difference.
        world.getSolverInfo().m_numIterations = kSolverIterations;
        // Overlaps are undone by velocity, not by a separate position pass:
        // bodies that run into each other part and can meet again, as pushed
        // fighters do. With the position pass a clump of fighters stayed in
        // one long contact, and contacts are what the battle counts.
        world.getSolverInfo().m_splitImpulse = false;
    }
    ~Impl() {
        for (auto& e : entries)
            if (!e->waiting && e->object) world.removeCollisionObject(e->object.get());
    }

    Body* bodyOf(const Rigidbody& r) {
        for (auto& b : bodies)
            if (b->rigidbody == &r) return b.get();
        return nullptr;
    }
    Body* bodyOnObject(const Object& o) {
        for (auto& b : bodies)
            if (&b->rigidbody->object() == &o) return b.get();
        return nullptr;
    }
    static Entry* entryOf(const btCollisionObject* o) {
        return static_cast<Entry*>(o->getUserPointer());
    }

    // The entry's Bullet object as it should be now: the body's own shape, a
    // follower of a body's object, or a static shape.
    void build(Entry& e) {
        mark(e);
        glm::vec3 keptVelocity(0.0f), keptSpin(0.0f);
        const bool wasLight = e.kind == BodyKind::Light;
        bool kept = wasLight;
        if (wasLight && e.body) keptVelocity = e.body->velocity;
        if (e.object) {
            kept = true;
            if (auto* rb = btRigidBody::upcast(e.object.get())) {
                keptVelocity = gl(rb->getLinearVelocity());
                keptSpin = gl(rb->getAngularVelocity());
            }
            if (!e.waiting) world.removeCollisionObject(e.object.get());
            e.object.reset();
        }
        e.key = shapeKey(*e.collider, e.collider->transform().lossyScale());
        e.trigger = e.collider->isTrigger();
        e.shape = makeShape(e.key);
        btTransform pose = shapePose(*e.collider);
        const Transform& t = e.collider->transform();
        e.offset = glm::inverse(t.rotation()) * (gl(pose.getOrigin()) - t.position());
        e.lastMatrix = t.worldMatrix();
        bool ownBody = e.body && e.body->shapeEntry == &e;
        const bool light =
            ownBody && e.body->upright && !e.collider->isTrigger() &&
            (e.key.shape == ColliderShape::Sphere || e.key.shape == ColliderShape::Capsule);
        if (e.kind == BodyKind::Light) --lightEntries;
        e.kind = !ownBody            ? BodyKind::None
                 : e.body->kinematic ? BodyKind::Kinematic
                 : light             ? BodyKind::Light
                                     : BodyKind::Dynamic;
        if (e.kind == BodyKind::Light) ++lightEntries;
        if (e.kind == BodyKind::Light) {
            Body& b = *e.body;
            if (kept)
                b.velocity = keptVelocity;
            else if (!b.rigidbody->body_)
                b.velocity = b.rigidbody->velocity_;
            e.centre = gl(pose.getOrigin());
            e.waiting = true;
            b.rigidbody->body_ = &b;
            return;
        }
        int group = kStaticGroup;
        int mask = kDynamicGroup | kKinematicGroup | kControllerGroup;
        if (e.kind == BodyKind::Dynamic) {
            Body& b = *e.body;
            float mass = std::max(b.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            e.shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
            info.m_startWorldTransform = pose;
            auto body = std::make_unique<btRigidBody>(info);
            if (!b.rigidbody->body_ && !kept) {
                keptVelocity = b.rigidbody->velocity_;
                keptSpin = b.rigidbody->angularVelocity_;
            }
            body->setLinearVelocity(bt(keptVelocity));
            body->setAngularVelocity(bt(keptSpin));
            e.object = std::move(body);
            group = kDynamicGroup;
            mask = kAllGroups;
        } else {
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(e.shape.get());
            obj->setWorldTransform(pose);
            if (e.body || e.isController) {
                obj->setCollisionFlags(obj->getCollisionFlags() |
                                       btCollisionObject::CF_KINEMATIC_OBJECT);
                obj->setActivationState(DISABLE_DEACTIVATION);
                group = e.isController ? kControllerGroup : kKinematicGroup;
                mask = kAllGroups;
            } else {
                obj->setCollisionFlags(obj->getCollisionFlags() |
                                       btCollisionObject::CF_STATIC_OBJECT);
                // Asleep, the step leaves its bounds alone: they change only
                // when code moves it, and sync() brings them up to date then.
                obj->setActivationState(ISLAND_SLEEPING);
            }
            e.object = std::move(obj);
        }
        if (e.collider->isTrigger())
            e.object->setCollisionFlags(e.object->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
        e.object->setUserPointer(&e);
        e.group = group;
        e.mask = mask;
        e.waiting = true;
        if (ownBody) e.body->rigidbody->body_ = e.body;
    }

    // Puts a waiting entry into Bullet's world where its collider stands now.
    // Objects are made at their parent's origin and placed after; a battle's
    // figures, all made on one spot, would otherwise enter the broadphase as
    // one heap whose every pair the next step has to undo.
    void enter(Entry& e) {
        if (!e.waiting) return;
        e.waiting = false;
        e.layer = e.collider->object().layer();
        changedOnLayer(e.layer);
        const btTransform pose = shapePose(*e.collider);
        e.lastMatrix = e.collider->transform().worldMatrix();
        if (e.kind == BodyKind::Light) {
            e.centre = gl(pose.getOrigin());
            applySettings(*e.body, true);
            return;
        }
        e.object->setWorldTransform(pose);
        if (auto* rb = btRigidBody::upcast(e.object.get()); rb && e.kind == BodyKind::Dynamic) {
            rb->setInterpolationWorldTransform(pose);
            world.addRigidBody(rb, e.group, e.mask);
            applySettings(*e.body, true);
        } else {
            world.addCollisionObject(e.object.get(), e.group, e.mask);
            // Bounds with the contact margin, as the step gave those it
            // visited (Bodies).
            if (e.object->isActive()) world.updateSingleAabb(e.object.get());
        }
    }

    void applySettings(Body& b, bool force) {
        Rigidbody& r = *b.rigidbody;
        if (!force && r.mass == b.mass && r.drag == b.drag && r.angularDrag == b.angularDrag &&
            r.useGravity == b.useGravity && r.freezeRotation == b.freezeRotation)
            return;
        b.freezeRotation = r.freezeRotation;
        b.mass = r.mass;
        b.drag = r.drag;
        b.angularDrag = r.angularDrag;
        b.useGravity = r.useGravity;
        if (!b.shapeEntry || b.shapeEntry->kind != BodyKind::Dynamic) return;
        auto* rb = btRigidBody::upcast(b.shapeEntry->object.get());
        float mass = std::max(b.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
        rb->setDamping(std::clamp(b.drag, 0.0f, 1.0f), std::clamp(b.angularDrag, 0.0f, 1.0f));
        rb->setAngularFactor(b.freezeRotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
        // A body that cannot turn has no spin to keep.
        if (b.freezeRotation)
            rb->setFlags(rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        else
            rb->setFlags(rb->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        if (b.freezeRotation) rb->setAngularVelocity(btVector3(0, 0, 0));
        if (b.useGravity) {
            rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(world.getGravity());
        } else {
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
        }
        rb->activate(true);
    }

    // The first registered collider of the body's object becomes its shape;
    // the object's other colliders follow it.
    void attachShape(Body& b) {
        Entry* first = nullptr;
        for (auto& e : entries)
            if (&e->collider->object() == &b.rigidbody->object() && !e->isController) {
                if (!first) first = e.get();
                e->body = &b;
            }
        Entry* old = b.shapeEntry;
        b.shapeEntry = first;
        if (old && old != first) build(*old);
        if (first) build(*first);
        b.followers.clear();
        for (auto& e : entries)
            if (e->body == &b && e.get() != first) {
                b.followers.push_back(e.get());
                if (e.get() != old) build(*e);
            }
    }

    void insertSorted(std::unique_ptr<Entry> e) {
        auto at = std::upper_bound(
            entries.begin(), entries.end(), e->id,
            [](uint64_t id, const std::unique_ptr<Entry>& x) { return id < x->id; });
        entries.insert(at, std::move(e));
    }

    // ---- reading the transforms ----

    // Sizes, trigger and obstacle flags are plain fields, so they are
    // compared here too.
    // `stepFollows`: the world steps next, and the step itself brings the
    // bounds of the bodies it moves up to date.
    void sync(bool stepFollows = false) {
        if (!dirty.empty()) {
            // In registration order, as Bullet's world receives them.
            std::sort(dirty.begin(), dirty.end(), [](const Entry* a, const Entry* b) { return a->id < b->id; });
            for (size_t i = 0; i < dirty.size(); ++i) read(*dirty[i], stepFollows);
            for (Entry* e : dirty) e->dirty = false;
            dirty.clear();
        }
        for (auto& b : bodies) {
            if (b->rigidbody->isKinematic != b->kinematic || b->rigidbody->upright != b->upright) {
                b->kinematic = b->rigidbody->isKinematic;
                b->upright = b->rigidbody->upright;
                if (b->shapeEntry) {
                    build(*b->shapeEntry);
                    enter(*b->shapeEntry);
                }
            }
            applySettings(*b, false);
        }
        // The versions kept above are told apart from the writes after.
        Transform::versionsSeen();
    }

    // An entry to read again at the next sync: its collider's pose or
    // fields changed (Collider::changed, onPoseChanged), or it was built.
    void mark(Entry& e) {
        if (e.dirty) return;
        e.dirty = true;
        dirty.push_back(&e);
    }
    std::vector<Entry*> dirty;

    // What a query on a layer can meet changed: a collider on it came, went,
    // moved, or changed its shape, trigger flag or layer (queryVersion()).
    void changedOnLayer(int layer) {
        if (layer >= 0 && layer < 32) ++layerChanges[layer];
    }
    uint64_t layerChanges[32] = {};

    // Reads one marked entry: its matrix if its transform's version moved,
    // its whole shape again if its fields changed.
    void read(Entry& e, bool stepFollows) {
        if (e.waiting) enter(e);
        const Transform& t = e.collider->transform();
        const uint64_t pose = t.version();
        bool moved = false;
        glm::mat4 m;
        if (pose != e.seenPose) {
            m = t.worldMatrix();
            moved = m != e.lastMatrix;
            e.seenPose = pose;
            e.lossyScale = t.lossyScale();
            if (!(shapeKey(*e.collider, e.lossyScale) == e.key)) e.reshape = true;
        }
        if (e.reshape) {
            e.reshape = false;
            build(e);
            enter(e);
            moved = true;
        } else if (moved && e.kind == BodyKind::Light) {
            e.centre = gl(shapePose(*e.collider, m).getOrigin());
            e.lastMatrix = m;
        } else if (moved) {
            btTransform pose = shapePose(*e.collider, m);
            e.object->setWorldTransform(pose);
            const bool dynamicBody = e.kind == BodyKind::Dynamic;
            if (auto* rb = btRigidBody::upcast(e.object.get()); rb && dynamicBody) {
                // Moved by code: the body goes there, keeping its velocity.
                rb->setInterpolationWorldTransform(pose);
                rb->activate(true);
            }
            if (!(stepFollows && dynamicBody)) world.updateSingleAabb(e.object.get());
            e.lastMatrix = m;
        }
        if (const int layer = e.collider->object().layer(); layer != e.layer) {
            changedOnLayer(e.layer);
            e.layer = layer;
            changedOnLayer(layer);
        } else if (moved) {
            changedOnLayer(layer);
        }
        bool obstacle = e.collider->navigationObstacle() && !e.collider->isTrigger();
        if (obstacle != e.obstacle || (obstacle && moved)) {
            if (e.obstacle) carve(e.obstacleBounds);
            e.obstacle = obstacle;
            if (obstacle) {
                e.obstacleBounds = e.collider->bounds();
                carve(e.obstacleBounds);
            }
        }
    }

    // The navigation mesh is remade where an obstacle came, went or moved.
    void carve(const Bounds& b) {
        if (!scene) return;
        if (Navigation* nav = Navigation::find(*scene)) nav->obstacleChanged(b);
    }

    // A light body never turns: only its position is written, through its
    // parent's matrix, read once for the bodies under one parent.
    struct ParentReading {
        const Object* parent = nullptr;
        glm::mat4 matrix{1.0f}, inverse{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    } parentReading;
    void placeLight(Entry& e) {
        e.centreMoved = false;
        Transform& t = e.collider->transform();
        const Object* p = e.collider->object().parent();
        ParentReading& r = parentReading;
        if (p != r.parent) {
            r.parent = p;
            r.matrix = p ? p->transform().worldMatrix() : glm::mat4(1.0f);
            r.inverse = glm::inverse(r.matrix);
            r.rotation = p ? p->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        }
        const glm::vec3 at = e.centre - (r.rotation * t.localRotation()) * e.offset;
        t.setLocalPosition(glm::vec3(r.inverse * glm::vec4(at, 1.0f)));
        e.lastMatrix = r.matrix * t.localMatrix();
        // The world wrote this pose and knows where it puts the body: the
        // next reading of the transforms finds it unchanged unless code moves
        // it again. The colliders on the objects below it were marked by the
        // write and are read again.
        e.seenPose = t.version();
        changedOnLayer(e.layer);
    }

    // A walk over the bodies, not the colliders (the town's hundreds of
    // static ones have nothing to write): each body's shape, then the
    // colliders that follow it.
    void writeBack() {
        parentReading.parent = nullptr;
        for (auto& bp : bodies) {
            Body& b = *bp;
            if (Entry* s = b.shapeEntry; s && !s->waiting) {
                if (s->kind == BodyKind::Light && s->centreMoved) {
                    placeLight(*s);
                } else if (s->kind == BodyKind::Dynamic && s->object->isActive()) {
                    Transform& t = s->collider->transform();
                    const btTransform& pose = s->object->getWorldTransform();
                    glm::quat rot = gl(pose.getRotation());
                    s->lastMatrix = t.setWorldPose(gl(pose.getOrigin()) - rot * s->offset, rot);
                    s->seenPose = t.version();
                    changedOnLayer(s->layer);
                }
            }
            for (Entry* f : b.followers) {
                Entry& e = *f;
                const Transform& t = e.collider->transform();
                if (e.waiting || t.version() == e.seenPose) continue;
                e.seenPose = t.version();
                glm::mat4 m = t.worldMatrix();
                if (m == e.lastMatrix) continue;
                e.object->setWorldTransform(shapePose(*e.collider, m));
                world.updateSingleAabb(e.object.get());
                e.lastMatrix = m;
                changedOnLayer(e.layer);
            }
        }
        // The versions kept above are told apart from the writes of the
        // contact handlers that follow.
        Transform::versionsSeen();
    }

    // One step of exactly dt: the scene's fixed step decides the rate. While
    // every general body sleeps (the town's crates at rest) and no active
    // kinematic shape's bounds reach a sleeping one (which the library's
    // island pass would wake), its step would change nothing but the
    // contacts: only those are brought up to date, as its step does first,
    // and its passes over every object (islands, solver, integration) are
    // left out.
    void stepBullet(btScalar dt) {
        if (mayMove()) {
            world.stepSimulation(dt, 0, dt);
            return;
        }
        world.performDiscreteCollisionDetection();
    }
    bool mayMove() {
        kinematicProxies.clear();
        sleepingProxies.clear();
        auto kinematic = [&](const Entry& e) {
            const btCollisionObject* o = e.object.get();
            if (!e.waiting && o && o->isKinematicObject() &&
                o->getActivationState() != ISLAND_SLEEPING && o->hasContactResponse())
                kinematicProxies.push_back(o->getBroadphaseHandle());
        };
        for (auto& bp : bodies) {
            const Body& b = *bp;
            if (const Entry* s = b.shapeEntry; s && !s->waiting && s->kind == BodyKind::Dynamic) {
                if (s->object->isActive()) return true;
                sleepingProxies.push_back(s->object->getBroadphaseHandle());
            } else if (s && s->kind == BodyKind::Kinematic) {
                kinematic(*s);
            }
            for (const Entry* f : b.followers) kinematic(*f);
        }
        if (sleepingProxies.empty()) return false;
        if (controllerEntries > 0)
            for (auto& e : entries)
                if (e->isController) kinematic(*e);
        for (const btBroadphaseProxy* k : kinematicProxies)
            for (const btBroadphaseProxy* d : sleepingProxies)
                if (k && d && TestAabbAgainstAabb2(k->m_aabbMin, k->m_aabbMax, d->m_aabbMin, d->m_aabbMax))
                    return true;
        return false;
    }
    std::vector<const btBroadphaseProxy*> kinematicProxies, sleepingProxies;

    // Light bodies are in no broadphase: every query looks at each.
    void addLight(std::vector<Entry*>& found) {
        if (lightEntries == 0) return;
        for (auto& e : entries)
            if (e->kind == BodyKind::Light && !e->waiting) found.push_back(e.get());
    }

    // ---- light bodies ----
    //
    // An upright figure's body (Rigidbody::upright, a sphere or a capsule)
    // is moved here rather than by Bullet: it meets the other light bodies
    // and the ground colliders, found through a uniform grid of where the
    // bodies stand, and the same sequential impulses as Bullet's solver
    // (no restitution, Bullet's default friction of two surfaces, the same
    // passes, overlaps undone by velocity) part them. Its touching pairs are
    // reported with Bullet's, by the same rules.

    struct Light {
        Entry* entry = nullptr;
        Body* body = nullptr;
        glm::vec3 half{0.0f};  // from the centre to one end of the inner segment
        float radius = 0, inverseMass = 0;
        glm::vec3 velocity{0.0f};  // the body's, side by side with the others' for the solver
        // Whether the last pass of the solver changed its velocity, and this one.
        bool changed = true, changing = false;
        bool capsule = false;
    };
    struct Touch {
        uint32_t a, b;  // lights; b is a ground's index when `ground`
        bool ground;
        glm::vec3 normal;  // from b towards a
        glm::vec3 point;   // on b
        float separation;  // along the normal; below 0 when they overlap
        float impulse;
        glm::vec3 friction;
    };
    std::vector<Light> lights;
    size_t lightEntries = 0;  // entries whose kind is Light, waiting or not
    size_t controllerEntries = 0;
    std::vector<Entry*> grounds;
    std::vector<Touch> touches;
    std::vector<uint32_t> cellStarts, cellOrder;

    // Closer than this at the start of a step, and closing, a pair is
    // solved: the solver lets them close the gap and no more.
    static constexpr float kSpeculative = 0.25f;
    static constexpr float kErp = 0.2f;        // Bullet's share of an overlap undone each step
    static constexpr float kFriction = 0.25f;  // Bullet's default 0.5 on each side, multiplied
    static constexpr int kMaxCells = 65536;
    static constexpr float kTilt = 0.0087f;  // radians
    float stepLength = 0;                    // seconds

    // The light entries and the grounds they stand on, as they are now.
    void gatherLight() {
        lights.clear();
        grounds.clear();
        for (auto& ep : entries) {
            Entry& e = *ep;
            if (e.waiting) continue;
            if (e.kind == BodyKind::Light) {
                Light l;
                l.entry = &e;
                l.body = e.body;
                l.radius = e.key.a.x;
                l.inverseMass = 1.0f / std::max(e.body->mass, 1e-4f);
                if (e.key.shape == ColliderShape::Capsule) {
                    l.capsule = true;
                    glm::vec3 unit(0.0f);
                    unit[static_cast<int>(e.key.a.z)] = 1.0f;
                    l.half = e.collider->transform().rotation() * unit * (e.key.a.y * 0.5f);
                }
                lights.push_back(l);
            } else if (e.kind == BodyKind::None && !e.body && !e.isController &&
                       e.key.shape == ColliderShape::Ground && !e.collider->isTrigger()) {
                grounds.push_back(&e);
            }
        }
    }

    void touchPair(uint32_t i, uint32_t j) {
        const Light& a = lights[i];
        const Light& b = lights[j];
        glm::vec3 pa = a.entry->centre, pb = b.entry->centre;
        if (a.capsule || b.capsule)
            closestOnSegments(pa - a.half, pa + a.half, pb - b.half, pb + b.half, pa, pb);
        const glm::vec3 d = pa - pb;
        const float length = glm::length(d);
        const float separation = length - a.radius - b.radius;
        if (separation >= kSpeculative) return;
        // A gap that the pair's motion cannot close within the step needs no solving.
        if (separation > kTouching &&
            -glm::dot(a.velocity - b.velocity, d) * stepLength < separation * length * 0.5f)
            return;
        // Bodies on one spot part along x.
        glm::vec3 n = length > 1e-6f ? d / length : glm::vec3(1, 0, 0);
        const glm::vec3 point = pb + n * b.radius;
        // Two figures pressed into each other exactly head-on are a balance
        // that any rounding tips; Bullet's does, and they slide apart and can
        // meet again. Here the normal of an overlap is turned by a fixed half
        // degree about the vertical, one way or the other by the pair, so
        // that the balance tips the same way at any place and frame rate.
        if (separation < 0) {
            const float turn = ((a.entry->id ^ b.entry->id) & 1) ? kTilt : -kTilt;
            const float c = std::cos(turn), s = std::sin(turn);
            n = glm::vec3(n.x * c - n.z * s, n.y, n.x * s + n.z * c);
        }
        touches.push_back({i, j, false, n, point, separation, 0, glm::vec3(0.0f)});
    }

    // The ground is its box's top face: a body over it rests on it, one past
    // its edges falls.
    void touchGround(uint32_t i, uint32_t g) {
        const Light& l = lights[i];
        const Entry& ground = *grounds[g];
        const btTransform& pose = ground.object->getWorldTransform();
        const glm::vec3 up = gl(pose.getBasis().getColumn(1));
        const glm::vec3 lowest =
            l.entry->centre - l.half * (glm::dot(l.half, up) >= 0 ? 1.0f : -1.0f);
        const glm::vec3 local = gl(pose.invXform(bt(lowest)));
        const glm::vec3 half(ground.key.a);
        if (std::abs(local.x) > half.x || std::abs(local.z) > half.z) return;
        const float separation = local.y - half.y - l.radius;
        if (separation >= kSpeculative || separation < -2 * half.y - l.radius) return;
        touches.push_back({i, g, true, up, lowest - up * (l.radius + separation), separation, 0,
                           glm::vec3(0.0f)});
    }

    // Pairs closer than kSpeculative, each once: cells at least as wide as
    // the widest body's reach, a body against its own cell's later ones and
    // four of its neighbours.
    void findLightTouches() {
        touches.clear();
        const auto n = static_cast<uint32_t>(lights.size());
        glm::vec2 low(INFINITY), high(-INFINITY);
        float reach = 0;
        for (const Light& l : lights) {
            const glm::vec3 c = l.entry->centre;
            low = glm::min(low, glm::vec2(c.x, c.z));
            high = glm::max(high, glm::vec2(c.x, c.z));
            reach = std::max(reach, l.radius + glm::length(glm::vec2(l.half.x, l.half.z)));
        }
        const glm::vec2 extent = high - low;
        float side = std::max(2 * reach + kSpeculative, 1e-3f);
        // A field spread wide gets larger cells rather than too many.
        while ((extent.x / side + 1) * (extent.y / side + 1) > static_cast<float>(kMaxCells))
            side *= 2;
        const int nx = static_cast<int>(extent.x / side) + 1;
        const int nz = static_cast<int>(extent.y / side) + 1;
        auto cellOf = [&](const Light& l) {
            const int x = std::min(static_cast<int>((l.entry->centre.x - low.x) / side), nx - 1);
            const int z = std::min(static_cast<int>((l.entry->centre.z - low.y) / side), nz - 1);
            return static_cast<uint32_t>(z * nx + x);
        };
        cellStarts.assign(static_cast<size_t>(nx * nz) + 1, 0);
        for (const Light& l : lights) ++cellStarts[cellOf(l) + 1];
        for (size_t c = 1; c < cellStarts.size(); ++c) cellStarts[c] += cellStarts[c - 1];
        cellOrder.resize(n);
        {
            std::vector<uint32_t>& next = scratchCells;
            next.assign(cellStarts.begin(), cellStarts.end() - 1);
            for (uint32_t i = 0; i < n; ++i) cellOrder[next[cellOf(lights[i])]++] = i;
        }
        for (int z = 0; z < nz; ++z)
            for (int x = 0; x < nx; ++x) {
                const auto cell = static_cast<uint32_t>(z * nx + x);
                for (uint32_t p = cellStarts[cell]; p < cellStarts[cell + 1]; ++p) {
                    const uint32_t i = cellOrder[p];
                    for (uint32_t q = p + 1; q < cellStarts[cell + 1]; ++q)
                        touchPair(i, cellOrder[q]);
                    const int around[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
                    for (const auto& o : around) {
                        const int cx = x + o[0], cz = z + o[1];
                        if (cx < 0 || cx >= nx || cz >= nz) continue;
                        const auto other = static_cast<uint32_t>(cz * nx + cx);
                        for (uint32_t q = cellStarts[other]; q < cellStarts[other + 1]; ++q)
                            touchPair(i, cellOrder[q]);
                    }
                }
            }
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t g = 0; g < grounds.size(); ++g) touchGround(i, g);
    }
    std::vector<uint32_t> scratchCells;

    // Bullet's sequential impulses on the light bodies' own velocities. A
    // pass leaves out the touches whose bodies the last one did not change
    // (they would change nothing), and the passes stop once none changes.
    void solveLight(float dt) {
        constexpr float kSettled = 1e-5f;  // newton-seconds
        for (int pass = 0; pass < kSolverIterations; ++pass) {
            bool any = false;
            for (Touch& t : touches) {
                Light& a = lights[t.a];
                Light* b = t.ground ? nullptr : &lights[t.b];
                if (!a.changed && !(b && b->changed)) continue;
                const float wa = a.inverseMass, wb = b ? b->inverseMass : 0.0f;
                const float w = 1.0f / (wa + wb);
                glm::vec3 relative = b ? a.velocity - b->velocity : a.velocity;
                // A gap may close within the step; an overlap opens by a share of it.
                const float target =
                    t.separation > 0 ? -t.separation / dt : -kErp * t.separation / dt;
                const float total =
                    std::max(t.impulse + (target - glm::dot(relative, t.normal)) * w, 0.0f);
                const float dn = total - t.impulse;
                t.impulse = total;
                // Friction, bounded by the push along the normal.
                relative += t.normal * (dn * (wa + wb));
                const glm::vec3 slide = relative - t.normal * glm::dot(relative, t.normal);
                glm::vec3 friction = t.friction - slide * w;
                const float most = kFriction * t.impulse;
                const float length2 = glm::dot(friction, friction);
                if (length2 > most * most) friction *= most / std::sqrt(length2);
                const glm::vec3 j = t.normal * dn + (friction - t.friction);
                t.friction = friction;
                if (glm::dot(j, j) <= kSettled * kSettled) continue;
                a.velocity += j * wa;
                a.changing = true;
                if (b) {
                    b->velocity -= j * wb;
                    b->changing = true;
                }
                any = true;
            }
            if (!any) break;
            for (Light& l : lights) {
                l.changed = l.changing;
                l.changing = false;
            }
        }
    }

    void stepLight(float dt) {
        // A world without light bodies (a town's) walks none of its entries here.
        if (lightEntries == 0) lights.clear();
        else gatherLight();
        if (lights.empty()) {
            touches.clear();
            return;
        }
        const glm::vec3 g = gl(world.getGravity());
        stepLength = dt;
        for (Light& l : lights) {
            Body& b = *l.body;
            if (b.drag > 0) b.velocity *= std::pow(1.0f - std::clamp(b.drag, 0.0f, 1.0f), dt);
            b.velocity +=
                (b.useGravity ? g : glm::vec3(0.0f)) * dt + b.force * (l.inverseMass * dt);
            b.force = glm::vec3(0.0f);
            l.velocity = b.velocity;
        }
        findLightTouches();
        solveLight(dt);
        for (Light& l : lights) {
            l.body->velocity = l.velocity;
            if (l.velocity == glm::vec3(0.0f)) continue;
            l.entry->centre += l.velocity * dt;
            l.entry->centreMoved = true;
        }
    }

    // ---- contacts ----

    static btRigidBody* dynamicBody(const Rigidbody& r);
    static Body* lightBody(const Rigidbody& r);
    static bool hasBody(const Entry& e) { return e.body != nullptr || e.isController; }
    static bool dynamic(const Entry& e) {
        if (!e.body || !e.body->shapeEntry) return false;
        const BodyKind k = e.body->shapeEntry->kind;
        return k == BodyKind::Dynamic || k == BodyKind::Light;
    }
    // Whether a pair's contacts are heard: a trigger's when a body (or a
    // character controller) is on one side, any other's when a general or
    // light body (or a collider that follows one) is. The solver answers
    // no other pair either.
    static bool contactsRead(const Entry& a, const Entry& b) {
        const bool trigger = a.collider->isTrigger() || b.collider->isTrigger();
        return trigger ? hasBody(a) || hasBody(b) : dynamic(a) || dynamic(b);
    }

    // A pair touching in this step, as found: plain data, sorted and merged
    // with the last step's table; a pair's handles are made only when it
    // begins, and a pair that stays keeps them.
    struct Found {
        uint64_t a, b;
        Entry *entryA, *entryB;
        glm::vec3 point, normalOnB;
        bool trigger;
    };
    std::vector<Found> found, merged, mergedAll;

    void findTouching() {
        const int n = dispatcher.getNumManifolds();
        found.clear();
        auto keep = [&](Entry* a, Entry* b, bool trigger, glm::vec3 at, glm::vec3 normal) {
            if (a->id > b->id) {
                std::swap(a, b);
                normal = -normal;
            }
            found.push_back(Found{a->id, b->id, a, b, at, normal, trigger});
        };
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            Entry* a = entryOf(m->getBody0());
            Entry* b = entryOf(m->getBody1());
            if (!a || !b || &a->collider->object() == &b->collider->object()) continue;
            const btManifoldPoint* point = nullptr;
            for (int p = 0; p < m->getNumContacts(); ++p)
                if (m->getContactPoint(p).getDistance() <= kTouching) {
                    point = &m->getContactPoint(p);
                    break;
                }
            if (!point) continue;
            if (!contactsRead(*a, *b)) continue;
            keep(a, b, a->collider->isTrigger() || b->collider->isTrigger(),
                 gl(point->getPositionWorldOnB()), gl(point->m_normalWorldOnB));
        }
        // Three runs, each sorted alone, then merged: Bullet's pairs, the
        // light bodies' pairs, and their touches of the ground. The last,
        // a body's one touch each, come in the bodies' order, which is their
        // registrations': that run is most of the pairs and mostly sorted.
        const size_t fromBullet = found.size();
        size_t groundFrom = 0;
        for (const bool ground : {false, true}) {
            if (ground) groundFrom = found.size();
            for (const Touch& t : touches) {
                if (t.ground != ground || t.separation > kTouching) continue;
                Entry* a = lights[t.a].entry;
                Entry* b = t.ground ? grounds[t.b] : lights[t.b].entry;
                if (&a->collider->object() == &b->collider->object()) continue;
                keep(a, b, false, t.point, t.normal);
            }
        }
        auto before = [](const Found& x, const Found& y) {
            return std::tie(x.a, x.b) < std::tie(y.a, y.b);
        };
        auto at = [&](size_t i) { return found.begin() + static_cast<std::ptrdiff_t>(i); };
        for (auto [from, to] : {std::pair{size_t{0}, fromBullet}, std::pair{fromBullet, groundFrom},
                                std::pair{groundFrom, found.size()}})
            if (!std::is_sorted(at(from), at(to), before)) std::sort(at(from), at(to), before);
        merged.clear();
        std::merge(at(0), at(fromBullet), at(fromBullet), at(groundFrom), std::back_inserter(merged),
                   before);
        mergedAll.clear();
        std::merge(merged.begin(), merged.end(), at(groundFrom), found.end(),
                   std::back_inserter(mergedAll), before);
        found.swap(mergedAll);
        found.erase(
            std::unique(found.begin(), found.end(),
                        [](const Found& x, const Found& y) { return x.a == y.a && x.b == y.b; }),
            found.end());
    }

    enum class Phase { Enter, Stay, Exit };

    static void deliver(Collider* self, Collider* other, const Pair& p, Phase phase, bool selfIsA) {
        if (!self) return;
        Object& o = self->object();
        // Made for the first handler found: an object that hears nothing
        // costs no lookups.
        Collision c;
        bool made = false;
        auto make = [&] {
            made = true;
            if (other) {
                c.collider = Ref<Collider>(other);
                c.object = Ref<Object>(&other->object());
                c.rigidbody = Ref<Rigidbody>(other->attachedRigidbody());
            }
            if (phase != Phase::Exit) {
                c.point = p.point;
                c.normal = selfIsA ? p.normalOnB : -p.normalOnB;
            }
            Rigidbody* mine = self->attachedRigidbody();
            Rigidbody* theirs = c.rigidbody.get();
            c.relativeVelocity = (mine ? mine->velocity() : glm::vec3(0.0f)) -
                                 (theirs ? theirs->velocity() : glm::vec3(0.0f));
        };
        // A stay goes only to classes that take it; one that does not is
        // found out by its first.
        auto hearsStay = [&](const Component& comp) {
            const detail::TypeKind& k = *comp.typeKind();
            return !(p.trigger ? k.noTriggerStay : k.noCollisionStay);
        };
        Ref<Object> alive(&o);
        for (size_t i = 0; alive && i < o.componentCount(); ++i) {
            Component* comp = o.component(i);
            if (!comp || !comp->isActiveAndEnabled()) continue;
            if (phase == Phase::Stay && !hearsStay(*comp)) continue;
            auto* h = o.componentAs<ContactHandler>(i);
            if (!h) continue;
            if (p.trigger && !other) continue;
            if (!made && !p.trigger) make();
            switch (phase) {
                case Phase::Enter:
                    p.trigger ? h->onTriggerEnter(*other) : h->onCollisionEnter(c);
                    break;
                case Phase::Stay: {
                    detail::TypeKind* kind = comp->typeKind();  // static: outlives the call
                    detail::stayUnheard = false;
                    p.trigger ? h->onTriggerStay(*other) : h->onCollisionStay(c);
                    if (detail::stayUnheard)
                        (p.trigger ? kind->noTriggerStay : kind->noCollisionStay) = true;
                    break;
                }
                case Phase::Exit:
                    p.trigger ? h->onTriggerExit(*other) : h->onCollisionExit(c);
                    break;
            }
        }
    }

    struct Event {
        const Pair* pair;
        Phase phase;
    };
    std::vector<Event> events;
    std::vector<Pair> spareTable;  // the table before last, kept for its room

    void contacts() {
        findTouching();
        std::vector<Pair> before = std::move(touching);
        std::vector<Pair> now = std::move(spareTable);
        now.clear();
        // Never grows below: the events point into it.
        now.reserve(found.size());
        auto begin = [&](const Found& f) -> const Pair* {
            now.push_back(Pair{f.a, f.b, f.entryA->ref, f.entryB->ref, f.trigger, f.point,
                               f.normalOnB, deafToStays(*f.entryA, f.trigger),
                               deafToStays(*f.entryB, f.trigger)});
            return &now.back();
        };
        // Merged in (a, b) order: the calls depend only on the pairs. Both
        // tables stay as they are until every call is made.
        events.clear();
        events.reserve(before.size() + found.size());
        size_t i = 0, j = 0;
        auto less = [](uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
            return std::tie(a1, b1) < std::tie(a2, b2);
        };
        while (i < before.size() || j < found.size()) {
            if (j == found.size() ||
                (i < before.size() && less(before[i].a, before[i].b, found[j].a, found[j].b))) {
                events.push_back({&before[i++], Phase::Exit});
            } else if (i == before.size() ||
                       less(found[j].a, found[j].b, before[i].a, before[i].b)) {
                events.push_back({begin(found[j++]), Phase::Enter});
            } else {
                const Found& f = found[j];
                // A trigger flag changed while touching: the old kind ends, the new begins.
                if (before[i].trigger != f.trigger) {
                    events.push_back({&before[i], Phase::Exit});
                    events.push_back({begin(f), Phase::Enter});
                } else {
                    Pair& p = now.emplace_back(std::move(before[i]));
                    p.point = f.point;
                    p.normalOnB = f.normalOnB;
                    p.deafA = deafToStays(*f.entryA, f.trigger);
                    p.deafB = deafToStays(*f.entryB, f.trigger);
                    events.push_back({&p, Phase::Stay});
                }
                ++i;
                ++j;
            }
        }
        for (const Event& ev : events) {
            if (ev.phase == Phase::Stay && ev.pair->staysUnheard()) continue;
            Collider* a = ev.pair->colliderA.get();
            Collider* b = ev.pair->colliderB.get();
            // A side no longer live hears nothing; the other still hears the end.
            Collider* liveA = a && a->isActiveAndEnabled() ? a : nullptr;
            Collider* liveB = b && b->isActiveAndEnabled() ? b : nullptr;
            if (ev.phase != Phase::Exit && (!liveA || !liveB)) continue;
            deliver(liveA, b, *ev.pair, ev.phase, true);
            liveB = b && b->isActiveAndEnabled() ? b : nullptr;
            deliver(liveB, a, *ev.pair, ev.phase, false);
        }
        touching = std::move(now);
        before.clear();
        spareTable = std::move(before);
    }
};

// ---- registration ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    if (PhysicsWorld* w = scene.system<PhysicsWorld>()) return *w;
    PhysicsWorld& w = scene.addSystem<PhysicsWorld>();
    w.impl_->scene = &scene;
    return w;
}

void PhysicsWorld::refresh() {
    impl_->sync();
}

PhysicsWorld* PhysicsWorld::find(const Scene& scene) {
    return scene.system<PhysicsWorld>();
}

void PhysicsWorld::setGravity(glm::vec3 g) {
    impl_->world.setGravity(bt(g));
    for (auto& b : impl_->bodies) impl_->applySettings(*b, true);
}

glm::vec3 PhysicsWorld::gravity() const {
    return gl(impl_->world.getGravity());
}

void PhysicsWorld::add(Collider& c) {
    if (c.entry_) return;
    auto e = std::make_unique<Impl::Entry>();
    e->collider = &c;
    e->ref = Ref<Collider>(c);
    e->id = ++impl_->nextId;
    e->isController = dynamic_cast<CharacterController*>(&c) != nullptr;
    impl_->controllerEntries += e->isController;
    c.registration_ = e->id;
    c.world_ = this;
    c.entry_ = e.get();
    c.object().watchPlace(true);
    Impl::Entry& entry = *e;
    impl_->insertSorted(std::move(e));
    Impl::Body* body = entry.isController ? nullptr : impl_->bodyOnObject(c.object());
    if (body) {
        impl_->attachShape(*body);
    } else {
        impl_->build(entry);
    }
}

void PhysicsWorld::remove(Collider& c) {
    auto& entries = impl_->entries;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const auto& e) { return e->collider == &c; });
    if (it == entries.end()) return;
    std::unique_ptr<Impl::Entry> gone = std::move(*it);
    entries.erase(it);
    c.registration_ = 0;
    c.world_ = nullptr;
    c.entry_ = nullptr;
    c.object().watchPlace(false);
    if (gone->dirty) std::erase(impl_->dirty, gone.get());
    if (!gone->waiting && gone->object) impl_->world.removeCollisionObject(gone->object.get());
    if (!gone->waiting) impl_->changedOnLayer(gone->layer);
    if (gone->kind == BodyKind::Light) --impl_->lightEntries;
    impl_->controllerEntries -= gone->isController;
    if (gone->obstacle) impl_->carve(gone->obstacleBounds);
    if (Impl::Body* b = gone->body) {
        std::erase(b->followers, gone.get());
        if (b->shapeEntry == gone.get()) {
            if (gone->kind == BodyKind::Light) b->rigidbody->velocity_ = b->velocity;
            // The body keeps its motion for the next shape.
            if (gone->kind == BodyKind::Dynamic) {
                auto* rb = btRigidBody::upcast(gone->object.get());
                b->rigidbody->velocity_ = gl(rb->getLinearVelocity());
                b->rigidbody->angularVelocity_ = gl(rb->getAngularVelocity());
            }
            b->shapeEntry = nullptr;
            b->rigidbody->body_ = nullptr;
            impl_->attachShape(*b);
        }
    }
}

void PhysicsWorld::add(Rigidbody& r) {
    if (impl_->bodyOf(r) || impl_->bodyOnObject(r.object())) return;
    auto b = std::make_unique<Impl::Body>();
    b->rigidbody = &r;
    b->ref = Ref<Rigidbody>(r);
    b->kinematic = r.isKinematic;
    b->mass = r.mass;
    b->drag = r.drag;
    b->angularDrag = r.angularDrag;
    b->useGravity = r.useGravity;
    b->freezeRotation = r.freezeRotation;
    b->upright = r.upright;
    Impl::Body& body = *b;
    impl_->bodies.push_back(std::move(b));
    impl_->attachShape(body);
}

void PhysicsWorld::remove(Rigidbody& r) {
    auto& bodies = impl_->bodies;
    auto it = std::find_if(bodies.begin(), bodies.end(),
                           [&](const auto& b) { return b->rigidbody == &r; });
    if (it == bodies.end()) return;
    std::unique_ptr<Impl::Body> gone = std::move(*it);
    bodies.erase(it);
    if (gone->shapeEntry && gone->shapeEntry->kind == BodyKind::Light) {
        r.velocity_ = gone->velocity;
        r.angularVelocity_ = glm::vec3(0.0f);
    }
    if (gone->shapeEntry && gone->shapeEntry->kind == BodyKind::Dynamic) {
        auto* rb = btRigidBody::upcast(gone->shapeEntry->object.get());
        r.velocity_ = gl(rb->getLinearVelocity());
        r.angularVelocity_ = gl(rb->getAngularVelocity());
    }
    r.body_ = nullptr;
    for (auto& e : impl_->entries)
        if (e->body == gone.get()) {
            e->body = nullptr;
            impl_->build(*e);
        }
}

uint64_t PhysicsWorld::queryVersion(uint32_t layerMask) {
    impl_->sync();
    uint64_t sum = 0;
    for (int l = 0; l < 32; ++l)
        if (layerMask & (1u << l)) sum += impl_->layerChanges[l];
    return sum;
}

void PhysicsWorld::moved(Collider& c) {
    if (auto* e = static_cast<Impl::Entry*>(c.entry_)) impl_->mark(*e);
}

void PhysicsWorld::changed(Collider& c) {
    if (auto* e = static_cast<Impl::Entry*>(c.entry_)) {
        e->reshape = true;
        impl_->mark(*e);
    }
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->entries.size();
}

std::vector<Collider*> PhysicsWorld::colliders() const {
    std::vector<Collider*> out;
    out.reserve(impl_->entries.size());
    for (auto& e : impl_->entries) out.push_back(e->collider);
    return out;
}

// ---- bodies ----

btRigidBody* PhysicsWorld::Impl::dynamicBody(const Rigidbody& r) {
    auto* b = static_cast<Body*>(r.body_);
    if (!b || !b->shapeEntry || b->shapeEntry->kind != BodyKind::Dynamic) return nullptr;
    return btRigidBody::upcast(b->shapeEntry->object.get());
}

PhysicsWorld::Impl::Body* PhysicsWorld::Impl::lightBody(const Rigidbody& r) {
    auto* b = static_cast<Body*>(r.body_);
    return b && b->shapeEntry && b->shapeEntry->kind == BodyKind::Light ? b : nullptr;
}

glm::vec3 PhysicsWorld::velocity(const Rigidbody& r) const {
    if (const Impl::Body* b = Impl::lightBody(r)) return b->velocity;
    if (btRigidBody* rb = Impl::dynamicBody(r)) return gl(rb->getLinearVelocity());
    return r.velocity_;
}

void PhysicsWorld::setVelocity(Rigidbody& r, glm::vec3 v) {
    r.velocity_ = v;
    if (Impl::Body* b = Impl::lightBody(r)) b->velocity = v;
    if (btRigidBody* rb = Impl::dynamicBody(r)) {
        rb->setLinearVelocity(bt(v));
        rb->activate(true);
    }
}

glm::vec3 PhysicsWorld::angularVelocity(const Rigidbody& r) const {
    if (Impl::lightBody(r)) return glm::vec3(0.0f);
    if (btRigidBody* rb = Impl::dynamicBody(r)) return gl(rb->getAngularVelocity());
    return r.angularVelocity_;
}

void PhysicsWorld::applyForce(Rigidbody& r, glm::vec3 f, bool impulse) {
    if (Impl::Body* b = Impl::lightBody(r)) {
        impl_->applySettings(*b, false);
        if (impulse)
            b->velocity += f / std::max(b->mass, 1e-4f);
        else
            b->force += f;
        return;
    }
    btRigidBody* rb = Impl::dynamicBody(r);
    if (!rb) return;
    // The mass set since the last step counts already.
    impl_->applySettings(*static_cast<Impl::Body*>(r.body_), false);
    if (impulse) {
        rb->applyCentralImpulse(bt(f));
    } else {
        rb->applyCentralForce(bt(f));
    }
    rb->activate(true);
}

// ---- the fixed step ----

void PhysicsWorld::addFixedStep(Component& owner, FixedStepHandler& handler) {
    for (const FixedStepEntry& e : fixedSteps_)
        if (e.owner.get() == &owner) return;
    fixedSteps_.push_back({Ref<Component>(owner), &handler});
}

void PhysicsWorld::removeFixedStep(const Component& owner) {
    for (FixedStepEntry& e : fixedSteps_)
        if (e.owner.get() == &owner) e.owner = Ref<Component>();
    if (!steppingHandlers_)
        std::erase_if(fixedSteps_, [](const FixedStepEntry& e) { return !e.owner; });
}

void PhysicsWorld::fixedStep(Scene&, double dt) {
    // The handlers first, those registered during the walk from the next step
    // on; an entry whose owner left (or was destroyed) is skipped and dropped.
    steppingHandlers_ = true;
    const size_t count = fixedSteps_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* owner = fixedSteps_[i].owner.get();
        if (!owner || !owner->isActiveAndEnabled()) continue;
        fixedSteps_[i].handler->fixedUpdate(dt);
    }
    steppingHandlers_ = false;
    std::erase_if(fixedSteps_, [](const FixedStepEntry& e) { return !e.owner; });
    // No body, and no contact left to end: the step would change nothing.
    if (impl_->entries.empty() && impl_->touching.empty()) return;
    impl_->sync(true);
    impl_->stepBullet(static_cast<btScalar>(dt));
    impl_->stepLight(static_cast<float>(dt));
    impl_->writeBack();
    impl_->contacts();
}

// ---- queries ----

namespace {

struct CollectRay : btBroadphaseRayCallback {
    std::vector<PhysicsWorld::Impl::Entry*> found;
    CollectRay(const btVector3& from, const btVector3& to) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (auto* e = static_cast<PhysicsWorld::Impl::Entry*>(o->getUserPointer()))
            found.push_back(e);
        return true;
    }
};

struct CollectBox : btBroadphaseAabbCallback {
    std::vector<PhysicsWorld::Impl::Entry*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (auto* e = static_cast<PhysicsWorld::Impl::Entry*>(o->getUserPointer()))
            found.push_back(e);
        return true;
    }
};

glm::vec3 closestOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float s = len2 > 1e-12f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * s;
}

// The distance from a point to a box given by its world matrix, local centre
// and half extents, measured in world units.
float distanceToBox(glm::vec3 p, const glm::mat4& world, glm::vec3 center, glm::vec3 half) {
    glm::vec3 local = glm::vec3(glm::inverse(world) * glm::vec4(p, 1.0f)) - center;
    glm::vec3 nearest = glm::clamp(local, -half, half) + center;
    return glm::length(glm::vec3(world * glm::vec4(nearest, 1.0f)) - p);
}

float distanceTo(const Collider& c, glm::vec3 p) {
    switch (c.shape()) {
        case ColliderShape::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            return distanceToBox(p, b.transform().worldMatrix(), b.center(), glm::abs(b.size()) * 0.5f);
        }
        case ColliderShape::Sphere: {
            auto& s = static_cast<const SphereCollider&>(c);
            return std::max(glm::length(p - s.worldCenter()) - s.worldRadius(), 0.0f);
        }
        case ColliderShape::Capsule: {
            glm::vec3 a, b;
            float r;
            static_cast<const CapsuleCollider&>(c).worldSegment(a, b, r);
            return std::max(glm::length(p - closestOnSegment(p, a, b)) - r, 0.0f);
        }
        case ColliderShape::Ground: {
            auto& g = static_cast<const GroundCollider&>(c);
            glm::mat4 m = g.transform().worldMatrix();
            // Measured without the y scale, as the ground's thickness is.
            glm::vec3 sc = g.transform().lossyScale();
            m = m * glm::mat4(glm::vec4(1, 0, 0, 0),
                              glm::vec4(0, std::abs(sc.y) > 1e-12f ? 1 / sc.y : 1, 0, 0),
                              glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
            glm::vec3 half(std::abs(g.size().x) * 0.5f, GroundCollider::kThickness * 0.5f,
                           std::abs(g.size().y) * 0.5f);
            return distanceToBox(p, m, glm::vec3(0, -half.y, 0), half);
        }
    }
    return INFINITY;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                              bool all) {
    std::vector<RaycastHit> hits;
    if (glm::length(ray.direction) < 1e-12f || impl_->entries.empty() || !(maxDistance >= 0))
        return hits;
    impl_->sync();
    Ray unit{ray.origin, glm::normalize(ray.direction)};
    // An unlimited ray ends past the far corner of everything in the world.
    btVector3 lo, hi;
    impl_->broadphase.getBroadphaseAabb(lo, hi);
    float reach = 0;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
        reach = std::max(reach, glm::length(corner - unit.origin));
    }
    float length = std::min(maxDistance, reach + 1.0f);
    btVector3 from = bt(unit.origin);
    btVector3 to = bt(unit.at(length));
    CollectRay collect(from, to);
    impl_->broadphase.rayTest(from, to, collect);
    impl_->addLight(collect.found);
    std::vector<std::pair<float, Impl::Entry*>> found;
    for (Impl::Entry* e : collect.found) {
        Collider& c = *e->collider;
        if (!c.isActiveAndEnabled() || !onLayers(c, layerMask)) continue;
        if (std::optional<float> t = c.intersect(unit, maxDistance)) found.push_back({*t, e});
    }
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->id < y.second->id;
    });
    if (!all && found.size() > 1) found.resize(1);
    for (auto& [t, e] : found)
        hits.push_back(RaycastHit{e->ref, Ref<Object>(&e->collider->object()), unit.at(t), t});
    return hits;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(glm::vec3 centre, float radius,
                                                   uint32_t layerMask) {
    std::vector<Collider*> out;
    if (impl_->entries.empty() || !(radius >= 0)) return out;
    impl_->sync();
    CollectBox collect;
    impl_->broadphase.aabbTest(bt(centre - glm::vec3(radius)), bt(centre + glm::vec3(radius)),
                               collect);
    impl_->addLight(collect.found);
    std::sort(collect.found.begin(), collect.found.end(),
              [](auto* x, auto* y) { return x->id < y->id; });
    for (Impl::Entry* e : collect.found) {
        Collider& c = *e->collider;
        if (!c.isActiveAndEnabled() || !onLayers(c, layerMask)) continue;
        if (distanceTo(c, centre) <= radius) out.push_back(&c);
    }
    return out;
}

// ---- character moves ----

namespace {

struct SweepResult : btCollisionWorld::ClosestConvexResultCallback {
    const Object* self;
    SweepResult(const btVector3& from, const btVector3& to, const Object* me)
        : ClosestConvexResultCallback(from, to), self(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* e = static_cast<PhysicsWorld::Impl::Entry*>(o->getUserPointer());
        if (!e || &e->collider->object() == self || e->collider->isTrigger()) return false;
        return e->collider->isActiveAndEnabled();
    }
};

}  // namespace

std::vector<ControllerColliderHit> PhysicsWorld::move(CharacterController& cc, glm::vec3 delta) {
    std::vector<ControllerColliderHit> hits;
    Transform& t = cc.transform();
    if (!cc.isActiveAndEnabled()) {
        t.translate(delta);
        return hits;
    }
    impl_->sync();
    auto* self = static_cast<Impl::Entry*>(cc.entry_);
    if (!self) return hits;
    const glm::vec3 direction =
        glm::length(delta) > 1e-9f ? glm::normalize(delta) : glm::vec3(0.0f);
    const float skin = std::max(cc.skinWidth, 1e-4f);
    auto* shape = static_cast<btConvexShape*>(self->shape.get());
    glm::vec3 remaining = delta;
    // A few slides along what it meets, as a capsule walking into a corner
    // meets two walls.
    for (int slide = 0; slide < 4 && glm::length(remaining) > 1e-6f; ++slide) {
        btTransform from = shapePose(cc);
        btTransform to = from;
        to.setOrigin(from.getOrigin() + bt(remaining));
        SweepResult sweep(from.getOrigin(), to.getOrigin(), &cc.object());
        impl_->world.convexSweepTest(shape, from, to, sweep);
        if (!sweep.hasHit()) {
            t.translate(remaining);
            break;
        }
        float length = glm::length(remaining);
        glm::vec3 dir = remaining / length;
        float travel = std::max(sweep.m_closestHitFraction * length - skin, 0.0f);
        t.translate(dir * travel);
        auto* e = static_cast<Impl::Entry*>(sweep.m_hitCollisionObject->getUserPointer());
        glm::vec3 normal = gl(sweep.m_hitNormalWorld);
        if (glm::length(normal) > 1e-6f) normal = glm::normalize(normal);
        bool seen = std::any_of(hits.begin(), hits.end(), [&](const ControllerColliderHit& h) {
            return h.collider.get() == e->collider;
        });
        if (!seen)
            hits.push_back(ControllerColliderHit{e->ref, Ref<Object>(&e->collider->object()),
                                                 gl(sweep.m_hitPointWorld), normal, direction,
                                                 glm::length(delta)});
        remaining = remaining - dir * (sweep.m_closestHitFraction * length);
        remaining -= normal * glm::dot(remaining, normal);
        // Its own pose for the next sweep.
        self->object->setWorldTransform(shapePose(cc));
    }
    self->object->setWorldTransform(shapePose(cc));
    impl_->world.updateSingleAabb(self->object.get());
    self->lastMatrix = t.worldMatrix();
    impl_->changedOnLayer(self->layer);
    // The hits go to the controller's object; a handler may move or hide it.
    Ref<Object> me(&cc.object());
    for (const ControllerColliderHit& h : hits) {
        for (size_t i = 0; me && i < me->componentCount(); ++i) {
            Component* comp = me->component(i);
            if (!comp || !comp->isActiveAndEnabled()) continue;
            if (auto* handler = me->componentAs<ContactHandler>(i))
                handler->onControllerColliderHit(h);
        }
    }
    return hits;
}

}  // namespace engine
