#pragma once
// Slider: a value between minValue and maxValue, whole numbers only when
// asked. The player drags it along its track, left (min) to right (max): the
// rectangle less one handle radius at each end, where the handle's centre
// stops, so that the handle drawn at an end gives that end's value.
#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const;
    // Clamped to [minValue, maxValue] and rounded when wholeNumbers; runs
    // onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    // The handle's radius, in canvas pixels, for a slider `height` high.
    static float handleRadius(float height);

    void handlePointerDown(const PointerEventData& data) override;
    void handleDrag(const PointerEventData& data) override;

  private:
    float clampValue(float v) const;
    void setFromPointer(glm::vec2 screenPoint);
    float value_ = 0.0f;
};

}  // namespace engine
