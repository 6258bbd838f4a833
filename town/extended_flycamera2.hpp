#pragma once
// ExtendedFlycamera2: flies the town camera within the town's bounds. Once a
// frame, while its object is active: the wheel or a two-finger pinch zooms,
// pointer button 0 drags relative to the press point, the wheel also moves
// the camera along the world's z. A frame whose wheel scrolls a list of the
// interface (EventSystem::wheelTaken) neither zooms nor moves it. It sends
// nothing.
//
// The conquest map's camera (warfare/camera_conpuerant.hpp) is the same
// component with its own settings and two switches: the pinch's sign, and a
// drag along the world's axes whose step is clamped but whose position is not.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/camera.hpp"

namespace town {

class ExtendedFlycamera2 : public engine::Component {
  public:
    float speed = 5.0f;       // world units per second of the wheel's move
    float zoomSpeed = 10.0f;  // field of view (or size) per frame of wheel input
    float fovMin = 4.0f, fovMax = 18.0f;  // degrees
    float orthographicSizeMin = 4.0f, orthographicSizeMax = 18.0f;
    float DragSpeed = 2.0f;  // per viewport unit of pointer offset
    bool ReverseDrag = true;

    // Spreading two fingers zooms out (raises the field of view) when set; in
    // the town it zooms in.
    bool pincementEcarteRecule = false;
    // The drag's step goes along the world's axes, each component clamped to
    // the bounds below, and the position is left unclamped at its height;
    // unset, the step goes along the camera's axes and the position is kept
    // within the bounds at kHauteur.
    bool glissementMonde = false;

    // The town's bounds (inclusive) and the camera's height after a drag.
    static constexpr float kXMin = -83.0f, kXMax = 12.0f;
    static constexpr float kZMin = -43.0f, kZMax = 40.0f;
    static constexpr float kHauteur = 40.6f;

    engine::Ref<engine::Camera> myCamera;
    glm::vec2 _DragOrigin{0.0f};  // screen pixels
    glm::vec3 _Move{0.0f};

    // A clamp that never pushes a coordinate further out: the hub's preset
    // views lie outside the bounds, and a position already outside may only
    // come back toward them (the bounds widen to hold `avant`).
    static float borner(float avant, float apres, float min, float max);

  protected:
    void start() override;
    void update() override;

  private:
    // The frame's wheel turns the camera: there is one, and no list of the
    // interface took it.
    bool rouePourLeMonde() const;
    void zoomer();
    bool garde() const;
    void glisser();
    void avancer();
};

}  // namespace town
