#pragma once
// RectTransform: the rectangle of a UI object, placed in its parent's
// rectangle by anchors (fractions of the parent), a pivot (a fraction of its
// own size), an anchored position (pivot offset from the anchor point) and a
// size delta (size beyond the anchors' span).
//
// Coordinates are canvas pixels with the origin at the bottom-left corner and
// y upwards, like the Input's pointer. A screen-space canvas covers the screen
// with its origin at the screen's, a canvas pixel being a screen pixel unless
// the scene scales its canvases (see Canvas); a world-space canvas has its own size and
// is centred on its pivot (see Canvas). Objects without a RectTransform
// between two UI objects are passed through; a RectTransform with no canvas
// above it is placed in the screen rectangle.
//
// The rectangle is computed on demand from the current values, so it is always
// up to date, and kept until a rectangle, the hierarchy or the screen size
// changes; what the deferred layout pass (LayoutSystem) decides is only what
// layout groups write into their children. Every setter returns early when
// the value does not change; otherwise it marks for the layout pass the group
// that places this object and, when the size may change, the groups at and
// below it.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

struct Rect {
    float x = 0;  // left
    float y = 0;  // bottom
    float width = 0;
    float height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so that a point on the border of two touching rectangles
    // belongs to both (the later one wins by draw order).
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    bool operator==(const Rect&) const = default;
};

class Canvas;
class Scene;

// Changes whenever any rectangle may have changed: a value of a RectTransform,
// a move in the hierarchy, the screen size or the canvases' reference size.
// Equal stamps mean equal rectangles.
struct RectStamp {
    uint64_t rects = 0;
    uint64_t hierarchy = 0;
    glm::vec2 screen{0.0f};
    glm::vec2 reference{0.0f};
    bool operator==(const RectStamp&) const = default;
};

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    // Lower-left and upper-right corners relative to their anchors.
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    glm::vec2 offsetMax() const {
        return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
    }

    void setAnchorMin(glm::vec2 v);
    void setAnchorMax(glm::vec2 v);
    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setPivot(glm::vec2 v);
    void setAnchoredPosition(glm::vec2 v);
    void setSizeDelta(glm::vec2 v);
    void setOffsetMin(glm::vec2 v);
    void setOffsetMax(glm::vec2 v);
    // Sets the size along one axis (0 = x, 1 = y) whatever the anchors' span.
    void setSizeWithCurrentAnchors(int axis, float size);
    // Anchors at both corners of the parent, offsets 0: fills the parent.
    void stretchToParent();

    // The rectangle in canvas pixels (see the header comment).
    Rect rect() const;
    // The rectangle of the parent UI object, or of the canvas or screen.
    Rect parentRect() const;
    // The root canvas this rectangle lies on; nullptr when there is none.
    Canvas* rootCanvas() const;

    // For the layout pass: writes without marking the layout dirty again.
    void setDrivenPlacement(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 anchoredPosition,
                            glm::vec2 sizeDelta);

    static RectStamp stamp(const Scene& scene);
    // Every kept rectangle is computed again when next asked for.
    static void rectsChanged();

  protected:
    void onEnable() override;
    void onDisable() override;
    void onParentChanged() override;

  private:
    // `resized`: the change may alter this rectangle's size, not only its place.
    void changed(bool resized);
    Rect computeRect() const;

    mutable Rect cached_;
    mutable RectStamp cachedStamp_;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
};

// The RectTransform of an object; nullptr when it has none.
RectTransform* rectOf(const Object& object);

}  // namespace engine
