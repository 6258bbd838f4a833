#pragma once
// The walks that bring a screen, on the demo's answers, from where it opens
// to a request its own controls send only after several steps, where random
// presses would seldom arrive (the battle's power request comes after a
// place, the attack and the server's acceptance; its verdict after the
// 20 seconds of the fight). A screen's other later requests are reached by
// random presses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Walk {
    std::string screen;  // registry name
    std::string path;    // the request it leads to
    // The buttons (object names) to press in order: one of each step's,
    // chosen from the input, once it shows; a step whose buttons do not
    // show while a later one's do is passed. When no step's buttons show,
    // or the walk's request was answered already, the screen is opened
    // afresh.
    std::vector<std::vector<std::string>> steps;
    // Rounds at most (a round answers what is in flight, presses the next
    // step's button when it shows and runs a frame of kWalkFrame seconds).
    int rounds = 24;
    // The demo's flags the request waits for, raised on the screen's copy of
    // the demo before the walk (the alliance chat opens only for a member of
    // an alliance, which the demo player is once they found one).
    std::vector<std::string> flags = {};
};

// The engine seconds of a walk's frame: eight fixed steps, the most a frame
// runs, so that the battle's 20 seconds pass in 125 frames.
inline constexpr double kWalkFrame = 0.16;

// The walk to `path` on `screen`; null when there is none.
const Walk* walkTo(std::string_view screen, std::string_view path);
// Every walk, for the starting inputs.
const std::vector<Walk>& walks();

// The battle's purpose (warfare's TypeCombat) that leads to a request: a
// liberation's, the enemy's validation's, or for any other request an
// attack or, when `seed` says so, the rival king's.
int typeCombatPour(std::string_view path, uint64_t seed);

}  // namespace fuzz
