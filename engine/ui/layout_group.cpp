/*
 * Measures and places the children of a layout group in two separate steps. Measuring runs
 * upwards: totals() keeps what computeTotals() adds up from layoutSizesOf() for each child, which
 * in turn asks a nested group for its own totals. Placing runs downwards: place() reads the
 * group's finished rectangle, shares it out among the children and writes their placements, so a
 * parent has to be placed before a nested group. Both steps use the same child filter and the same
 * force-expand rule, and must keep doing so for the sums to agree.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_system.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void HorizontalOrVerticalLayoutGroup::changed() {
    // The setters come here only after a value really differs, so repeating a setting marks
    // nothing.
    LayoutSystem::groupChanged(*this);
}

void HorizontalOrVerticalLayoutGroup::setSpacing(float v) {
    if (spacing_ == v) return;
    spacing_ = v;
    changed();
}

void HorizontalOrVerticalLayoutGroup::setPadding(const RectOffset& v) {
    if (padding_ == v) return;
    padding_ = v;
    changed();
}

void HorizontalOrVerticalLayoutGroup::setChildAlignment(TextAnchor v) {
    if (childAlignment_ == v) return;
    childAlignment_ = v;
    changed();
}

void HorizontalOrVerticalLayoutGroup::setChildForceExpandWidth(bool v) {
    if (forceExpandWidth_ == v) return;
    forceExpandWidth_ = v;
    changed();
}

void HorizontalOrVerticalLayoutGroup::setChildForceExpandHeight(bool v) {
    if (forceExpandHeight_ == v) return;
    forceExpandHeight_ = v;
    changed();
}

// A group shown or hidden changes the sizes its object asks of the group
// above it.
void HorizontalOrVerticalLayoutGroup::onEnable() {
    if (auto* ls = scene().system<LayoutSystem>()) ls->add(*this);
    changed();
    LayoutSystem::childChanged(object());
}

void HorizontalOrVerticalLayoutGroup::onDisable() {
    if (auto* ls = scene().system<LayoutSystem>()) ls->remove(*this);
    // The group has just been removed from the system, so only the layout above it is told.
    LayoutSystem::childChanged(object());
}

void HorizontalOrVerticalLayoutGroup::onChildrenChanged() {
    changed();
}

namespace {

bool takesPart(const Object& child) {
    // Callers rely on the rectangle check: place() uses rectOf() of each child without testing it
    // again.
    if (!child.activeSelf() || child.destroyPending() || !rectOf(child)) return false;
    bool ignored = false;
    child.forEachComponent<LayoutElement>([&](LayoutElement& e) {
        if (e.isActiveAndEnabled() && e.ignoreLayout()) ignored = true;
    });
    return !ignored;
}

std::vector<Object*> laidOutChildren(const Object& o) {
    std::vector<Object*> out;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (Object* ch = o.child(i); takesPart(*ch)) out.push_back(ch);
    return out;
}

// Where a block that does not fill the space goes: 0 at the start (left, or
// top), 0.5 in the middle, 1 at the end.
float alignmentFraction(TextAnchor a, int axis) {
    // Relies on TextAnchor being numbered row by row, three columns to a row: the value 5 is
    // column 2, row 1, which gives 1.0 across and 0.5 down.
    int column = static_cast<int>(a) % 3;
    int row = static_cast<int>(a) / 3;
    return (axis == 0 ? column : row) * 0.5f;
}

}  // namespace

// Starts from zeros, takes the totals of the first enabled group on the child, then lets enabled
// LayoutElements override them. Each size is overridden separately, so an element that sets only a
// preferred width leaves the group's minimum and flexible width in force.
LayoutSizes layoutSizesOf(const Object& child, int axis) {
    LayoutSizes s;
    bool grouped = false;
    child.forEachComponent<HorizontalOrVerticalLayoutGroup>(
        [&](HorizontalOrVerticalLayoutGroup& g) {
            if (grouped || !g.isActiveAndEnabled()) return;
            grouped = true;
            const auto& t = g.totals(axis);
            s.min = t.min;
            s.preferred = t.preferred;
            s.flexible = t.flexible;
        });
    child.forEachComponent<LayoutElement>([&](LayoutElement& e) {
        if (!e.isActiveAndEnabled()) return;
        float min = axis == 0 ? e.minWidth() : e.minHeight();
        float pref = axis == 0 ? e.preferredWidth() : e.preferredHeight();
        float flex = axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
        if (min >= 0) s.min = min;
        if (pref >= 0) s.preferred = pref;
        if (flex >= 0) s.flexible = flex;
    });
    // Keeps preferred at or above the minimum, which the shrinking in place() needs: a minimum of
    // 80 with a preferred size of 50 becomes 80 for both.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

const HorizontalOrVerticalLayoutGroup::Totals& HorizontalOrVerticalLayoutGroup::totals(
    int axis) const {
    // One flag covers both axes, so they are always computed together.
    if (!sizesValid_) {
        sizes_[0] = computeTotals(0);
        sizes_[1] = computeTotals(1);
        sizesValid_ = true;
    }
    return sizes_[axis == 0 ? 0 : 1];
}

bool HorizontalOrVerticalLayoutGroup::refreshSizes() {
    // Called for its side effect: it fills the sizes of both axes if they are out of date.
    totals(0);
    // The first call reports a change even when the sizes are all zero, as nothing was seen
    // before.
    bool changed = !seenOnce_ || sizes_[0] != seen_[0] || sizes_[1] != seen_[1];
    seen_[0] = sizes_[0];
    seen_[1] = sizes_[1];
    seenOnce_ = true;
    return changed;
}

// The group's own sizes: along its axis the children end to end with the
// spacing between them; across it the largest child; padding around both.
HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::computeTotals(
    int axis) const {
    // For example, children preferring 20, 30 and 50 with a spacing of 5 and a padding of 4 at
    // each end prefer 100 + 10 + 8 = 118 along the axis. Across it the same sizes give 50 + 8 =
    // 58.
    const HorizontalOrVerticalLayoutGroup& g = *this;
    bool along = (axis == 1) == g.isVertical();
    bool expand = axis == 0 ? g.childForceExpandWidth() : g.childForceExpandHeight();
    float pad = static_cast<float>(axis == 0 ? g.padding().horizontal() : g.padding().vertical());
    Totals t;
    std::vector<Object*> children = laidOutChildren(g.object());
    for (Object* ch : children) {
        LayoutSizes s = layoutSizesOf(*ch, axis);
        float flex = expand ? std::max(s.flexible, 1.0f) : s.flexible;
        if (along) {
            t.min += s.min;
            t.preferred += s.preferred;
            t.flexible += flex;
        } else {
            t.min = std::max(t.min, s.min);
            t.preferred = std::max(t.preferred, s.preferred);
            t.flexible = std::max(t.flexible, flex);
        }
    }
    if (along && children.size() > 1) {
        float gaps = g.spacing() * static_cast<float>(children.size() - 1);
        t.min += gaps;
        t.preferred += gaps;
    }
    // Padding is added even when no child takes part; flexible is a share and not a length, so it
    // gets none.
    t.min += pad;
    t.preferred += pad;
    return t;
}

float HorizontalOrVerticalLayoutGroup::minSize(int axis) const {
    return totals(axis).min;
}
float HorizontalOrVerticalLayoutGroup::preferredSize(int axis) const {
    return totals(axis).preferred;
}
float HorizontalOrVerticalLayoutGroup::flexibleSize(int axis) const {
    return totals(axis).flexible;
}

void HorizontalOrVerticalLayoutGroup::place(std::vector<const Object*>* resized) {
    RectTransform* own = rectOf(object());
    if (!own) return;
    std::vector<Object*> children = laidOutChildren(object());
    if (children.empty()) return;
    const glm::vec2 size = own->rect().size();
    const size_t n = children.size();
    // Per child: distance from the group's left (x) and top (y) edge, and size.
    std::vector<glm::vec2> pos(n), extent(n);

    for (int axis = 0; axis < 2; ++axis) {
        const bool along = (axis == 1) == vertical_;
        const bool expand = axis == 0 ? forceExpandWidth_ : forceExpandHeight_;
        const float padStart = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
        const float padTotal =
            static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
        const float inner = size[axis] - padTotal;
        const float align = alignmentFraction(childAlignment_, axis);

        std::vector<LayoutSizes> s(n);
        // Raises flexible sizes just as computeTotals() does.
        for (size_t i = 0; i < n; ++i) {
            s[i] = layoutSizesOf(*children[i], axis);
            if (expand) s[i].flexible = std::max(s[i].flexible, 1.0f);
        }

        if (!along) {
            for (size_t i = 0; i < n; ++i) {
                // A flexible child fills the inner size; another takes its preferred size, cut to
                // the inner size. Neither goes below its minimum, so a child can stick out.
                float v = s[i].flexible > 0 ? std::max(inner, s[i].min)
                                            : std::max(s[i].min, std::min(inner, s[i].preferred));
                extent[i][axis] = v;
                // The difference is negative for a child that sticks out: with an inner size of
                // 100, a child of 140 and centre alignment it starts 20 before the padding edge
                // and overhangs both sides equally.
                pos[i][axis] = padStart + (inner - v) * align;
            }
            continue;
        }

        float sumMin = 0, sumPref = 0, sumFlex = 0;
        for (const auto& x : s) {
            sumMin += x.min;
            sumPref += x.preferred;
            sumFlex += x.flexible;
        }
        const float room = inner - spacing_ * static_cast<float>(n - 1);
        float used = 0;
        for (size_t i = 0; i < n; ++i) {
            float v;
            if (room >= sumPref) {
                // With a room of 200, preferred sizes 50 and 70 and flexible sizes 1 and 3, the
                // spare 80 splits into 20 and 60, giving 70 and 130.
                v = s[i].preferred +
                    (sumFlex > 0 ? (room - sumPref) * s[i].flexible / sumFlex : 0.0f);
            } else if (room > sumMin && sumPref > sumMin) {
                // Each child gives up the same fraction of its own slack. Minimums 20 and 40,
                // preferred sizes 50 and 70 and a room of 90 give t = 30 / 60 = 0.5, so the
                // children get 35 and 55.
                float t = (room - sumMin) / (sumPref - sumMin);
                v = s[i].min + (s[i].preferred - s[i].min) * t;
            } else {
                // Not even the minimums leave room to spare, so the children keep them and may run
                // past the end of the group.
                v = s[i].min;
            }
            extent[i][axis] = v;
            used += v;
        }
        used += spacing_ * static_cast<float>(n - 1);
        // Leftover space is clamped at zero, so an overfull block starts at the padding and
        // overflows only at its end, unlike a child across the axis.
        float cursor = padStart + std::max(0.0f, inner - used) * align;
        for (size_t i = 0; i < n; ++i) {
            pos[i][axis] = cursor;
            cursor += extent[i][axis] + spacing_;
        }
    }

    // Anchored to the group's top-left corner: x grows rightwards, the
    // distance from the top downwards.
    for (size_t i = 0; i < n; ++i) {
        RectTransform* rt = rectOf(*children[i]);
        glm::vec2 pv = rt->pivot();
        // The anchored position is that of the pivot, not of a corner. The y pivot counts from the
        // bottom, hence 1 - pv.y: a child 40 high, 10 below the top, with a pivot y of 0.25 gets
        // -(10 + 30) = -40.
        glm::vec2 anchored(pos[i].x + extent[i].x * pv.x,
                           -(pos[i].y + extent[i].y * (1.0f - pv.y)));
        // A child anchored elsewhere is reported as resized even if its size comes out the same,
        // because its old size delta cannot be compared with the new size.
        const glm::vec2 corner(0.0f, 1.0f);
        // Anchored at a point, a child's size is its size delta.
        if (resized && (rt->anchorMin() != corner || rt->anchorMax() != corner ||
                        rt->sizeDelta() != extent[i]))
            resized->push_back(children[i]);
        rt->setDrivenPlacement(corner, corner, anchored, extent[i]);
    }
}

}  // namespace engine
