#pragma once
// Layout groups place the active children of their object one after another
// along an axis (top to bottom, or left to right), inside the padding, with
// `spacing` between them, and set each child's size:
//  - along the axis, each child gets its preferred size (LayoutElement, or a
//    nested group's own preferred size; 0 otherwise); space beyond the total
//    goes to children with a flexible size, in proportion, where a
//    force-expand flag gives every child a flexible size of at least 1;
//    when less space than preferred is left, sizes shrink towards their
//    minimums; a block that does not fill the group is placed by
//    `childAlignment`;
//  - across the axis, a child fills the inner width (or height) when it is
//    flexible or force-expanded, else it takes its preferred size, placed by
//    `childAlignment`.
// A child with an ignoring LayoutElement, or inactive, is skipped. Children
// are anchored to the group's top-left corner. The placement happens in the
// deferred layout pass (LayoutSystem); setters mark the group for it.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/text.hpp"

namespace engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

class HorizontalOrVerticalLayoutGroup : public Component {
  public:
    float spacing() const { return spacing_; }
    const RectOffset& padding() const { return padding_; }
    TextAnchor childAlignment() const { return childAlignment_; }
    bool childForceExpandWidth() const { return forceExpandWidth_; }
    bool childForceExpandHeight() const { return forceExpandHeight_; }
    bool isVertical() const { return vertical_; }

    void setSpacing(float v);
    void setPadding(const RectOffset& v);
    void setChildAlignment(TextAnchor v);
    void setChildForceExpandWidth(bool v);
    void setChildForceExpandHeight(bool v);

    // Sizes of the group's content (padding included) along an axis
    // (0 = width, 1 = height), from its children's sizes as of the last
    // layout pass.
    float minSize(int axis) const;
    float preferredSize(int axis) const;
    float flexibleSize(int axis) const;

    // Places the children now (the layout pass calls it, parents first).
    void setLayout() { place(nullptr); }

    struct Totals {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        bool operator==(const Totals&) const = default;
    };
    // The sizes along an axis, computed once and kept until the group is
    // marked for the layout pass (valid until then).
    const Totals& totals(int axis) const;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void onEnable() override;
    void onDisable() override;
    void onChildrenChanged() override;

  private:
    friend class LayoutSystem;
    void changed();
    Totals computeTotals(int axis) const;
    // Brings the kept sizes up to date; true when they differ from those the
    // last pass saw.
    bool refreshSizes();
    // Places the children; adds to `resized` those whose size changed.
    void place(std::vector<const Object*>* resized);

    mutable Totals sizes_[2];
    mutable bool sizesValid_ = false;
    Totals seen_[2];
    bool seenOnce_ = false;
    // Kept by the layout system: marked for the next pass, and in which lists.
    bool dirty_ = false;
    bool queued_ = false;
    bool resizeQueued_ = false;
    glm::vec2 laidOutSize_{-1.0f};
    bool vertical_;
    float spacing_ = 0;
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool forceExpandWidth_ = true;
    bool forceExpandHeight_ = true;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// The min, preferred and flexible sizes of one object as its layout group
// sees them, along an axis (0 = width, 1 = height).
struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};
LayoutSizes layoutSizesOf(const Object& child, int axis);

}  // namespace engine
