/*
 * Finds interface objects by scene path, acts on them as a player would and checks how they are
 * laid out. Geometry checks force a layout before reading rectangles, while tap and typeInto feed
 * the scene's input and then step frames so that it is handled. Checks and actions return an
 * AssertionResult whose failure says what was wrong; textAt returns a string, so it records its
 * failure itself.
 */
#include "tests/support/ui_driver.hpp"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace testing_support {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

engine::Object* objectAt(Harness& h, std::string_view path) {
    return h.scene().findPath(path);
}

// A missing object counts as not shown, so a false result does not prove that the path exists.
bool isShown(Harness& h, std::string_view path) {
    engine::Object* o = objectAt(h, path);
    return o && o->activeInHierarchy();
}

// Gives the centre of an object in screen coordinates. On failure `centre` is left as it was, so
// the result must be checked before using it.
AssertionResult screenCentre(Harness& h, std::string_view path, glm::vec2& centre) {
    engine::Object* o = objectAt(h, path);
    if (!o) return AssertionFailure() << "no object at " << path;
    engine::RectTransform* rt = engine::rectOf(*o);
    if (!rt) return AssertionFailure() << path << " has no RectTransform";
    engine::Canvas* canvas = rt->rootCanvas();
    if (canvas && canvas->renderMode == engine::RenderMode::WorldSpace)
        return AssertionFailure()
               << path << " is on a world-space canvas; press it with PressMode::DirectClick";
    // Changes made since the last frame may not be laid out yet; without this the centre could be
    // a stale one.
    engine::LayoutSystem::layoutNow(h.scene());
    centre = canvas ? canvas->canvasToScreen(rt->rect().center()) : rt->rect().center();
    return AssertionSuccess();
}

// Checks that a value follows its label on one line: same vertical centre, and the value's left
// edge where the label ends, each within 0.5. For a label ending at x 120, a start from 119.5 to
// 120.5 passes.
AssertionResult besideItsLabel(Harness& h, std::string_view label, std::string_view value) {
    engine::Object* l = objectAt(h, label);
    engine::Object* v = objectAt(h, value);
    // Names the value when the label was found, otherwise the label, even if both are missing.
    if (!l || !v) return AssertionFailure() << "no object at " << (l ? value : label);
    if (!engine::rectOf(*l) || !engine::rectOf(*v)) return AssertionFailure() << "no RectTransform";
    engine::LayoutSystem::layoutNow(h.scene());
    const engine::Rect t = engine::rectOf(*l)->rect(), r = engine::rectOf(*v)->rect();
    // An object of no width shows nothing, yet could still meet both position checks below.
    if (t.width <= 0 || r.width <= 0) return AssertionFailure() << "an empty rectangle";
    if (std::abs(t.center().y - r.center().y) > 0.5f)
        return AssertionFailure() << value << " at y " << r.center().y << ", its label at "
                                  << t.center().y;
    if (std::abs(r.xMin() - t.xMax()) > 0.5f)
        return AssertionFailure() << value << " starts at x " << r.xMin() << ", its label ends at "
                                  << t.xMax();
    return AssertionSuccess();
}

