/*
 * Polls the server for running actions, paints the counters from the reply and keeps the open list
 * supplied with fresh copies. Both start and update send Encours, whose good reply goes to
 * appliquer; that stores it in Tableau and fills the slots by position. BtnEnCours later reads
 * Tableau at the same position, so slots and Tableau have to change together. The buttons meet in
 * ouvrirListe, which shows one panel and has copier fill it. The kind number, 0 to 6, is the
 * shared key between kColonnes, listes, ligne and common::kTypesActionEnCours.
 */
#include "town/actions_en_cours.hpp"

#include <array>
#include <iterator>
#include <utility>

#include "common/champs.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/types_action_en_cours.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/list_view/copie_liste.hpp"
#include "shell/list_view/ligne_simple.hpp"
#include "shell/list_view/table_view_prefab.hpp"
#include "shell/panneaux.hpp"
#include "town/lignes_actions_en_cours.hpp"

namespace town {

namespace {

// The kinds of the fixed buttons, one a column, left to right; a counter
// stands in the column of the kind it counts, over that kind's button.
constexpr std::array<std::size_t, ActionsEnCours::kEmplacements> kColonnes{5, 2, 1, 0, 4, 3, 6};

// Inverse of kColonnes, by linear search: kind 5 gives column 0, kind 0 gives column 3 and kind 6
// stays at 6.
std::size_t colonneDe(std::size_t type) {
    for (std::size_t c = 0; c < kColonnes.size(); ++c)
        if (kColonnes[c] == type) return c;
    // Reached only by a kind missing from kColonnes, which holds 0 to 6 once each.
    return 0;
}

}  // namespace

// ---- lifecycle ----

std::string ActionsEnCours::adresse() const {
    // Built anew for each request, so a pseudo text that changes while the screen lives is picked
    // up by the next poll.
    common::RequeteServeur r(*this, "/empire/construction?id=");
    r.valeur(common::lire(EnCourslogin));
    return r.adresse();
}

void ActionsEnCours::start() {
    startRoutine(Encours(adresse()));
    // Starts the interval at the request just sent; left at 0, temps could make the first update
    // send a second one straight away.
    temps = time();
    copierListesOuvertes();
}

void ActionsEnCours::update() {
    // Nothing in this class writes temps after start, so restarting the interval is left to
    // echeance.
    if (!common::echeance(time(), temps, kIntervalle)) return;
    startRoutine(Encours(adresse()));
    copierListesOuvertes();
}

void ActionsEnCours::copierListesOuvertes() {
    for (std::size_t type : common::kOrdreListesEnCours) {
        const Liste& l = listes[type];
        // This tests the panel's own flag, not whether the list area around it shows. Closing the
        // area must therefore hide the panels too, or polls would go on making copies.
        if (l.panneau && l.panneau->activeSelf()) copier(type);
    }
}

void ActionsEnCours::copier(std::size_t type) {
    // The copy's lifetime is handed over with it: no reference is kept here, so closing a list
    // cannot remove the copies already made.
    shell::copierListe(scene(), listes[type].modele, listes[type].parent, kVieListe);
}

// ---- buttons ----

void ActionsEnCours::BtnEnCours(int i) {
    std::optional<std::size_t> type;
    // `i` is a slot number, not a kind or a column. If element 0 is of kind 2, its icon stands in
    // column 1 but its button still passes 0, and kind 2 is read back from Tableau. Before any
    // reply, or for an unknown key, type stays empty and the area opens with no list.
    if (Tableau) type = common::typeActionEnCours((*Tableau)[i]["typeencours"].texte());
    ouvrirListe(type);
}

void ActionsEnCours::ouvrirListe(std::optional<std::size_t> type) {
    common::ouvrir(LesActionsEnCoursPanel);
    // Hiding every panel before showing one keeps at most one list open, whichever was open
    // before.
    for (const Liste& l : listes) common::afficher(l.panneau, false);
    if (!type) return;
    common::afficher(listes[*type].panneau, true);
    // Copied at once, since the next poll may be up to an interval away and the panel would stay
    // empty until then.
    copier(*type);
}

void ActionsEnCours::DestroyScriptInstance() {
    common::afficher(LesActionsEnCoursPanel, false);
    for (const Liste& l : listes) common::afficher(l.panneau, false);
}

// ---- the request and its reply ----

engine::Routine ActionsEnCours::Encours(std::string url) {
    // The address is taken by value because the routine can outlive the temporary string its
    // callers pass.
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, false, sansIncrustation_);
    // Leaving before appliquer keeps Tableau and the slots from the same earlier reply, so the
    // counter buttons still open the right lists.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void ActionsEnCours::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    // Clears what the previous reply showed: going from five elements to two, slots 2 to 4 would
    // otherwise keep their old icons and counts.
    for (const engine::Ref<engine::Image>& image : ImageEncours) common::afficher(image, false);
    const long long n = reponse.taille();
    // The size is signed, so the slot is cast to match; an empty reply fills nothing and leaves
    // the counters hidden.
    for (std::size_t slot = 0; slot < kEmplacements && static_cast<long long>(slot) < n; ++slot) {
        const common::Valeur element = reponse[slot];
        const std::optional<std::size_t> type = common::typeActionEnCours(element["typeencours"].texte());
        // The slot is skipped, not reused: with an unknown key at element 1, element 2 still fills
        // slot 2, as BtnEnCours expects.
        if (!type) continue;
        if (EnCoursText[slot]) EnCoursText[slot]->text = " " + common::texteEntier(element["nb"].entier());
        if (const engine::Ref<engine::Image>& image = ImageEncours[slot]) {
            // The icon has its own index in the kind's table entry, so SpriteEncours is not
            // indexed by the kind directly.
            image->sprite = SpriteEncours[common::kTypesActionEnCours[*type].icone];
            image->object().setActive(true);
            // Slots fill in the reply's order; each goes over its kind's button.
            if (engine::Object* case_ = image->object().parent())
                if (engine::RectTransform* rt = engine::rectOf(*case_)) {
                    // As floats, so the divisions keep their fractions: kind 0 is in column 3 and
                    // spans 3/7 to 4/7 of the width.
                    const float x = static_cast<float>(colonneDe(*type)),
                                n7 = static_cast<float>(kEmplacements);
                    // The slot around the button moves, not the button, which keeps its offset
                    // within the column.
                    rt->setAnchors({x / n7, 0}, {(x + 1) / n7, 1});
                }
        }
    }
}

