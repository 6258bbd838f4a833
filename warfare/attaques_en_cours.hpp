#pragma once
// The liberations and attacks under way.
//
// Attaque: the list row of one attack under way. AttaqueMessageBehaviourScript:
// the notice that cancels one ("/army/attaquer?id=<pseudo>&cancel_att=<id>").
//
// The screen "ColonisationParent" holds the list of Decoloniser rows and the
// list of Attaque rows, with the two cancellation notices hidden beside them:
// nothing opens the notices or names what they cancel.
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace warfare {

class DecolonisationMessageBehaviourScript;

class Attaque : public shell::TableViewCell {
  public:
    engine::Ref<engine::Text> VousAvezUneAttaqueEnCoursText, TroupesEnvoyeesLibeletText, TroupesEnvoyeesDatatText,
        PourcentageDePerteAvantRepliLibeletText, PourcentageDePerteAvantRepliDataText, DebutAttaqueLibeletText,
        DebutAttaqueDataText, DateRapportLibeletText, DateRapportDataText, AucuneAttaqueEncoursText;
    engine::Ref<engine::Object> AttaqueEncoursPanel, AucuneAttaqueEncoursPanel;

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override;

  protected:
    void update() override { Display(); }
};
engine::Prefab ligneAttaquePrefab();

class AttaqueMessageBehaviourScript : public engine::Component {
  public:
    // Its close button hides the notice (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    engine::Ref<engine::Text> VousAvezUneAttaqueEnCoursText, NomEmpireText, PossesseurEmpireText,
        TroupesEnvoyeesLibeletText, TroupesEnvoyeesDatatText, PourcentageDePerteAvantRepliLibeletText,
        PourcentageDePerteAvantRepliDataText, DebutAttaqueLibeletText, DebutAttaqueDataText, DateRapportLibeletText,
        DateRapportDataText, AnnulerAttaqueButtonText;
    engine::Ref<engine::Text> AttaquMessageLogin;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Button> AnnulerAttaqueButton;
    common::ReponseServeur obj;
    // Held as the template holds it: nothing sets it.
    std::string idattaque;

    void annulerAttaque();
    void DestroyScriptInstance();

  private:
    engine::Routine annuler(std::string url);
};

struct AttaqueMessagePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<AttaqueMessageBehaviourScript> notice;
};
// The notice under `parent`, as "AttaqueMessage", hidden.
AttaqueMessagePrefab buildAttaqueMessage(engine::Scene& scene, engine::Object& parent,
                                         engine::Ref<engine::Text> login = {});

// What the screen's lists are wired to: scene data.
struct ColonisationLiens {
    engine::Ref<engine::Text> login;
    std::string lienDecolonisations = "army/decolonisationsEnCours";
    std::string lienAttaques = "army/attaquesEnCours";
};

struct ColonisationPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<AttaqueMessageBehaviourScript> noticeAttaque;
    engine::Ref<DecolonisationMessageBehaviourScript> noticeDecolonisation;
};
// The screen under `parent`, as "ColonisationParent", hidden.
ColonisationPrefab buildColonisation(engine::Scene& scene, engine::Object& parent, const ColonisationLiens& liens);

}  // namespace warfare