// Compares every pair of visible contents under `root` and fails on the first two that overlap.
// The root itself is left out, since its contents naturally lie over it.
AssertionResult nothingShownOverlaps(Harness& h, engine::Object& root, size_t* shown) {
    engine::LayoutSystem::layoutNow(h.scene());
    std::vector<engine::Object*> places;
    for (engine::Graphic* g : root.getComponentsInChildren<engine::Graphic>()) {
        engine::Object& o = g->object();
        if (&o == &root || !engine::rectOf(o)) continue;
        auto* t = dynamic_cast<engine::Text*>(g);
        auto* i = dynamic_cast<engine::Image*>(g);
        // A text placed directly in a button lies over it by design, so it is not compared.
        const bool caption = o.parent() && o.parent()->getComponent<engine::Button>();
        // A text counts when it is not empty and no caption, an image when it has a sprite; other
        // graphics and plain coloured panels are skipped.
        if (t ? t->text.empty() || caption : !i || i->sprite.empty()) continue;
        places.push_back(&o);
    }
    // Written before the comparison, so the caller gets the count on failure too and can make sure
    // that the check was not run on nothing.
    if (shown) *shown = places.size();
    for (size_t a = 0; a < places.size(); ++a)
        for (size_t b = a + 1; b < places.size(); ++b) {
            const engine::Rect r = engine::rectOf(*places[a])->rect();
            const engine::Rect q = engine::rectOf(*places[b])->rect();
            // Two rectangles overlap when they do so on both axes by more than 0.5. If one ends at
            // x 100 and the other starts at 99.6, they merely touch; a start at 99 overlaps,
            // provided the heights do too.
            if (r.xMin() < q.xMax() - 0.5f && q.xMin() < r.xMax() - 0.5f &&
                r.yMin() < q.yMax() - 0.5f && q.yMin() < r.yMax() - 0.5f)
                return AssertionFailure()
                       << places[a]->path() << " lies over " << places[b]->path();
        }
    return AssertionSuccess();
}

// Checks that a panel has a visible strip along each of its four edges. Strips are sought among
// the images below the box and must differ from its own background colour.
AssertionResult framed(Harness& h, engine::Object& box) {
    engine::LayoutSystem::layoutNow(h.scene());
    const engine::Image* fond = box.getComponent<engine::Image>();
    if (!fond || !engine::rectOf(box)) return AssertionFailure() << box.path() << " is no panel";
    const engine::Rect b = engine::rectOf(box)->rect();
    // kJeu is the tolerance on positions, kLarge the greatest thickness of a strip; the latter
    // keeps a large inner panel from passing as a frame.
    constexpr float kJeu = 0.5f, kLarge = 8.0f;
    // Whether `r`, inside the box, runs the whole length of one of its edges:
    // horizontal at height `y`, or vertical at `x`.
    auto dedans = [&](const engine::Rect& r) {
        return r.xMin() >= b.xMin() - kJeu && r.xMax() <= b.xMax() + kJeu &&
               r.yMin() >= b.yMin() - kJeu && r.yMax() <= b.yMax() + kJeu;
    };
    // For a box spanning x 0 to 200 and y 0 to 100, a strip over the whole width from y 97 to 100
    // is its top edge: 3 thick, with yMax on the edge.
    auto enTravers = [&](const engine::Rect& r, float y) {
        return r.xMin() <= b.xMin() + kJeu && r.xMax() >= b.xMax() - kJeu && r.height > 0 &&
               r.height <= kLarge &&
               std::min(std::abs(r.yMin() - y), std::abs(r.yMax() - y)) <= kJeu;
    };
    auto enLong = [&](const engine::Rect& r, float x) {
        return r.yMin() <= b.yMin() + kJeu && r.yMax() >= b.yMax() - kJeu && r.width > 0 &&
               r.width <= kLarge &&
               std::min(std::abs(r.xMin() - x), std::abs(r.xMax() - x)) <= kJeu;
    };
    // Heights grow upwards, so the top edge is yMax and the bottom one yMin.
    const std::pair<const char*, std::function<bool(const engine::Rect&)>> bords[] = {
        {"top", [&](const engine::Rect& r) { return enTravers(r, b.yMax()); }},
        {"bottom", [&](const engine::Rect& r) { return enTravers(r, b.yMin()); }},
        {"left", [&](const engine::Rect& r) { return enLong(r, b.xMin()); }},
        {"right", [&](const engine::Rect& r) { return enLong(r, b.xMax()); }}};
    for (const auto& [nom, longe] : bords) {
        bool trouve = false;
        for (engine::Image* i : box.getComponentsInChildren<engine::Image>()) {
            // Strips less than half opaque, or nearly the colour of the background, would not be
            // seen as a frame.
            if (&i->object() == &box || i->color.a < 0.5f ||
                glm::distance(glm::vec3(i->color), glm::vec3(fond->color)) < 0.1f)
                continue;
            const engine::Rect r = engine::rectOf(i->object())->rect();
            trouve = trouve || (dedans(r) && longe(r));
        }
        if (!trouve)
            return AssertionFailure() << box.path() << " has no frame along its " << nom << " edge";
    }
    return AssertionSuccess();
}

