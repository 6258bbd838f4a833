#pragma once
// Scripted runs: a plain-text list of input steps, one a line, replayed
// through the same input path as the mouse and the keyboard.
//
//   # a comment
//   wait 2.5                      seconds on the real clock
//   frames 10                     that many frames
//   press Canvas/Login/Valider    a tap at the centre of a shown button
//   type Canvas/Login/Nom zoé     selects the field and types the rest of the line
//   key enter                     space, enter, escape, backspace, tab
//   tap 640 360                   a press and release at a screen point (y up)
//   tapworld Town/Plots/B12       a tap where a world object's origin shows through the main camera
//   drag 100 100 400 100          press, move in steps over 10 frames, release
//   wheel -1                      a wheel turn where the pointer is
//   wheel -1 640 360              the pointer moved to a screen point, then a wheel turn
//   log Canvas/Header/CaurisText  writes "script: <path> = <text>" to the log
//   screenshot out.png            the window's last frame, when there is one
//
// An object path with a space is written in double quotes, inside which a
// backslash makes the next quote or backslash plain text:
//
//   press "Canvas/Liste/Table View Content/Cell 0"
//
// Numbers follow the command line's rule (app/numbers.hpp). A line that
// cannot be read whole (an unknown step, a bad number, text left over) stops
// the script from loading; a step naming a missing or hidden object fails the
// run with a message.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace app {

class Script {
public:
    struct Step {
        enum Kind { Wait, Frames, Press, Type, Key, Tap, Drag, Wheel, Log, Screenshot, TapWorld } kind;
        int line = 0;
        std::string path;  // object path, key name or file
        std::string text;
        std::vector<float> numbers;
        long count = 0;  // frames to wait
    };
    enum class Status { Running, Done, Failed };

    // nullopt and `error` set when a line cannot be read.
    static std::optional<Script> parse(const std::string& source, std::string& error);
    static std::optional<Script> load(const std::string& file, std::string& error);

    // Called before every frame: performs the steps that are due and queues
    // their input for the coming frame.
    Status beforeFrame(engine::Scene& scene);
    const std::string& error() const { return error_; }
    size_t stepCount() const { return steps_.size(); }
    const std::vector<Step>& steps() const { return steps_; }
    bool hasScreenshots() const {
        for (const Step& s : steps_)
            if (s.kind == Step::Screenshot) return true;
        return false;
    }

    // Writes the last frame; false when it could not. Without it a screenshot
    // step is logged and skipped.
    std::function<bool(const std::string& file)> screenshot;

private:
    Status fail(const Step& step, const std::string& why);
    std::vector<Step> steps_;
    size_t next_ = 0;
    long holdFrames_ = 0;
    double holdUntil_ = -1;
    // A drag in progress: frames done of the move.
    int dragFrame_ = -1;
    std::string error_;
};

}  // namespace app
