#pragma once
// ActionsEnCours: the running-actions screen. It counts the empire's running
// actions of each kind (recruitments, researches, constructions, hunts,
// espionages, convoys, resource-field upgrades) from "/empire/construction",
// each counter a blank and the count beside the kind's icon, and opens the
// list of one kind's running actions below them.
//
// Requests: POST "/empire/construction?id=" the pseudo, with no overlay, when
// the screen first shows and strictly more than every 10 seconds while it
// shows (shown again after a while, it fetches at its first frame). The
// reply is an array; element k fills counter slot k (0 to 6): a known kind
// shows its icon and " " + `nb`, any other key leaves its slot hidden, and
// elements past the seventh are ignored. A failed fetch logs the failure
// line and leaves the counters as they were.
//
// Lists: a counter's button opens the list of the kind its slot shows, a
// fixed button the list of its own kind. An open list lives as a sequence
// of copies of its list template under its parent, each made at the opening
// or at a poll and destroyed 10 seconds after it was made (each copy
// downloads its rows once), so that two copies overlap for a moment.
// Closing the list area stops the copies; those made go at their time.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace town {

class ActionsEnCours : public engine::Component {
  public:
    // Seconds on the engine clock.
    static constexpr double kIntervalle = 10.0;
    static constexpr double kVieListe = 10.0;
    static constexpr std::size_t kEmplacements = 7;

    engine::Ref<engine::Text> EnCourslogin;
    // The last reply; none until the first.
    std::optional<common::ReponseServeur> Tableau;
    double temps = 0;

    // The counter slots, filled in the reply's order.
    std::array<engine::Ref<engine::Text>, kEmplacements> EnCoursText;
    std::array<engine::Ref<engine::Image>, kEmplacements> ImageEncours;
    // The kinds' icons, by icon index (common::kTypesActionEnCours).
    std::array<std::string, kEmplacements> SpriteEncours{
        "encours_recrutement", "encours_recherches", "encours_batiments", "encours_chasse",
        "encours_espionnage",  "encours_convois",    "encours_ressources"};

    engine::Ref<engine::Object> LesActionsEnCoursPanel;
    // One kind's list: its panel, its list template and the parent its
    // copies are made under. By kind, in common::kTypesActionEnCours's order.
    struct Liste {
        engine::Ref<engine::Object> panneau;
        engine::Prefab modele;
        engine::Ref<engine::Object> parent;
    };
    std::array<Liste, kEmplacements> listes;

    // Opens the list of the kind at element `i` of the last reply.
    void BtnEnCours(int i);
    void BtnLivraisonEnCours() { ouvrirListe(5); }
    void BtnConstructionsEnCours() { ouvrirListe(2); }
    void BtnRecherchesEnCours() { ouvrirListe(1); }
    void BtnRecrutementsEnCours() { ouvrirListe(0); }
    void BtnEspionnagesEnCours() { ouvrirListe(4); }
    void BtnChassesEnCours() { ouvrirListe(3); }
    void BtnProductionsEnCours() { ouvrirListe(6); }
    // Hides the list area and its seven panels; the counters stay.
    void DestroyScriptInstance();

    void appliquer(const common::ReponseServeur& reponse);

  protected:
    void start() override;
    void update() override;
    engine::Routine Encours(std::string url);

  private:
    std::string adresse() const;
    // Shows the list area with that kind's list open (none for no kind).
    void ouvrirListe(std::optional<std::size_t> type);
    // A copy of each shown list, in the order of common::kOrdreListesEnCours.
    void copierListesOuvertes();
    void copier(std::size_t type);
    // The fetch shows no overlay.
    engine::Ref<engine::Object> sansIncrustation_;
};

// What the screen's lists hand their rows.
struct ActionsEnCoursLiens {
    engine::Ref<engine::Text> EnCourslogin;
    engine::Ref<engine::Object> parents;
    // The army's rows of the recruitments' and the espionages' lists; the
    // plain row without them.
    engine::Prefab ligneRecrutement, ligneEspionnage;
};

struct ActionsEnCoursPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<ActionsEnCours> ecran;
};

// The screen under `parent` as "ActionEnCoursParent", hidden, its list area
// hidden. The lists' server paths are "empire/construction/" and the kind's
// key.
ActionsEnCoursPrefab buildActionsEnCours(engine::Scene& scene, engine::Object& parent,
                                         const ActionsEnCoursLiens& liens = {});

}  // namespace town
