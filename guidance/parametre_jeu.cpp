/*
 * Switches the panels of the game-information menu and builds its tree. The tab buttons go through
 * onglets, which sets four panels at once, and the page buttons go through page, which leaves one
 * objectives page shown. No separate variable records the open tab or page: the panels' own active
 * flags are the menu's memory, so hiding the root alone loses nothing. buildParametreJeu has to
 * wire the panel fields first, since the methods act on those alone.
 */
#include "guidance/parametre_jeu.hpp"

#include <iterator>
#include <string>

#include "common/champs.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"

namespace guidance {

namespace {

// What the objectives pages say: scene data, not the server's.
constexpr std::array<const char*, 4> kObjectifs{
    "Premiers pas : construis ta maison royale, puis tes champs de bois, de terre, de pierre et de "
    "nourriture, et envoie tes ouvrières récolter.",
    "Grandir : agrandis tes bâtiments niveau après niveau, recherche à l'assemblée et élève ta "
    "population dans ses chambres.",
    "Défendre et conquérir : recrute tes sofas à la caserne, entraîne-les, et pars à la conquête "
    "des empires voisins sur la carte.",
    "Régner : rejoins ou fonde une alliance, commerce au marché et mesure-toi au roi rival.",
};

}  // namespace

void ParametreJeu::update() {
    common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau);
}

// Sets all four panels on each call, so the tab that was open closes without the code having to
// know which it was. The three tabs are children of the information panel, so a tab can only be
// seen when information is true as well.
void ParametreJeu::onglets(bool staff, bool faq, bool information, bool objectifs) {
    common::afficher(ParametreJeuStaffPanel, staff);
    common::afficher(ParametreJeuFaqPanel, faq);
    common::afficher(ParametreJeuPanel, information);
    common::afficher(ObjectifsPanel, objectifs);
}

// Leaves the pages alone: after BtnObjectif3, a detour through the FAQ comes back to page 3.
void ParametreJeu::BtnObjectif() {
    onglets(false, false, true, true);
}
void ParametreJeu::BtnFaqs() {
    onglets(false, true, true, false);
}
void ParametreJeu::BtnStaff() {
    onglets(true, false, true, false);
}
// Clears the tabs along with the panel that holds them. The tab buttons hang from the root, not
// from this panel, so they stay usable, and each of them turns the information panel back on.
void ParametreJeu::DestroyScriptInstance() {
    onglets(false, false, false, false);
}

// numero counts from 1 and the array from 0: page(3) shows index 2, Objectif3, and hides the
// others. A number outside 1 to 4 would match no index and hide all four pages.
void ParametreJeu::page(int numero) {
    const std::array<const engine::Ref<engine::Object>*, 4> pages{&Objectif1, &Objectif2,
                                                                  &Objectif3, &Objectif4};
    for (size_t i = 0; i < pages.size(); ++i)
        common::afficher(*pages[i], static_cast<int>(i) + 1 == numero);
}

void ParametreJeu::BtnObjectif1() {
    page(1);
}
void ParametreJeu::BtnObjectif2() {
    page(2);
}
void ParametreJeu::BtnObjectif3() {
    page(3);
}
void ParametreJeu::BtnObjectif4() {
    page(4);
}

void ParametreJeu::DestroyScriptInstance1() {
    common::fermer(*this);
}

ParametreJeuPrefab buildParametreJeu(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(scene, parent, "ParametreJeuParent", ui::fill());
    // Hidden before anything is added under it, so the menu is not seen while it is being built.
    root.setActive(false);
    ui::panel(scene, root, "Fond", ui::fill());
    auto& m = root.addComponent<ParametreJeu>();

    // The tab buttons in a column on the left, the information panel beside.
    constexpr float kColonne = 186;
    struct Onglet {
        const char* nom;
        const char* legende;
        void (ParametreJeu::*operation)();
    };
    const Onglet onglets[] = {
        {"BtnObjectif", "Objectifs", &ParametreJeu::BtnObjectif},
        {"BtnFaqs", "FAQ", &ParametreJeu::BtnFaqs},
        {"BtnStaff", "Staff", &ParametreJeu::BtnStaff},
    };
    // The buttons are 44 high and 56 apart, at -12, -68 and -124 from the top, which leaves 12
    // between them. A new row in the table gets its place from its index.
    for (size_t i = 0; i < std::size(onglets); ++i)
        ui::button(scene, root, onglets[i].nom, onglets[i].legende,
                   ui::corner({0, 1}, 8, -12.0f - 56.0f * static_cast<float>(i), 170, 44),
                   ui::call(m, onglets[i].operation));
    ui::button(scene, root, "DestroyScriptInstance1", "Fermer", ui::corner({0, 0}, 8, 12, 170, 44),
               ui::call(m, &ParametreJeu::DestroyScriptInstance1));

    // Stretched over the root but 194 narrower and shifted 89 to the right: its left edge falls at
    // 186, 8 past the buttons, which end at 178, and its right edge 8 short of the root's.
    engine::Object& info =
        ui::panel(
            scene, root, "ParametreJeuPanel",
            ui::Placement{
                {0, 0}, {1, 1}, {0.5f, 0.5f}, {(kColonne - 8) / 2, 0}, {-(kColonne + 8), -16}},
            glm::vec4(0.22f, 0.18f, 0.14f, 1))
            .object();
    m.ParametreJeuPanel = info;
    shell::boutonFermer(scene, info, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -6, -6, 40, 34),
                        ui::call(m, &ParametreJeu::DestroyScriptInstance));
    // The tabs fill the panel below its close button.
    const ui::Placement onglet{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -22}, {-16, -60}};

    engine::Object& objectifs = ui::element(scene, info, "ObjectifsPanel", onglet);
    m.ObjectifsPanel = objectifs;
    // pages, boutons and kObjectifs are matched by index alone, so the three must keep the same
    // order: index 0 is page 1 in each.
    const std::array<engine::Ref<engine::Object>*, 4> pages{&m.Objectif1, &m.Objectif2,
                                                            &m.Objectif3, &m.Objectif4};
    void (ParametreJeu::*boutons[])() = {&ParametreJeu::BtnObjectif1, &ParametreJeu::BtnObjectif2,
                                         &ParametreJeu::BtnObjectif3, &ParametreJeu::BtnObjectif4};
    for (size_t i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        ui::button(scene, objectifs, "BtnObjectif" + n, "Objectif " + n,
                   ui::corner({0, 1}, 10.0f + 160.0f * static_cast<float>(i), -4, 150, 40),
                   ui::call(m, boutons[i]));
        engine::Object& p =
            ui::element(scene, objectifs, "Objectif" + n,
                        ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -28}, {-20, -64}});
        ui::text(scene, p, "Titre", ui::top(34), "Objectif " + n, 20);
        ui::text(scene, p, "Texte", ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -22}, {0, -44}},
                 kObjectifs[i], 16);
        // Same state as page(1) gives: the first page shown, the other three hidden.
        p.setActive(i == 0);
        *pages[i] = p;
    }

    // The FAQ and staff tabs start hidden while the objectives tab and the information panel stay
    // on, the combination BtnObjectif sets.
    engine::Object& faq = ui::element(scene, info, "ParametreJeuFaqPanel", onglet);
    faq.setActive(false);
    m.ParametreJeuFaqPanel = faq;
    engine::Object& staff = ui::element(scene, info, "ParametreJeuStaffPanel", onglet);
    staff.setActive(false);
    m.ParametreJeuStaffPanel = staff;
    return {&root, &m};
}

}  // namespace guidance
