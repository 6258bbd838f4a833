#pragma once
// TableViewScroll: the scroll area on the list's own object, seen along the
// list's axis only.
#include <glm/glm.hpp>

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "shell/list_view/table_view_orientation.hpp"

namespace shell {

class TableViewScroll {
  public:
    engine::Ref<engine::ScrollRect> scrollRect;
    TableViewLayoutOrientation layoutOrientation = TableViewLayoutOrientation::Vertical;

    // Adds the scroll area to the list's object, moving `content`.
    void AddToObject(engine::Object& list, engine::RectTransform& content);
    // Scrolls along the axis only.
    void SetLayoutOrientation(TableViewLayoutOrientation orientation);

    // The content rectangle's size along the axis, pixels.
    float Size() const;
    // The content's size delta along the axis; writing it leaves the other
    // dimension as it is.
    float SizeDelta() const;
    void SizeDelta(float value);
    // The scroll area's normalized position along the axis (0 to 1).
    void SetNormalizedPosition(float value);

    // nullptr once the scroll area is gone. Valid for this frame.
    engine::Event<glm::vec2>* OnValueChanged() const;
    engine::RectTransform* Content() const;

    engine::MovementType MovementType() const;
    void MovementType(engine::MovementType value);
    float Elasticity() const;
    void Elasticity(float value);
    bool Inertia() const;
    void Inertia(bool value);
    float DecelerationRate() const;
    void DecelerationRate(float value);
    float ScrollSensitivity() const;
    void ScrollSensitivity(float value);

  private:
    int axis() const { return layoutOrientation == TableViewLayoutOrientation::Vertical ? 1 : 0; }
};

}  // namespace shell
