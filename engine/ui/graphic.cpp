/*
 * Finds a graphic's rectangle through the object it sits on.
 */
#include "engine/ui/graphic.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return rectOf(object());
}

}  // namespace engine
