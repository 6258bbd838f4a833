#include "fuzz/walks.hpp"

#include "warfare/combat.hpp"

namespace fuzz {

const std::vector<Walk>& walks() {
    // The battle, opened as the map's target popup opens it: for an attack
    // a place (the loge's attack is refused by the demo), the attack, then
    // the charge; a liberation starts at its troop choice; the enemy's
    // validation asks its powers as it opens. The fight's verdict is asked
    // when its 20 seconds are up, 125 walk frames after the charge.
    static const std::vector<std::string> places = {"Lieu1", "Lieu2"};
    static const std::vector<Walk> all = {
        {"Combat", "/ennemies/attaques", {places, {"BtnAttaquer"}}, 12},
        {"Combat", "/conquerants/Puisasances", {places, {"BtnAttaquer"}}, 16},
        {"Combat", "/conquerants/validercombat", {places, {"BtnAttaquer"}, {"Afficher"}}, 200},
        {"Combat", "/colonisations/decoloniser", {{"BtnAttaquer"}}, 12},
        {"Combat", "/conquerants/validercombatdecoloniser", {{"BtnAttaquer"}, {"Afficher"}}, 200},
        {"Combat", "/conquerants/PuisasancesAttaques", {}, 4},
        {"Combat", "/conquerants/Validercombatennemi", {{"Afficher"}}, 200},
        // The chat's alliance tab, which opens on a reply that says the
        // player has an alliance: its opening and its lists.
        {"Tchat", "/alliance/TchatAlliance", {{"BtnAlliance"}}, 8, {"alliance"}},
        {"Tchat", "/tchat/discussionAlliance", {{"BtnAlliance"}}, 8, {"alliance"}},
        {"Tchat", "/tchat/enLigne", {{"BtnAlliance"}}, 8, {"alliance"}},
    };
    return all;
}

const Walk* walkTo(std::string_view screen, std::string_view path) {
    for (const Walk& w : walks())
        if (w.screen == screen && w.path == path) return &w;
    return nullptr;
}

int typeCombatPour(std::string_view path, uint64_t seed) {
    if (path == "/colonisations/decoloniser" || path == "/conquerants/validercombatdecoloniser")
        return warfare::kLiberation;
    if (path == "/conquerants/PuisasancesAttaques" || path == "/conquerants/Validercombatennemi")
        return warfare::kValidationEnnemi;
    return seed % 4 == 0 ? warfare::kRoiRival : warfare::kAttaqueEmpire;
}

}  // namespace fuzz
