// Sections: hit test (the root canvases in drawing order, what lies under a
// point); selection; frame (the pointer's press, drag and release, the keys,
// cancel); keyboard navigation.
#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_system.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

EventSystem* EventSystem::of(const Scene& scene) {
    return scene.system<EventSystem>();
}

// ---- hit test ----

namespace {

// Where a root canvas is drawn among the others (see Canvas): world-space
// canvases first, those drawn over the world after the others, then those a
// camera draws, then the overlays; within a kind by sorting order, then
// world-space ones from the farthest from the camera to the nearest. Larger
// is drawn later, over the rest.
struct CanvasOrder {
    int kind;
    int sortingOrder;
    float nearness;
};

CanvasOrder canvasOrder(const Canvas& canvas) {
    if (canvas.renderMode == RenderMode::WorldSpace) {
        const Camera* cam = canvas.eventCamera();
        const float distance =
            cam ? glm::distance(canvas.transform().position(), cam->transform().position()) : 0.0f;
        return {canvas.overWorld ? 1 : 0, canvas.sortingOrder, -distance};
    }
    const bool overlay = canvas.renderMode == RenderMode::ScreenSpaceOverlay || !canvas.worldCamera;
    return {overlay ? 3 : 2, canvas.sortingOrder, 0.0f};
}

// The drawing order of an element: its canvas's, then its place in the
// hierarchy (`counter`, counted in hierarchy order).
using DrawOrder = std::tuple<int, int, float, int>;
DrawOrder drawOrder(const CanvasOrder& c, int counter) {
    return {c.kind, c.sortingOrder, c.nearness, counter};
}

struct Hit {
    Object* object;
    Graphic* graphic;  // nullptr for a scroll area's viewport
    DrawOrder order;   // larger over smaller
};

// The point in a root canvas's own coordinates; nothing when the point does
// not fall on it (a world-space canvas seen edge-on, or behind the camera).
std::optional<glm::vec2> pointOnCanvas(const Canvas& canvas, glm::vec2 screenPoint) {
    if (canvas.renderMode != RenderMode::WorldSpace) return canvas.screenToCanvas(screenPoint);
    Camera* cam = canvas.eventCamera();
    if (!cam || !cam->isActiveAndEnabled()) return std::nullopt;
    Ray ray = cam->screenPointToRay(screenPoint);
    const Transform& t = canvas.transform();
    glm::vec3 normal = t.rotation() * glm::vec3(0, 0, 1);
    float denom = glm::dot(normal, ray.direction);
    if (std::abs(denom) < 1e-6f) return std::nullopt;
    float dist = glm::dot(t.position() - ray.origin, normal) / denom;
    if (dist < 0) return std::nullopt;
    glm::vec3 local = t.inverseTransformPoint(ray.at(dist));
    return glm::vec2(local.x, local.y);
}

void collect(Object& o, const Canvas* canvas, const CanvasOrder& order, glm::vec2 screenPoint,
             glm::vec2 point, int& counter, std::vector<Hit>& out) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    CanvasOrder here = order;
    if (!canvas) {
        if (Canvas* c = o.getComponent<Canvas>()) {
            if (!c->isShown()) return;
            std::optional<glm::vec2> p = pointOnCanvas(*c, screenPoint);
            if (!p) return;
            canvas = c;
            point = *p;
            here = canvasOrder(*c);
        }
    } else if (Canvas* c = o.getComponent<Canvas>()) {
        if (!c->isActiveAndEnabled()) return;
        if (c->sortsOnItsOwn()) here.sortingOrder = c->sortingOrder;
    }
    if (canvas) {
        RectTransform* rt = rectOf(o);
        if (Mask* m = o.getComponent<Mask>();
            m && m->isActiveAndEnabled() && rt && !rt->rect().contains(point))
            return;
        if (rt) {
            // A scroll area catches the pointer all over its viewport, under its
            // rows: a drag or the wheel in a gap between rows, or in a margin,
            // scrolls the list.
            if (ScrollRect* s = o.getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) {
                ++counter;
                if (s->viewRect().contains(point))
                    out.push_back({&o, nullptr, drawOrder(here, counter)});
            }
            bool inside = rt->rect().contains(point);
            for (Graphic* g : o.getComponents<Graphic>()) {
                if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
                ++counter;
                if (!inside) continue;
                out.push_back({&o, g, drawOrder(here, counter)});
            }
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i)
        collect(*o.child(i), canvas, here, screenPoint, point, counter, out);
}

// The drawing order of every shown object on a shown canvas, and the live
// cancel handlers among them, in hierarchy order.
void orderTree(Object& o, const Canvas* canvas, const CanvasOrder& order, int& counter,
               std::unordered_map<const Object*, DrawOrder>& orders,
               std::vector<Component*>& cancels) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    CanvasOrder here = order;
    if (Canvas* c = o.getComponent<Canvas>()) {
        if (!canvas) {
            if (!c->isShown()) return;
            canvas = c;
            here = canvasOrder(*c);
        } else if (!c->isActiveAndEnabled()) {
            return;
        } else if (c->sortsOnItsOwn()) {
            here.sortingOrder = c->sortingOrder;
        }
    }
    if (canvas) {
        orders[&o] = drawOrder(here, ++counter);
        o.forEachComponent<ICancelHandler>([&](ICancelHandler& h) {
            auto& c = dynamic_cast<Component&>(h);
            if (c.isActiveAndEnabled()) cancels.push_back(&c);
        });
    }
    for (size_t i = 0; i < o.childCount(); ++i)
        orderTree(*o.child(i), canvas, here, counter, orders, cancels);
}

}  // namespace

