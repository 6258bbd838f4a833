#pragma once
// SettingEntrainement: the training-ground panel for one band on one plot. It
// asks "/assemblee/detailserviceassemblee?id=" with the pseudo, "&nom=" with
// the training key and "&emplacement=" with the plot. Its opener chooses the
// variant: shown, it presents the training's conditions (name and level, the
// four costs with their marks, the level required, the duration); hidden, its
// request carries "?action=construction&id=" and orders the training, and an
// accepted order puts the band's figure and countdown on the plot. The hidden
// copy goes once its reply is in. It shows no status message and does not
// poll.
#include <array>
#include <glm/glm.hpp>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "town/panneaux_ville.hpp"

namespace town {

class ExtendedFlycam;

class SettingEntrainement : public engine::Component, public PanneauBatiment {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    // A cost that suffices and one that does not; a requirement met or not.
    static constexpr glm::vec4 kVert{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kRouge{1.0f, 0.0f, 0.0f, 1.0f};

    std::string arme_arc_pontes;  // the training key
    std::string emplacements;     // the plot, as text
    common::ReponseServeur Tableau;
    bool test = true;   // every request shows `Chargement`
    double temps = 0;   // engine seconds at which the request shown was sent
    bool recu = false;  // a reply is held
    engine::Ref<ExtendedFlycam> extendedFlycam;

    engine::Ref<engine::Text> ServiceTitreText, ServiceTemps, ServiceTextTerrain;
    // Wood, earth, stone, food: ServiceCauris, ServiceOr, ServiceFer,
    // ServiceNourriture and their marks C, O, F, N.
    std::array<engine::Ref<engine::Text>, 4> ServiceCout;
    std::array<engine::Ref<engine::Image>, 4> ValideServiceRessource, NonValideServiceRessource;
    engine::Ref<engine::Object> ValideService, NonValideService;
    engine::Ref<engine::Object> Chargement;

    // url: base address + "/assemblee/detailserviceassemblee?id=" + pseudo,
    // or with "?action=construction&id=" for an order; "&nom=" + key and
    // "&emplacement=" + plot follow.
    engine::Routine ListeEntrainement(std::string url, std::string cle, std::string emplacement);
    // The detail panel hands its town view to the order; without one the
    // template's serves.
    void donnerVille(const engine::Ref<ExtendedFlycam>& ville) override {
        if (ville) extendedFlycam = ville;
    }

    void DestroyScriptInstance();

  protected:
    void update() override;

  private:
    engine::Routine premiereRequete(std::string url, std::string cle,
                                    std::string emplacement) override {
        return ListeEntrainement(std::move(url), std::move(cle), std::move(emplacement));
    }
    void afficherReponse();
    // The figure and countdown of an accepted order, and the plot's record
    // marked as training, so that the figure outlives its first frame.
    void placerEntrainement();
};

struct SettingEntrainementPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<SettingEntrainement> panneau;
};
// The panel under `parent`, hidden (its opener shows the conditions).
SettingEntrainementPrefab buildSettingEntrainement(engine::Scene& scene, engine::Object& parent);

}  // namespace town