// ---- the prefab ----

namespace {

namespace ui = engine::ui;

// Stretches between two anchor fractions, inset by `marge` on every side: a margin of 4 makes the
// size 8 less than the span, shared equally around the centred pivot.
ui::Placement entre(float x0, float x1, float y0, float y1, float marge = 4) {
    return ui::Placement{{x0, y0}, {x1, y1}, {0.5f, 0.5f}, {0, 0}, {-2 * marge, -2 * marge}};
}

// The row template of each kind's list, by kind.
engine::Prefab ligne(std::size_t type, const ActionsEnCoursLiens& liens) {
    const auto ou = [](const engine::Prefab& p) { return p ? p : shell::ligneSimplePrefab(); };
    // The case numbers are indices into common::kTypesActionEnCours and must follow any change of
    // its order. Kinds 0 and 4 alone depend on templates from the caller.
    switch (type) {
        case 0: return ou(liens.ligneRecrutement);
        case 4: return ou(liens.ligneEspionnage);
        case 1: return ligneRecherchePrefab();
        case 2: return ligneConstructionPrefab();
        case 3: return ligneChasserPrefab();
        case 5: return ligneLivraisonEncoursPrefab();
        case 6: return ligneProductionPrefab();
        default: return shell::ligneSimplePrefab();
    }
}

}  // namespace

