#pragma once
// TerritoireBehaviourScript: the territory screen, on "TerritoireParent". It
// sends "/territoire?id=" with the pseudo when it first opens (with the
// loading overlay) and every 60 seconds after its last reply while shown,
// and shows what the territory yields. The hunting button sends the same path
// with "&combien_vont_chasser=" (the slider) and "&temps=" (the chosen
// `DureeChasse`); the resource buttons open the harvest-workers popup
// (town/ouviers_recolte.hpp) and run its first request; two buttons show the
// protection panel with one attack-bonus being.
//
// A duration the player chose stays chosen across the replies that offer the
// same labels.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "shell/champs_texte.hpp"

namespace town {

class TerritoireBehaviourScript : public engine::Component {
  public:
    // Its close button hides the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    // Seconds on the engine clock between the last reply and the next fetch.
    static constexpr double kIntervalle = 60.0;
    // How it gives way to the gift (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;

    // Texts of `RecolterDesRessources` and of `ChasserDuTerritoire`: the
    // member and the text's name.
    static const std::array<shell::ChampTexte, 9> kTextesRecolte;
    static const std::array<shell::ChampTexte, 5> kTextesChasse;

    engine::Ref<engine::Text> territoirelogin;
    double temps = 0;
    bool test = false;
    std::string nom;  // the kind of the last workers popup opened

    engine::Ref<engine::Slider> ChasserSlider;
    engine::Ref<engine::Dropdown> m_dropdown;
    engine::Prefab OuviersRecoltes;
    engine::Ref<engine::Object> parents;
    engine::Ref<engine::Object> FinirConctruction1;
    engine::Ref<engine::Object> TrerritoireParent, BonusProtectionParent;
    engine::Ref<engine::Object> MaliSadjo, Wagadousaba, Dougamassa, Konjoba, Nganba;
    engine::Ref<engine::Object> Chargement, MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Text> ouvrieresLibresText;
    std::array<engine::Ref<engine::Text>, 9> textesRecolte;  // same order as kTextesRecolte
    std::array<engine::Ref<engine::Text>, 5> textesChasse;

    engine::Routine Recolter(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

    void BtnChasser();
    // `kind` "bois", "terre", "pierre" or "nourriture"; another leaves `nom`.
    void BtnOuvrierRecolte(const std::string& kind);
    void OnchangeSlider();
    void BtnAfficherMaliSadjo();
    void BtnAfficherWagadousaba();
    // Back from the protection panel to the territory.
    void BtnAfficherTerritoire();
    void DestroyScriptInstance();

  protected:
    void start() override;
    void update() override;

  private:
    std::string adresse() const;
    void afficherProtection(const engine::Ref<engine::Object>& etre);
};

struct TerritoirePrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<TerritoireBehaviourScript> ecran;
};

// The screen's tree under `parent`, as "TerritoireParent", hidden until the
// hub shows it. The pseudo, the gift, the popup template and its parent are
// wired by the caller.
TerritoirePrefab buildTerritoire(engine::Scene& scene, engine::Object& parent);

}  // namespace town
