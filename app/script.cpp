/*
 * Turns script text into a list of steps, then plays the list a little at a time, one call per
 * frame. Parsing checks every line before any step runs, so playback can rely on the count of
 * numbers and on the key names stored in a step. beforeFrame picks up where the last call stopped:
 * next_ is the step to run, while holdFrames_, holdUntil_ and dragFrame_ hold back the steps after
 * it. Input goes into the scene's Input for the coming frame, and the first failure is kept in
 * error_ and ends the run.
 */
#include "app/script.hpp"

#include "app/numbers.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/camera.hpp"

namespace app {

namespace {

// Moves in a drag. With the press before them and the release after, a drag takes 12 calls of
// beforeFrame.
constexpr int kDragFrames = 10;

// Names match exactly, in lower case. The "key" error message in parse repeats this list, so a new
// key has to be added in both places.
std::optional<engine::Key> keyNamed(const std::string& name) {
    if (name == "space") return engine::Key::Space;
    if (name == "enter") return engine::Key::Enter;
    if (name == "escape") return engine::Key::Escape;
    if (name == "backspace") return engine::Key::Backspace;
    if (name == "tab") return engine::Key::Tab;
    return std::nullopt;
}

// One line of a script, read token by token. A token is a run of text
// without spaces, or text in double quotes, where \" and \\ stand for a quote
// and a backslash (an object path with spaces: "Table View Content").
class LineReader {
  public:
    explicit LineReader(std::string_view line) : line_(line) {}