ActionsEnCoursPrefab buildActionsEnCours(engine::Scene& scene, engine::Object& parent,
                                         const ActionsEnCoursLiens& liens) {
    using A = ActionsEnCours;
    engine::Object& root = ui::element(scene, parent, "ActionEnCoursParent", ui::fill());
    // Hidden before the component is added, so start does not run until the screen is wired and
    // first shown.
    root.setActive(false);
    // Opaque over the whole area, as every menu screen: the town behind is
    // then not drawn.
    ui::panel(scene, root, "Fond", ui::fill());
    auto& a = root.addComponent<A>();
    a.EnCourslogin = liens.EnCourslogin;
    ui::text(scene, root, "Titre", ui::corner({0.5f, 1}, 0, -16, 800, 40), "Actions en cours", 22).alignment =
        engine::TextAnchor::MiddleCenter;

    // The counters: each slot is its icon, a button that opens the list of
    // the kind it shows, with its count over it; hidden until a reply fills it.
    engine::Object& compteurs = ui::element(scene, root, "Compteurs", entre(0, 1, 0.78f, 0.92f, 8));
    for (std::size_t i = 0; i < A::kEmplacements; ++i) {
        const float x0 = static_cast<float>(i) / A::kEmplacements, x1 = static_cast<float>(i + 1) / A::kEmplacements;
        engine::Object& slot = ui::element(scene, compteurs, "EnCours" + std::to_string(i), entre(x0, x1, 0, 1));
        // Bound to the slot number, as the kind a slot shows can change with each reply.
        auto& bouton = ui::button(scene, slot, "ImageEncours" + std::to_string(i), "", ui::at(-28, 0, 56, 56),
                                  ui::call(a, &A::BtnEnCours, static_cast<int>(i)));
        // The icon is the button's own image, so hiding its object also removes the button and the
        // caption under it.
        engine::Image* image = bouton.object().getComponent<engine::Image>();
        a.ImageEncours[i] = image;
        if (engine::Text* t = ui::captionOf(bouton)) {
            // The count beside the icon.
            t->object().setName("EnCoursText" + std::to_string(i));
            t->fontSize = 24;
            t->alignment = engine::TextAnchor::MiddleLeft;
            if (auto* rt = engine::rectOf(t->object())) {
                // Pinned to the icon's right edge at full height, with the pivot on the left: the
                // count begins 8 units past the icon and is 60 wide.
                rt->setAnchors({1, 0}, {1, 1});
                rt->setPivot({0, 0.5f});
                rt->setAnchoredPosition({8, 0});
                rt->setSizeDelta({60, 0});
            }
            a.EnCoursText[i] = t;
        }
        bouton.object().setActive(false);
    }

    // The fixed buttons, one for each kind, in the columns of kColonnes.
    using Bouton = void (A::*)();
    const std::pair<const char*, Bouton> boutons[] = {
        {"Convois", &A::BtnLivraisonEnCours},         {"Constructions", &A::BtnConstructionsEnCours},
        {"Recherches", &A::BtnRecherchesEnCours},     {"Recrutements", &A::BtnRecrutementsEnCours},
        {"Espionnages", &A::BtnEspionnagesEnCours},   {"Chasses", &A::BtnChassesEnCours},
        {"Productions", &A::BtnProductionsEnCours},
    };
    // Checks the number of entries, not their order: kColonnes, boutons and noms have to be
    // reordered together, or counters would stand over the wrong buttons.
    static_assert(std::size(boutons) == kColonnes.size());
    const char* noms[] = {"BtnLivraisonEnCours",    "BtnConstructionsEnCours", "BtnRecherchesEnCours",
                          "BtnRecrutementsEnCours", "BtnEspionnagesEnCours",   "BtnChassesEnCours",
                          "BtnProductionsEnCours"};
    engine::Object& rangee = ui::element(scene, root, "BoutonsEnCours", entre(0, 1, 0.7f, 0.78f, 8));
    for (std::size_t i = 0; i < std::size(boutons); ++i) {
        const float x0 = static_cast<float>(i) / 7, x1 = static_cast<float>(i + 1) / 7;
        ui::button(scene, rangee, noms[i], boutons[i].first, entre(x0, x1, 0, 1), ui::call(a, boutons[i].second));
    }

    // The list area, with one panel per kind.
    engine::Object& zone =
        ui::panel(scene, root, "LesActionsEnCoursPanel", entre(0, 1, 0, 0.7f, 12), glm::vec4(0.24f, 0.19f, 0.14f, 1))
            .object();
    a.LesActionsEnCoursPanel = zone;
    shell::boutonFermer(scene, zone, "Fermer", "X", ui::corner({1, 1}, -6, -6, 40, 40),
                        ui::call(a, &A::DestroyScriptInstance));
    shell::TableViewSettings reglages;
    reglages.abonnementlogin = liens.EnCourslogin;
    reglages.parents = liens.parents;
    for (std::size_t type = 0; type < A::kEmplacements; ++type) {
        const common::TypeActionEnCours& t = common::kTypesActionEnCours[type];
        engine::Object& panneau = ui::element(scene, zone, std::string(t.panneau), entre(0, 1, 0, 1, 0));
        // Lowered by 26 and 68 shorter than the panel, so 60 units stay free at the top, where the
        // close button stands, and 8 at the bottom; the sides get 8 each.
        engine::Object& sousParent =
            ui::element(scene, panneau, std::string(t.parent),
                        ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -26}, {-16, -68}});
        A::Liste& l = a.listes[type];
        l.panneau = panneau;
        l.parent = sousParent;
        // A copy per kind, because the settings are moved into the template below while the shared
        // login and parents are needed again.
        shell::TableViewSettings s = reglages;
        s.name = std::string(t.modele);
        s.lien = "empire/construction/" + std::string(t.cle);
        s.rowTemplate = ligne(type, liens);
        l.modele = shell::tableViewPrefab(std::move(s));
        panneau.setActive(false);
    }
    zone.setActive(false);
    return {&root, &a};
}

}  // namespace town