namespace {
// Every hit at the point, topmost first.
std::vector<Hit> hitsAt(Scene& scene, glm::vec2 screenPoint) {
    LayoutSystem::layoutNow(scene);
    std::vector<Hit> hits;
    int counter = 0;
    Object& root = scene.root();
    for (size_t i = 0; i < root.childCount(); ++i)
        collect(*root.child(i), nullptr, CanvasOrder{}, screenPoint, screenPoint, counter, hits);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.order > b.order; });
    return hits;
}
}  // namespace

std::vector<Graphic*> EventSystem::raycastAll(Scene& scene, glm::vec2 screenPoint) {
    std::vector<Graphic*> out;
    for (const Hit& h : hitsAt(scene, screenPoint))
        if (h.graphic) out.push_back(h.graphic);
    return out;
}

Graphic* EventSystem::raycast(Scene& scene, glm::vec2 screenPoint) {
    std::vector<Graphic*> all = raycastAll(scene, screenPoint);
    return all.empty() ? nullptr : all.front();
}

Object* EventSystem::hitObject(Scene& scene, glm::vec2 screenPoint) {
    std::vector<Hit> hits = hitsAt(scene, screenPoint);
    return hits.empty() ? nullptr : hits.front().object;
}

EventSystem::Aim EventSystem::aimAt(Scene& scene, Object& element) {
    if (!element.activeInHierarchy() || element.destroyPending())
        return {{}, element.path() + " is hidden"};
    RectTransform* rt = rectOf(element);
    Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (!canvas || canvas->renderMode == RenderMode::WorldSpace)
        return {{}, element.path() + " is not on a screen-space canvas"};
    if (!canvas->isShown()) return {{}, element.path() + " is on a canvas that is not shown"};
    LayoutSystem::layoutNow(scene);
    const Rect r = rt->rect();
    const glm::vec2 size = canvas->canvasToScreen(r.size());
    if (size.x < 1 || size.y < 1)
        return {{},
                element.path() + " is " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                    " pixels: too small to be hit"};
    const glm::vec2 p = canvas->canvasToScreen(r.center());
    const glm::vec2 screen = scene.input().screenSize;
    if (p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y)
        return {{}, element.path() + " has its centre outside the window"};
    Object* over = hitObject(scene, p);
    if (over != &element && !(over && over->isChildOf(element)))
        return {{},
                "a tap on " + element.path() + " lands on " +
                    (over ? over->path() : std::string("nothing"))};
    return {p, {}};
}

bool EventSystem::isPointerOverUI(Scene& scene) {
    return hitObject(scene, scene.input().pointerPosition()) != nullptr;
}

// ---- selection ----