    // The next token; nullopt at the end of the line or on an unclosed quote
    // (then `error` says so).
    std::optional<std::string> token(std::string& error) {
        skipSpaces();
        if (pos_ >= line_.size()) return std::nullopt;
        std::string out;
        // A quote opens quoted text only at the start of a token; further in, as in ab"c, it is an
        // ordinary character.
        if (line_[pos_] != '"') {
            while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t')
                out.push_back(line_[pos_++]);
            return out;
        }
        ++pos_;
        while (pos_ < line_.size()) {
            char c = line_[pos_++];
            if (c == '"') return out;
            // A backslash before any other character stays as it is, so "a\b" keeps its backslash.
            if (c == '\\' && pos_ < line_.size() && (line_[pos_] == '"' || line_[pos_] == '\\'))
                c = line_[pos_++];
            out.push_back(c);
        }
        error = "a quote is not closed";
        return std::nullopt;
    }
    // The rest of the line after one separating space, as it stands.
    std::string rest() {
        // Just one space is dropped, so a second space before the text to type is part of that
        // text, as are spaces at the end of the line.
        if (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
        std::string out(line_.substr(std::min(pos_, line_.size())));
        pos_ = line_.size();
        return out;
    }
    bool atEnd() {
        // Skipping first means that blanks at the end of a line do not count as text left over.
        skipSpaces();
        return pos_ >= line_.size();
    }
    bool quoted() {
        skipSpaces();
        return pos_ < line_.size() && line_[pos_] == '"';
    }

  private:
    void skipSpaces() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    }
    // A view, not a copy: the line given to the constructor must outlive the reader and stay
    // unchanged while it is read.
    std::string_view line_;
    size_t pos_ = 0;
};

// Where a world object shows through the main camera: its origin's screen
// point, or why it cannot be tapped.
bool worldTapPoint(engine::Scene& scene, const std::string& path, glm::vec2& point, std::string& why) {
    engine::Object* o = scene.findPath(path);
    if (!o) {
        why = "no object at " + path;
        return false;
    }
    if (!o->activeInHierarchy()) {
        why = path + " is hidden";
        return false;
    }
    engine::Camera* camera = engine::Camera::main(scene);
    if (!camera) {
        why = "no main camera to tap " + path + " through";
        return false;
    }
    glm::vec3 at = camera->worldToScreenPoint(o->transform().position());
    glm::vec2 size = scene.input().screenSize;
    // An origin nearer than the near plane is refused even if its x and y fall inside the window.
    // The upper edges are excluded: on a screen 1280 wide, x = 1279.5 passes and x = 1280 does
    // not.
    if (at.z < camera->nearClipPlane || at.x < 0 || at.y < 0 || at.x >= size.x || at.y >= size.y) {
        why = path + " is not on the screen";
        return false;
    }
    point = {at.x, at.y};
    return true;
}

}  // namespace

std::optional<Script> Script::parse(const std::string& source, std::string& error) {
    Script script;
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in a message matches the line in
        // the file.
        ++number;
        // getline splits at "\n" alone and load reads in binary, so a file with "\r\n" endings
        // leaves a "\r" here. It would join the last token and make "wait 2" fail as a number.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        LineReader in(line);
        std::string why;
        auto fail = [&](const std::string& what) {
            error = "script line " + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        std::optional<std::string> word = in.token(why);
        // No token and an empty `why` is a blank line; no token with `why` set is an unclosed
        // quote. A first token of "" is not skipped: its [0] is the terminating zero, and it ends
        // as an unknown step.
        if (!word || (*word)[0] == '#') {
            if (!why.empty()) return fail(why);
            continue;
        }
        Step s{Step::Wait, number, {}, {}, {}, 0};
        // Reads `count` numbers by the same rule as the command line's.
        auto numbers = [&](size_t count, double min, double max, const std::string& rule) {
            for (size_t i = 0; i < count; ++i) {
                std::optional<std::string> t = in.token(why);
                std::optional<double> v = t ? readDecimal(*t, min, max) : std::nullopt;
                if (!v) {
                    // An unclosed quote has already filled `why`, and that reason is kept over the
                    // general one.
                    if (why.empty())
                        why = *word + " needs " + std::to_string(count) + (count > 1 ? " numbers, each " : " number, ") + rule +
                              (t ? ", not \"" + *t + "\"" : "");
                    return false;
                }
                s.numbers.push_back(static_cast<float>(*v));
            }
            return true;
        };
        auto path = [&]() {
            std::optional<std::string> t = in.token(why);
            if (!t || t->empty()) {
                if (why.empty()) why = *word + " needs an object path";
                return false;
            }
            s.path = *t;
            return true;
        };
        const std::string coordinate = decimalRule(-kMaxCoordinate, kMaxCoordinate);
        bool ok = true;
        if (*word == "wait") {
            s.kind = Step::Wait;
            ok = numbers(1, 0, kMaxSeconds, decimalRule(0, kMaxSeconds));
        } else if (*word == "frames") {
            s.kind = Step::Frames;
            std::optional<std::string> t = in.token(why);
            std::optional<long> n = t ? readWholeNumber(*t, kMaxFrames) : std::nullopt;
            if (n) s.numbers.push_back(static_cast<float>(*n));
            // The step waits on `count`, not on the float in `numbers`: a float holds every whole
            // number only up to 16777216, and kMaxFrames is larger.
            s.count = n.value_or(0);
            ok = n.has_value();
            if (!ok && why.empty())
                why = "frames needs " + wholeNumberRule(kMaxFrames) + (t ? ", not \"" + *t + "\"" : "");
        } else if (*word == "press" || *word == "log") {
            s.kind = *word == "press" ? Step::Press : Step::Log;
            ok = path();
        } else if (*word == "type") {
            s.kind = Step::Type;
            ok = path();
            // Takes the line to its end, so the check for leftover text below finds nothing. The
            // text may be empty.
            if (ok) s.text = in.rest();
        } else if (*word == "key") {
            s.kind = Step::Key;
            // The key name is stored in `path`. Checking it here is what lets beforeFrame use
            // keyNamed's result without testing it.
            ok = path() && keyNamed(s.path).has_value();
            if (!ok && why.empty())
                why = "key needs one of space, enter, escape, backspace, tab, not \"" + s.path + "\"";
        } else if (*word == "tapworld") {
            s.kind = Step::TapWorld;
            ok = path();
        } else if (*word == "tap") {
            s.kind = Step::Tap;
            ok = numbers(2, -kMaxCoordinate, kMaxCoordinate, coordinate);
        } else if (*word == "drag") {
            s.kind = Step::Drag;
            ok = numbers(4, -kMaxCoordinate, kMaxCoordinate, coordinate);
        } else if (*word == "wheel") {
            s.kind = Step::Wheel;
            ok = numbers(1, -kMaxCoordinate, kMaxCoordinate, coordinate);
            // The point the pointer moves to first, when one is given.
            if (ok && !in.atEnd()) ok = numbers(2, -kMaxCoordinate, kMaxCoordinate, coordinate);
        } else if (*word == "screenshot") {
            s.kind = Step::Screenshot;
            // Without quotes the file name is the rest of the line and may contain spaces.
            // quoted() has already skipped the blanks before it.
            if (in.quoted()) {
                ok = path();
            } else {
                s.path = in.rest();
                ok = !s.path.empty();
                if (!ok) why = "screenshot needs a file";
            }
        } else {
            return fail("unknown step \"" + *word + "\"");
        }
        if (ok && !in.atEnd()) {
            ok = false;
            why = "unexpected text after the step: \"" + in.rest() + "\"";
        }
        if (!ok) return fail(why.empty() ? "cannot read \"" + line + "\"" : why);
        script.steps_.push_back(std::move(s));
    }
    return script;
}

std::optional<Script> Script::load(const std::string& file, std::string& error) {
    std::error_code ec;
    // Passing `ec` keeps these file checks from throwing. A folder is caught before the stream is
    // opened and gets its own message.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = std::filesystem::is_directory(file, ec) ? "the script " + file + " is a folder, not a file"
                                                        : "cannot read the script " + file;
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + file;
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), error);
}

