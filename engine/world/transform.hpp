#pragma once
// The transform every object carries: local position, rotation and scale
// relative to its parent; world values through the parents.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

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
    Object& owner_;
};

glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

}  // namespace engine