void EventSystem::setSelected(Object* object) {
    Object* previous = selected_.get();
    if (previous == object) return;
    selected_ = object;
    if (previous)
        for (IDeselectHandler* h : previous->getComponents<IDeselectHandler>())
            if (dynamic_cast<Component*>(h)->isActiveAndEnabled()) h->handleDeselect();
    // A deselect handler may have selected something else meanwhile.
    if (selected_.get() != object || !object) return;
    for (ISelectHandler* h : object->getComponents<ISelectHandler>())
        if (dynamic_cast<Component*>(h)->isActiveAndEnabled()) h->handleSelect();
}

// ---- frame ----

namespace {
// Every live handler of type T on the object (the object may go meanwhile).
template <class T, class F>
void deliver(const Ref<Object>& target, F&& call) {
    Object* o = target.get();
    if (!o) return;
    std::vector<Ref<Component>> live;
    for (T* h : o->getComponents<T>()) live.emplace_back(dynamic_cast<Component*>(h));
    for (auto& ref : live) {
        Component* c = ref.get();
        if (c && c->isActiveAndEnabled()) call(*dynamic_cast<T*>(c));
    }
}
}  // namespace

void EventSystem::beginFrame(Scene& scene) {
    wheelTaken_ = false;
    // A hidden element keeps no keyboard focus.
    if (Object* s = selected_.get(); s && !s->activeInHierarchy()) selected_.reset();
    pointer(scene);
    keys(scene);
}

void EventSystem::pointer(Scene& scene) {
    const Input& in = scene.input();
    data_.position = in.pointerPosition();
    data_.delta = in.pointerDelta();
    data_.scrollDelta = 0;

    // A release and a new press in one frame: the release came first.
    if (pointerDown_ && in.pointerPressed()) release(scene);
    if (in.pointerPressed()) {
        Object* over = hitObject(scene, data_.position);
        pointerDown_ = true;
        data_.pressPosition = data_.position;
        data_.dragging = false;
        data_.pointerDrag = nullptr;

        Object* selectTarget = handlerObjectAbove<ISelectHandler>(over);
        if (selectTarget != selected_.get()) setSelected(nullptr);
        if (selectTarget) {
            Selectable* s = selectTarget->getComponent<Selectable>();
            if (!s || s->isInteractable()) setSelected(selectTarget);
        }

        Object* down = handlerObjectAbove<IPointerDownHandler>(over);
        pressedClick_ = handlerObjectAbove<IPointerClickHandler>(over);
        pressed_ = down ? down : pressedClick_.get();
        data_.pointerPress = pressed_;
        dragCandidate_ = handlerObjectAbove<IDragHandler>(over);
        eligibleForClick_ = true;
        if (down)
            deliver<IPointerDownHandler>(
                pressed_, [&](IPointerDownHandler& h) { h.handlePointerDown(data_); });
    } else if (pointerDown_ && in.pointerHeld()) {
        if (!data_.dragging && dragCandidate_ &&
            glm::length(data_.position - data_.pressPosition) >= kDragThreshold) {
            data_.dragging = true;
            data_.pointerDrag = dragCandidate_;
            deliver<IBeginDragHandler>(dragCandidate_,
                                       [&](IBeginDragHandler& h) { h.handleBeginDrag(data_); });
            if (pressed_.get() != dragCandidate_.get()) {
                // The press turned into a drag of something else: no click.
                deliver<IPointerUpHandler>(pressed_,
                                           [&](IPointerUpHandler& h) { h.handlePointerUp(data_); });
                eligibleForClick_ = false;
                pressed_.reset();
                pressedClick_.reset();
                data_.pointerPress = nullptr;
            }
        }
        if (data_.dragging && data_.delta != glm::vec2(0.0f))
            deliver<IDragHandler>(data_.pointerDrag, [&](IDragHandler& h) { h.handleDrag(data_); });
    }
    if (pointerDown_ && in.pointerReleased() && !in.pointerPressed()) release(scene);

    if (in.wheel() != 0) {
        Object* target = handlerObjectAbove<IScrollHandler>(hitObject(scene, data_.position));
        if (target) {
            wheelTaken_ = true;
            PointerEventData wheel = data_;
            wheel.scrollDelta = in.wheel();
            deliver<IScrollHandler>(Ref<Object>(target),
                                    [&](IScrollHandler& h) { h.handleScroll(wheel); });
        }
    }
}