Script::Status Script::fail(const Step& step, const std::string& why) {
    error_ = "script line " + std::to_string(step.line) + ": " + why;
    return Status::Failed;
}

Script::Status Script::beforeFrame(engine::Scene& scene) {
    engine::Input& input = scene.input();
    // A failure is final: later calls return Failed and run no further step.
    if (!error_.empty()) return Status::Failed;
    // "frames 10" stores 10 and takes one off at once, so its own call lets the first frame
    // through, nine more calls return here, and the eleventh goes on to the next step.
    if (holdFrames_ > 0) {
        --holdFrames_;
        return Status::Running;
    }
    if (holdUntil_ >= 0) {
        // The small margin keeps rounding in the clock's sum from costing one more frame. When the
        // wait is over, the next step runs in this same call.
        if (scene.clock().unscaledTime() < holdUntil_ - 1e-9) return Status::Running;
        holdUntil_ = -1;
    }
    // Steps that `continue` run in the same call as the step after them; those that return Running
    // give the game a frame first.
    while (next_ < steps_.size()) {
        const Step& s = steps_[next_];
        if (s.kind == Step::Drag) {
            glm::vec2 from(s.numbers[0], s.numbers[1]), to(s.numbers[2], s.numbers[3]);
            if (dragFrame_ < 0) {
                input.pressPointer(from);
                dragFrame_ = 0;
                return Status::Running;
            }
            if (dragFrame_ < kDragFrames) {
                ++dragFrame_;
                // From x = 100 to x = 400 the first move lands on 130, the fifth on 250 and the
                // tenth on 400. next_ stays on the drag until the release, so each call comes back
                // here.
                input.movePointer(from + (to - from) * (static_cast<float>(dragFrame_) / kDragFrames));
                return Status::Running;
            }
            input.releasePointer(to);
            dragFrame_ = -1;
            ++next_;
            return Status::Running;
        }
        // Moved on before the step runs, so every return below leaves the next call at the
        // following step. `s` stays valid because playback does not change steps_.
        ++next_;
        switch (s.kind) {
            case Step::Wait:
                holdUntil_ = scene.clock().unscaledTime() + s.numbers[0];
                return Status::Running;
            case Step::Frames:
                holdFrames_ = s.count;
                if (holdFrames_ == 0) continue;
                --holdFrames_;
                return Status::Running;
            case Step::Press: {
                engine::Object* o = scene.findPath(s.path);
                if (!o) return fail(s, "no object at " + s.path);
                if (!o->activeInHierarchy()) return fail(s, s.path + " is hidden");
                auto* b = o->getComponent<engine::Button>();
                if (!b) return fail(s, s.path + " is not a button");
                if (!b->isInteractable()) return fail(s, s.path + " is not interactable");
                engine::RectTransform* rt = engine::rectOf(*o);
                engine::Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
                // With no rect, or on a world-space canvas, the button is clicked directly, within
                // this call. Other buttons get a real tap at the point the event system gives, and
                // the step fails with its reason when there is none.
                if (!rt || (canvas && canvas->renderMode == engine::RenderMode::WorldSpace)) {
                    b->click();
                    return Status::Running;
                }
                auto* events = engine::EventSystem::of(scene);
                if (!events) return fail(s, "no event system to tap " + s.path);
                engine::EventSystem::Aim aim = events->aimAt(scene, *o);
                if (!aim.point) return fail(s, aim.why);
                const glm::vec2 p = *aim.point;
                input.pressPointer(p);
                input.releasePointer(p);
                // Press and release are queued for the same frame; the hold adds one more, so the
                // next step runs two frames after the tap.
                holdFrames_ = 1;
                return Status::Running;
            }
            case Step::Type: {
                engine::Object* o = scene.findPath(s.path);
                if (!o) return fail(s, "no object at " + s.path);
                if (!o->activeInHierarchy()) return fail(s, s.path + " is hidden");
                auto* f = o->getComponent<engine::InputField>();
                if (!f) return fail(s, s.path + " is not an input field");
                // typeText names no target, so the field is selected before the text is queued.
                if (auto* events = engine::EventSystem::of(scene)) events->setSelected(o);
                input.typeText(s.text);
                return Status::Running;
            }
            case Step::Key: {
                engine::Key k = *keyNamed(s.path);
                input.pressKey(k);
                input.releaseKey(k);
                return Status::Running;
            }
            case Step::Tap: {
                glm::vec2 p(s.numbers[0], s.numbers[1]);
                input.pressPointer(p);
                input.releasePointer(p);
                holdFrames_ = 1;
                return Status::Running;
            }
            case Step::TapWorld: {
                glm::vec2 p;
                std::string why;
                if (!worldTapPoint(scene, s.path, p, why)) return fail(s, why);
                input.pressPointer(p);
                input.releasePointer(p);
                holdFrames_ = 1;
                return Status::Running;
            }
            case Step::Wheel:
                // Three numbers mean that a point was given; the pointer moves there before the
                // wheel turns.
                if (s.numbers.size() == 3) input.movePointer({s.numbers[1], s.numbers[2]});
                input.scroll(s.numbers[0]);
                return Status::Running;
            case Step::Log: {
                engine::Object* o = scene.findPath(s.path);
                if (!o) return fail(s, "no object at " + s.path);
                if (!o->activeInHierarchy()) return fail(s, s.path + " is hidden");
                auto* t = o->getComponent<engine::Text>();
                if (!t) return fail(s, s.path + " has no text");
                // Reads the text as the frames so far have left it. Input queued by the step
                // before has had at least one frame by then.
                scene.log().info("script: " + s.path + " = " + t->text);
                continue;
            }
            case Step::Screenshot:
                if (!screenshot) {
                    scene.log().info("script: no window, screenshot " + s.path + " skipped");
                } else if (!screenshot(s.path)) {
                    return fail(s, "cannot write the screenshot " + s.path);
                }
                continue;
            // Drags are handled before the switch; this case completes the list of kinds.
            case Step::Drag:
                break;
        }
    }
    // Reached on a call after the last step that returned Running, once its hold is over, so that
    // step's input gets its frame before the script reports Done.
    return Status::Done;
}

}  // namespace app
