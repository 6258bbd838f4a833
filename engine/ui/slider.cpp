/*
 * Holds a number within a range and lets the pointer set it. A press or drag becomes a fraction of
 * the track, then a value, and both setters store it clamped; setValue alone tells the listeners.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

float Slider::clampValue(float v) const {
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, since each comparison with it is false.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Read through the clamp, so that a range changed after the value was set
// still gives a value inside it.
float Slider::value() const {
    return clampValue(value_);
}

void Slider::setValue(float v) {
    // Taken through the clamp, so what counts as a change is measured against what readers saw,
    // not the raw stored number.
    float before = value();
    value_ = clampValue(v);
    if (value_ != before) onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    return (value() - minValue) / (maxValue - minValue);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

float Slider::handleRadius(float height) {
    return std::clamp(height * 0.5f, 4.0f, 12.0f);
}

void Slider::setFromPointer(glm::vec2 p) {
    RectTransform* rt = rectOf(object());
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0) return;
    // With x 100, width 200 and height 20, edge is 10 and track 180, so a pointer at 200 gives
    // (200 - 100 - 10) / 180 = 0.5.
    const float edge = std::min(handleRadius(r.height), r.width * 0.5f);
    const float track = r.width - 2 * edge;
    if (track <= 0) {
        setNormalizedValue(p.x < r.x + r.width * 0.5f ? 0.0f : 1.0f);
        return;
    }
    setNormalizedValue((p.x - r.x - edge) / track);
}

void Slider::handlePointerDown(const PointerEventData& data) {
    if (isInteractable()) setFromPointer(data.position);
}

void Slider::handleDrag(const PointerEventData& data) {
    if (isInteractable()) setFromPointer(data.position);
}

}  // namespace engine
