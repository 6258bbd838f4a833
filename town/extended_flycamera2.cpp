/*
 * Runs the camera once a frame in a fixed order: zoom, a test for pointer or wheel input, the
 * guard ray, then the drag and the wheel's move along z. Zoom comes before the guard, so it still
 * works over an object that blocks the other two. A press stores its screen point in _DragOrigin,
 * and the held frames after it measure their offset from there.
 */
#include "town/extended_flycamera2.hpp"

#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/world/input.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/transform.hpp"

namespace town {

// The widened range contains `avant`, so its bounds can't cross, as std::clamp requires. With max
// 12 and avant 50 the upper bound is 50: apres 55 gives 50, while 45 is accepted.
float ExtendedFlycamera2::borner(float avant, float apres, float min, float max) {
    return std::clamp(apres, std::min(min, avant), std::max(max, avant));
}

void ExtendedFlycamera2::start() {
    myCamera = object().getComponent<engine::Camera>();
}

bool ExtendedFlycamera2::rouePourLeMonde() const {
    // A wheel over a list of the interface scrolls that list alone.
    const engine::EventSystem* evenements = engine::EventSystem::of(scene());
    return scene().input().wheel() != 0 && !(evenements && evenements->wheelTaken());
}

void ExtendedFlycamera2::update() {
    zoomer();
    // Only a press, a held pointer or the wheel moves the camera: the guard
    // ray waits for one of them.
    const engine::Input& in = scene().input();
    if (!in.pointerPressed() && !in.pointerHeld() && !rouePourLeMonde()) return;
    if (garde()) return;
    glisser();
    avancer();
}

void ExtendedFlycamera2::zoomer() {
    engine::Camera* c = myCamera.get();
    if (!c) return;
    const engine::Input& in = scene().input();
    float& valeur = c->orthographic ? c->orthographicSize : c->fieldOfView;
    const float roue = rouePourLeMonde() ? in.wheel() : 0.0f;
    if (roue < 0) {
        valeur += zoomSpeed;
    } else if (roue > 0) {
        valeur -= zoomSpeed;
    } else if (in.touchCount() == 2) {
        const engine::Touch& a = in.touches()[0];
        const engine::Touch& b = in.touches()[1];
        // The fingers' earlier distance is rebuilt from their deltas. Going from 100 to 103 pixels
        // apart gives change -3, so a value of 15 becomes 12, or 18 with the switch set.
        const float avant = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
        const float change = avant - glm::length(a.position - b.position);
        valeur += pincementEcarteRecule ? -change : change;
    }
    valeur = c->orthographic ? std::clamp(valeur, orthographicSizeMin, orthographicSizeMax)
                             : std::clamp(valeur, fovMin, fovMax);
}

bool ExtendedFlycamera2::garde() const {
    const engine::Camera* principale = engine::Camera::main(scene());
    if (!principale) return false;
    auto hit = engine::Physics::raycast(
        scene(), principale->screenPointToRay(scene().input().pointerPosition()));
    if (!hit || !hit->object) return false;
    return hit->object->name() == "collider" || hit->object->tag == "rays";
}

void ExtendedFlycamera2::glisser() {
    const engine::Input& in = scene().input();
    if (in.pointerPressed()) {
        _DragOrigin = in.pointerPosition();
        return;
    }
    if (!in.pointerHeld()) return;
    const engine::Camera* principale = engine::Camera::main(scene());
    const glm::vec2 ecran = principale ? principale->screenSize() : in.screenSize;
    if (ecran.x <= 0 || ecran.y <= 0) return;
    // The offset is taken from the press point, not the last frame, so a pointer held still away
    // from it keeps the camera moving: a tenth of the screen's width at DragSpeed 2 is 0.2 units
    // every frame.
    const glm::vec2 decalage = (in.pointerPosition() - _DragOrigin) / ecran;
    const float k = ReverseDrag ? DragSpeed : -DragSpeed;
    _Move = glm::vec3(decalage.x * k, 0, decalage.y * k);
    // A zero step leaves the camera where the hub's preset put it.
    if (_Move == glm::vec3(0.0f)) return;
    engine::Transform& t = transform();
    if (glissementMonde) {
        _Move.x = std::clamp(_Move.x, kXMin, kXMax);
        _Move.z = std::clamp(_Move.z, kZMin, kZMax);
        t.setPosition(t.position() + _Move);
        return;
    }
    const glm::vec3 avant = t.position();
    const glm::vec3 deplace = avant + t.right() * _Move.x + t.up() * _Move.y + t.forward() * _Move.z;
    const float x = borner(avant.x, deplace.x, kXMin, kXMax);
    const float z = borner(avant.z, deplace.z, kZMin, kZMax);
    // A camera stopped by the bounds on both axes returns here, before its height would be set to
    // kHauteur.
    if (x == avant.x && z == avant.z) return;
    t.setPosition({x, kHauteur, z});
}

void ExtendedFlycamera2::avancer() {
    if (!rouePourLeMonde()) return;
    const float roue = scene().input().wheel();
    engine::Transform& t = transform();
    glm::vec3 p = t.position();
    // Only the wheel's sign counts: at speed 5, a 0.02-second frame moves 0.1 units whatever the
    // wheel's amount.
    const float pas = speed * static_cast<float>(clock().deltaTime()) * (roue > 0 ? 1.0f : -1.0f);
    p.z = borner(p.z, p.z + pas, kZMin, kZMax);
    t.setPosition(p);
}

}  // namespace town
