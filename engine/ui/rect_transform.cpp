#include "engine/ui/rect_transform.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_system.hpp"

namespace engine {

RectTransform* rectOf(const Object& object) {
    return object.getComponent<RectTransform>();
}

namespace {
// Starts at 1: a stamp of 0 is a rectangle never computed.
uint64_t rectChanges = 1;

void layoutChanged(const Object& o, bool resized) {
    // The group above places this object: it places it again over the change.
    LayoutSystem::childChanged(o);
    if (resized) LayoutSystem::resizedBelow(o);
}
}  // namespace

RectStamp RectTransform::stamp(const Scene& scene) {
    const CanvasScaling* scaling = scene.system<CanvasScaling>();
    return RectStamp{rectChanges, scene.hierarchyVersion(), scene.input().screenSize,
                     scaling ? scaling->referenceSize : glm::vec2(0.0f)};
}

void RectTransform::rectsChanged() {
    ++rectChanges;
}

void RectTransform::changed(bool resized) {
    ++rectChanges;
    // Out of the active tree no group places it and none below it runs (a
    // prefab built in the staging area, a hidden screen): its activation
    // marks what it must.
    if (!object().activeInHierarchy()) return;
    layoutChanged(object(), resized);
}

void RectTransform::onEnable() {
    changed(true);
}
void RectTransform::onDisable() {
    // Its object has just left the active tree: the group above lays out
    // without it. When that group's object leaves too (a screen hidden or
    // destroyed whole), the group goes with it and marks itself when shown
    // again.
    ++rectChanges;
    const Object* parent = object().parent();
    if (parent && !parent->activeInHierarchy()) return;
    layoutChanged(object(), true);
}
void RectTransform::onParentChanged() {
    ++rectChanges;
    LayoutSystem::resizedBelow(object());
}

void RectTransform::setAnchorMin(glm::vec2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    changed(true);
}

void RectTransform::setAnchorMax(glm::vec2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    changed(true);
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    changed(true);
}

void RectTransform::setPivot(glm::vec2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    changed(false);
}

void RectTransform::setAnchoredPosition(glm::vec2 v) {
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    changed(false);
}

void RectTransform::setSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    changed(true);
}

// Moving one corner keeps the other in place: the size changes by the move
// and the pivot point follows by its share of it.
void RectTransform::setOffsetMin(glm::vec2 v) {
    glm::vec2 move = v - offsetMin();
    if (move == glm::vec2(0.0f)) return;
    sizeDelta_ -= move;
    anchoredPosition_ += move * (glm::vec2(1.0f) - pivot_);
    changed(true);
}

void RectTransform::setOffsetMax(glm::vec2 v) {
    glm::vec2 move = v - offsetMax();
    if (move == glm::vec2(0.0f)) return;
    sizeDelta_ += move;
    anchoredPosition_ += move * pivot_;
    changed(true);
}

void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    float span = parentRect().size()[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    glm::vec2 d = sizeDelta_;
    d[axis] = size - span;
    setSizeDelta(d);
}

void RectTransform::stretchToParent() {
    setAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    setAnchoredPosition(glm::vec2(0.0f));
    setSizeDelta(glm::vec2(0.0f));
}

void RectTransform::setDrivenPlacement(glm::vec2 anchorMin, glm::vec2 anchorMax,
                                       glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_ &&
        anchoredPosition == anchoredPosition_ && sizeDelta == sizeDelta_)
        return;
    ++rectChanges;
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
}

namespace {
RectTransform* parentRectTransform(const Object& o) {
    for (Object* p = o.parent(); p; p = p->parent())
        if (auto* r = rectOf(*p)) return r;
    return nullptr;
}
}  // namespace

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (Object* o = &object(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::parentRect() const {
    // The root canvas defines the space; everything below it is placed by anchors.
    if (auto* c = object().getComponent<Canvas>(); c && c->isRootCanvas()) {
        if (c->renderMode == RenderMode::WorldSpace) return Rect{0, 0, 0, 0};
        glm::vec2 size = c->canvasSize();
        return Rect{0, 0, size.x, size.y};
    }
    if (RectTransform* p = parentRectTransform(object())) return p->rect();
    glm::vec2 screen = scene().input().screenSize;
    return Rect{0, 0, screen.x, screen.y};
}

Rect RectTransform::rect() const {
    const RectStamp now = stamp(scene());
    if (now == cachedStamp_) return cached_;
    cached_ = computeRect();
    cachedStamp_ = now;
    return cached_;
}

Rect RectTransform::computeRect() const {
    if (auto* c = object().getComponent<Canvas>(); c && c->isRootCanvas()) {
        if (c->renderMode == RenderMode::WorldSpace)
            return Rect{-sizeDelta_.x * pivot_.x, -sizeDelta_.y * pivot_.y, sizeDelta_.x,
                        sizeDelta_.y};
        glm::vec2 size = c->canvasSize();
        return Rect{0, 0, size.x, size.y};
    }
    Rect parent = parentRect();
    glm::vec2 lo = parent.min() + parent.size() * anchorMin_;
    glm::vec2 hi = parent.min() + parent.size() * anchorMax_;
    glm::vec2 size = (hi - lo) + sizeDelta_;
    glm::vec2 pivotPoint = lo + (hi - lo) * pivot_ + anchoredPosition_;
    glm::vec2 min = pivotPoint - size * pivot_;
    return Rect{min.x, min.y, size.x, size.y};
}

}  // namespace engine
