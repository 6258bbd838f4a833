#include "fuzz/walks.hpp"

namespace fuzz {

const std::vector<Walk>& walks() {
    // The battle: a place (the loge's attack is refused by the demo), the
    // attack, then the charge; the fight's verdict is asked when its 20
    // seconds are up, 125 walk frames later.
    static const std::vector<std::string> places = {"Lieu1", "Lieu2"};
    static const std::vector<Walk> all = {
        {"Combat", "/ennemies/attaques", {places}, 12},
        {"Combat", "/conquerants/Puisasances", {places, {"BtnAttaquer"}}, 16},
        {"Combat",
         "/conquerants/validercombat",
         {places, {"BtnAttaquer"}, {"Afficher"}},
         200},
    };
    return all;
}

const Walk* walkTo(std::string_view screen, std::string_view path) {
    for (const Walk& w : walks())
        if (w.screen == screen && w.path == path) return &w;
    return nullptr;
}

}  // namespace fuzz
