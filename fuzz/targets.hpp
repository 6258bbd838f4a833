#pragma once
// The fuzz targets: one per family of screens (shell, town, warfare, market,
// social, guidance), and one for the reply document alone. A screen target's
// input is a screen's registry name, a newline, and the reply its requests
// get; the document target's input is the reply alone.
//
// A screen is built once, alone, from its registry row (as the registry's
// test builds it, with the shared context the tests give it), and kept from
// one input to the next: each input answers every request the screen has in
// flight, then runs its frames and presses some of its buttons, chosen by a
// seed taken from the input. A screen with nothing in flight is made to ask
// again: by its poll (a long frame), by showing it again, or, for a popup
// template, by opening a fresh copy.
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
    // Seconds of its slowest frame: for a screen, the lesser of that frame's
    // wall-clock time and the whole input's processor time, both at least
    // the frame's processor time.
    double slowestFrame = 0;
};

class Target {
  public:
    virtual ~Target() = default;
    virtual Outcome run(std::string_view input) = 0;
};

// The named target ("document" or a family's name); null for an unknown name.
std::unique_ptr<Target> makeTarget(std::string_view name);
std::vector<std::string> targetNames();

// Splits a screen input into its screen name and its reply.
bool splitInput(std::string_view input, std::string_view& screen, std::string_view& reply);

}  // namespace fuzz
