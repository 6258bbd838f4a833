#pragma once
// The transform every object carries: local position, rotation and scale
// relative to its parent; world values through the parents. The local pose
// is written through the setters, which keep the pose's version (below).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner), version_(epoch_) {}

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    // A value equal to the one held changes nothing, not even the version.
    void setLocalPosition(const glm::vec3& position);
    void setLocalRotation(const glm::quat& rotation);
    void setLocalScale(const glm::vec3& scale);

    // The pose's version: it changes whenever the object's world pose may
    // have changed, that is when its own local pose, an ancestor's or its
    // parent changes (a write marks the object and its descendants), so that
    // a reader that keeps what it saw of many objects (the physics world)
    // reads again only those whose version moved, without walking their
    // parents. A reader that kept versions calls versionsSeen() before any
    // further write: the writes after it give new versions.
    uint64_t version() const { return version_; }
    static void versionsSeen() { ++epoch_; }
    // The object moved under another parent (Object calls it).
    void parentChanged() { touch(); }

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    // setRotation then setPosition, reading the parents once; returns the
    // world matrix that results.
    glm::mat4 setWorldPose(const glm::vec3& position, const glm::quat& rotation);
    // Euler angles in degrees (x pitch, y yaw, z roll), applied z, x, y.
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Rotates about an axis of the object's own frame, in degrees.
    void rotateLocal(const glm::vec3& axis, float degrees);
    // Rotates about a world axis, in degrees.
    void rotateWorld(const glm::vec3& axis, float degrees);
    // Moves by a world-space offset (setPosition(position() + delta), reading
    // the parents once).
    void translate(const glm::vec3& delta);
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

    Object& object() const { return owner_; }

private:
    // Marks this object and its descendants with the current version. One
    // marked already since the last versionsSeen() has its descendants
    // marked too (a child made or moved under it since is marked as it
    // comes), so a figure moved many times between two readings costs one
    // walk of its subtree.
    void touch() {
        if (version_ != epoch_) mark();
    }
    void mark();

    Object& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    uint64_t version_;
    // Versions so far, in every scene (one thread runs them all).
    static inline uint64_t epoch_ = 1;
};

glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

}  // namespace engine
