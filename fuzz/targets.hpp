#pragma once
// The fuzz targets: one per family of screens (shell, town, warfare, market,
// social, guidance), and one for the reply document alone. A screen target's
// input is a screen's registry name, optionally a space and the server path
// the reply is for ("Combat /conquerants/Puisasances"), optionally a space,
// "!" and an HTTP status for a failed exchange ("!500", "!0" for a
// connection that failed), a newline, and the reply (the failure's error
// text for a failed exchange); the document target's input is the reply
// alone.
//
// A screen is built once, alone, from its registry row (as the main scene
// builds it), and kept from one input to the next (fuzz/screen_bench.hpp):
// the input's reply answers the screen's requests to its path, once the
// screen has walked there on the demo's answers to the others, or, with no
// path, every request in flight; then its frames run and some of its
// controls are worked, chosen by a seed taken from the input.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Family {
    std::string name;
    std::vector<std::string> screens;  // registry names (component, or root for an empty root)
};

// The six families, each with every registry row of its area.
const std::vector<Family>& families();
const Family* family(std::string_view name);
// Registry rows that build something and belong to no family (a screen added
// without its fuzz target says so here).
std::vector<std::string> unassignedRows();

// The demo scenario's replies: by server path, and all of them.
struct Seeds {
    std::map<std::string, std::vector<std::string>, std::less<>> byPath;
    std::vector<std::string> all;
};
// Reads the demo scenario from the source tree; throws when it cannot.
const Seeds& demoSeeds();
// The valid inputs a target starts from: for a screen target, each screen of
// the family with the demo's replies to its first requests (any demo reply
// for a screen that asks nothing first); the demo's replies for the document.
std::vector<std::string> startingInputs(std::string_view target);

// What one input did.
struct Outcome {
    bool known = false;       // the input named a screen of the family (always, for the document)
    std::string screen;       // that screen
    size_t delivered = 0;     // requests answered with the input's reply
    size_t demo = 0;          // requests answered with the demo's answer
    std::vector<std::string> paths;  // the path of each request that got the input's reply
    // Seconds of its slowest frame: for a screen, the lesser of that frame's
    // wall-clock time and the whole input's processor time, both at least
    // the frame's processor time.
    double slowestFrame = 0;
};

// A path a screen asked, with the demo's answer to it: what a campaign
// mutates to aim at that request.
struct Asked {
    std::string path;
    std::string reply;
};

class Target {
  public:
    virtual ~Target() = default;
    virtual Outcome run(std::string_view input) = 0;
    // The paths the screen asked so far (none for the document, nor for a
    // screen not fed yet); valid until the next run.
    virtual const std::vector<Asked>* asked(std::string_view /*screen*/) const { return nullptr; }
};

// The named target ("document" or a family's name); null for an unknown name.
std::unique_ptr<Target> makeTarget(std::string_view name);
std::vector<std::string> targetNames();

// Splits a screen input into its header line (the screen's name, and the
// path when there is one) and its reply.
bool splitInput(std::string_view input, std::string_view& screen, std::string_view& reply);
// Splits a header line into the screen's name, the path ("" for none) and
// the status of a failed exchange (-1 for none).
void splitHeader(std::string_view header, std::string_view& screen, std::string_view& path,
                 int& failure);
void splitHeader(std::string_view header, std::string_view& screen, std::string_view& path);

}  // namespace fuzz
