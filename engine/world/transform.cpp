/*
 * Keeps an object's local pose and works out world values from it and the parents' at each call,
 * with nothing cached. The world setters turn their value into the parent's frame and pass it to
 * the local setters, which store it and call touch(). That marks the object and its descendants
 * with the shared epoch and tells a watched owner, once between two calls of versionsSeen(). Euler
 * angles are converted on the way in and out, since the rotation held is a quaternion.
 */
#include "engine/world/transform.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/object.hpp"

namespace engine {

glm::quat quatFromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    // Applied roll (z), then pitch (x), then yaw (y).
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[2][1] = -sin(x)
    float sx = -m[2][1];
    // Rounding can take the sine slightly past 1, where asin gives NaN.
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 degrees up or down, yaw and roll turn about the same axis, so roll is
        // set to 0 and yaw carries both: pitch 90, yaw 30, roll 10 comes back as about 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.0f;
    return deg;
}

void Transform::setLocalPosition(const glm::vec3& position) {
    if (position == localPosition_) return;
    localPosition_ = position;
    touch();
}

void Transform::setLocalRotation(const glm::quat& rotation) {
    // Compared by component: the negated quaternion, though the same rotation, counts as a change.
    if (rotation == localRotation_) return;
    localRotation_ = rotation;
    touch();
}

void Transform::setLocalScale(const glm::vec3& scale) {
    if (scale == localScale_) return;
    localScale_ = scale;
    touch();
}

// The children go through touch(), so a subtree already at this epoch is skipped. With the epoch
// at 5 and a parent and child at 3, the first write takes both to 5 and a second one stops in
// touch().
void Transform::mark() {
    version_ = epoch_;
    if (owner_.placeWatched()) owner_.placeChanged();
    for (size_t i = 0; i < owner_.childCount(); ++i) owner_.child(i)->transform().touch();
}

// Translation, rotation and scale written straight into their columns: the
// same numbers as composing the three matrices, without the products.
glm::mat4 Transform::localMatrix() const {
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 m(1.0f);
    // Scaling the columns of the rotation applies the scale first, along the object's own axes,
    // then the rotation.
    m[0] = glm::vec4(r[0] * localScale_.x, 0.0f);
    m[1] = glm::vec4(r[1] * localScale_.y, 0.0f);
    m[2] = glm::vec4(r[2] * localScale_.z, 0.0f);
    m[3] = glm::vec4(localPosition_, 1.0f);
    return m;
}

glm::mat4 Transform::worldMatrix() const {
    Object* p = owner_.parent();
    return p ? p->transform().worldMatrix() * localMatrix() : localMatrix();
}

// The last column of the world matrix, without building the object's own.
glm::vec3 Transform::position() const {
    Object* p = owner_.parent();
    return p ? glm::vec3(p->transform().worldMatrix() * glm::vec4(localPosition_, 1.0f))
             : localPosition_;
}

glm::quat Transform::rotation() const {
    Object* p = owner_.parent();
    return p ? p->transform().rotation() * localRotation_ : localRotation_;
}

// A product by component, blind to the rotations between: a child turned 90 degrees about z under
// a parent scaled (2, 1, 1) reports (2, 1, 1), though its y axis is the one stretched.
glm::vec3 Transform::lossyScale() const {
    Object* p = owner_.parent();
    return p ? p->transform().lossyScale() * localScale_ : localScale_;
}

// Needs a parent matrix that has an inverse, so no ancestor's scale may have a zero component.
void Transform::setPosition(const glm::vec3& world) {
    Object* p = owner_.parent();
    setLocalPosition(p ? glm::vec3(glm::inverse(p->transform().worldMatrix()) * glm::vec4(world, 1.0f))
                       : world);
}

void Transform::setRotation(const glm::quat& world) {
    Object* p = owner_.parent();
    setLocalRotation(p ? glm::inverse(p->transform().rotation()) * world : world);
}

void Transform::translate(const glm::vec3& delta) {
    Object* p = owner_.parent();
    if (!p) {
        setLocalPosition(localPosition_ + delta);
        return;
    }
    // The offset is added in world space and the sum taken back: under an unrotated parent scaled
    // by 2, a delta of 2 along x moves the local position by 1.
    const glm::mat4 parentMatrix = p->transform().worldMatrix();
    const glm::vec3 world = glm::vec3(parentMatrix * glm::vec4(localPosition_, 1.0f)) + delta;
    setLocalPosition(glm::vec3(glm::inverse(parentMatrix) * glm::vec4(world, 1.0f)));
}

glm::mat4 Transform::setWorldPose(const glm::vec3& world, const glm::quat& rotation) {
    Object* p = owner_.parent();
    if (!p) {
        setLocalRotation(rotation);
        setLocalPosition(world);
        return localMatrix();
    }
    const Transform& parent = p->transform();
    setLocalRotation(glm::inverse(parent.rotation()) * rotation);
    // Writing the child's rotation leaves the parent's matrix as it was, so one reading serves
    // both the position and the result.
    const glm::mat4 parentMatrix = parent.worldMatrix();
    setLocalPosition(glm::vec3(glm::inverse(parentMatrix) * glm::vec4(world, 1.0f)));
    return parentMatrix * localMatrix();
}

glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(quatFromEuler(d)); }
glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEuler(d)); }

// The engine's convention: +z forward, +y up, +x right (left-handed view).
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

// The turn is multiplied on the right, so it happens in the object's own frame; rotateWorld
// multiplies on the left. Both need an axis of non-zero length, as it is normalized.
void Transform::rotateLocal(const glm::vec3& axis, float degrees) {
    setLocalRotation(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

void Transform::rotateWorld(const glm::vec3& axis, float degrees) {
    setRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up vector along the view would make the cross product vanish. Looking straight up with
    // the default one, z takes its place: right becomes (-1, 0, 0) and the new up (0, 0, 1).
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 newUp = glm::cross(dir, right);
    // The columns are where x, y and z go, so forward() then gives dir.
    glm::mat3 basis(right, newUp, dir);
    setRotation(glm::quat_cast(basis));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1.0f));
}

}  // namespace engine
