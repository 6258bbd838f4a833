#pragma once
// CameraConpuerant: the conquest map's camera, the town camera's component
// (town/extended_flycamera2.hpp) with the map's settings: a faster wheel move,
// a slower zoom within [2, 20], a pinch that zooms out as the fingers spread,
// and a drag along the world's axes that can take the camera anywhere.
#include "town/extended_flycamera2.hpp"

namespace warfare {

class CameraConpuerant : public town::ExtendedFlycamera2 {
  public:
    CameraConpuerant() {
        speed = 15.0f;
        zoomSpeed = 2.0f;
        fovMin = 2.0f;
        fovMax = 20.0f;
        orthographicSizeMin = 4.0f;
        orthographicSizeMax = 20.0f;
        DragSpeed = 2.0f;
        ReverseDrag = true;
        pincementEcarteRecule = true;
        glissementMonde = true;
    }
};

}  // namespace warfare
