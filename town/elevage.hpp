#pragma once
// Elevage: the stable's breeding panel for one animal (its name, description,
// count and picture). It asks "/assemblee/elevage?id=" with the pseudo and
// "&nom=" with the animal; a slaughter sends the same path with
// "&egorger=egorger&type=" the animal and "&nombre=1" before "&nom=". Each
// press of a breeding button opens a copy; it does not poll.
#include <string>
#include <vector>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "town/panneaux_ville.hpp"

namespace town {

class Elevage : public engine::Component, public PanneauBatiment {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    engine::Ref<engine::Text> login;  // the current-pseudo text
    std::string elements;             // the animal key of the last request
    std::string noms1;                // the key last handed to the description popup
    common::ReponseServeur Tableau;

    engine::Ref<engine::Text> Nom, Description, Nombre;
    engine::Ref<engine::Image> animal, Imageanimal;
    std::vector<std::string> Sprites;  // the pictures of common::kTypesAnimal, by index
    engine::Prefab Information;
    engine::Ref<engine::Object> parents;
    engine::Ref<engine::Object> Chargement, MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;

    // url: base address + "/assemblee/elevage?id=" + pseudo, with its
    // parameters; "&nom=" + the animal follows. Shows `Chargement`.
    engine::Routine ElementElevage(std::string url, std::string cle);

    // One press slaughters one animal, whatever the button's argument.
    void BtEgorger(const std::string& ignore);
    void Btnescription();
    void fermerZimor();
    void DestroyScriptInstance();

  private:
    engine::Routine premiereRequete(std::string url, std::string cle, std::string) override {
        return ElementElevage(std::move(url), std::move(cle));
    }
};

struct ElevagePrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<Elevage> panneau;
};
// The panel under `parent`, hidden (its opener shows it).
ElevagePrefab buildElevage(engine::Scene& scene, engine::Object& parent);

}  // namespace town