void EventSystem::release(Scene& scene) {
    pointerDown_ = false;
    deliver<IPointerUpHandler>(pressed_, [&](IPointerUpHandler& h) { h.handlePointerUp(data_); });
    if (eligibleForClick_ && pressedClick_) {
        Object* clickNow =
            handlerObjectAbove<IPointerClickHandler>(hitObject(scene, data_.position));
        if (clickNow == pressedClick_.get())
            deliver<IPointerClickHandler>(
                pressedClick_, [&](IPointerClickHandler& h) { h.handlePointerClick(data_); });
    }
    if (data_.dragging)
        deliver<IEndDragHandler>(data_.pointerDrag,
                                 [&](IEndDragHandler& h) { h.handleEndDrag(data_); });
    data_.dragging = false;
    data_.pointerDrag = nullptr;
    data_.pointerPress = nullptr;
    pressed_.reset();
    pressedClick_.reset();
    dragCandidate_.reset();
    eligibleForClick_ = false;
}

bool EventSystem::isCovered(Scene& scene, Object& element) {
    RectTransform* rt = rectOf(element);
    Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (!canvas || canvas->renderMode == RenderMode::WorldSpace || !canvas->isShown()) return false;
    LayoutSystem::layoutNow(scene);
    Object* over = hitObject(scene, canvas->canvasToScreen(rt->rect().center()));
    return over && over != &element && !over->isChildOf(element);
}

void EventSystem::keys(Scene& scene) {
    const Input& in = scene.input();
    if (Object* target = selected_.get()) {
        InputField* field = target->getComponent<InputField>();
        if (field && field->isInteractable() && !in.typedText().empty()) {
            // A single-line field: control characters are not text.
            std::string typed;
            for (char c : in.typedText())
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) typed.push_back(c);
            field->appendText(typed);
        }
    }
    for (Key k : in.keyPresses()) {
        if (k == Key::Tab) {
            moveSelection(scene, in.keyHeld(Key::Shift) ? -1 : 1);
            continue;
        }
        if (k == Key::Escape) {
            cancel(scene);
            continue;
        }
        Ref<Object> target = selected_;
        if (!target) continue;
        if (k == Key::Backspace) {
            if (InputField* f = target->getComponent<InputField>(); f && f->isInteractable())
                f->backspace();
        } else if (k == Key::Enter) {
            // A control that something has come over since it was selected (a
            // message box, a request's overlay) answers no more than a tap
            // there would; what is typed into it is kept.
            if (isCovered(scene, *target)) continue;
            deliver<ISubmitHandler>(target, [&](ISubmitHandler& h) { h.handleSubmit(); });
        }
    }
}

void EventSystem::cancel(Scene& scene) {
    std::unordered_map<const Object*, DrawOrder> orders;
    std::vector<Component*> handlers;
    int counter = 0;
    Object& root = scene.root();
    for (size_t i = 0; i < root.childCount(); ++i)
        orderTree(*root.child(i), nullptr, CanvasOrder{}, counter, orders, handlers);
    Component* top = nullptr;
    DrawOrder best{};
    for (Component* c : handlers) {
        Object* scope = dynamic_cast<ICancelHandler&>(*c).cancelScope();
        auto it = scope ? orders.find(scope) : orders.end();
        if (it == orders.end()) continue;
        // Of two handlers of one panel, the later one.
        if (!top || it->second >= best) {
            top = c;
            best = it->second;
        }
    }
    if (top) dynamic_cast<ICancelHandler&>(*top).handleCancel();
}

// ---- keyboard navigation ----

std::vector<Selectable*> EventSystem::navigable(Scene& scene) {
    LayoutSystem::layoutNow(scene);
    std::vector<Selectable*> out;
    for (Selectable* s : scene.findComponents<Selectable>()) {
        if (!s->isInteractable()) continue;
        // Only what a tap could reach: a control under a popup, or clipped
        // away by its list, is skipped.
        if (aimAt(scene, s->object()).point) out.push_back(s);
    }
    return out;
}

void EventSystem::moveSelection(Scene& scene, int step) {
    std::vector<Selectable*> order = navigable(scene);
    if (order.empty()) return;
    const int n = static_cast<int>(order.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (&order[size_t(i)]->object() == selected_.get()) at = i;
    int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    setSelected(&order[size_t(next)]->object());
}

}  // namespace engine