AssertionResult pressButton(Harness& h, std::string_view path, PressMode mode) {
    engine::Object* o = objectAt(h, path);
    if (!o) return AssertionFailure() << "no object at " << path;
    if (!o->activeInHierarchy()) return AssertionFailure() << path << " is hidden";
    engine::Button* b = o->getComponent<engine::Button>();
    if (!b) return AssertionFailure() << path << " has no Button";
    // Calls the button without the pointer, so nothing checks whether something covers it, and no
    // frame is stepped: the caller must do that if the effect needs one.
    if (mode == PressMode::DirectClick) {
        if (!b->click()) return AssertionFailure() << path << " is not interactable";
        return AssertionSuccess();
    }
    // The pointer route needs a point where the object can be hit; when there is none, the event
    // system's own reason becomes the failure.
    engine::EventSystem::Aim aim = h.events().aimAt(h.scene(), *o);
    if (!aim.point) return AssertionFailure() << aim.why;
    if (!b->isInteractable()) return AssertionFailure() << path << " is not interactable";
    const glm::vec2 p = *aim.point;
    tap(h, p);
    return AssertionSuccess();
}

// Press and release are both given before the first frame, then two frames run, so the clock has
// moved on by two steps when this returns.
void tap(Harness& h, glm::vec2 p) {
    h.scene().input().pressPointer(p);
    h.scene().input().releasePointer(p);
    h.frame();
    h.frame();
}

AssertionResult typeInto(Harness& h, std::string_view path, std::string_view text, bool submit) {
    engine::Object* o = objectAt(h, path);
    if (!o) return AssertionFailure() << "no object at " << path;
    if (!o->activeInHierarchy()) return AssertionFailure() << path << " is hidden";
    engine::InputField* f = o->getComponent<engine::InputField>();
    if (!f) return AssertionFailure() << path << " has no InputField";
    if (!f->isInteractable()) return AssertionFailure() << path << " is not interactable";
    // Typed text carries no target of its own, so the field must be selected before the text is
    // given.
    h.events().setSelected(o);
    h.scene().input().typeText(std::string(text));
    h.frame();
    if (submit) {
        h.scene().input().pressKey(engine::Key::Enter);
        h.frame();
        // Released after one frame, so that Enter does not stay held and a later submit is a new
        // press.
        h.scene().input().releaseKey(engine::Key::Enter);
    }
    return AssertionSuccess();
}

AssertionResult replaceText(Harness& h, std::string_view path, std::string_view text) {
    engine::Object* o = objectAt(h, path);
    if (!o) return AssertionFailure() << "no object at " << path;
    engine::InputField* f = o->getComponent<engine::InputField>();
    if (!f) return AssertionFailure() << path << " has no InputField";
    // Checked before clearing, so a field that refuses input keeps its text.
    if (!f->isInteractable()) return AssertionFailure() << path << " is not interactable";
    // Typing alone does not remove what the field holds, hence the clearing first.
    f->setText("");
    return typeInto(h, path, text);
}

std::string textAt(Harness& h, std::string_view path) {
    engine::Object* o = objectAt(h, path);
    if (!o) {
        // Not fatal: the test is marked as failed but goes on with an empty string, so a
        // comparison with an expected text may fail as well.
        ADD_FAILURE() << "no object at " << path;
        return {};
    }
    engine::Text* t = o->getComponent<engine::Text>();
    if (!t) {
        ADD_FAILURE() << path << " has no Text";
        return {};
    }
    return t->text;
}

}  // namespace testing_support
