#pragma once
// MyArmees: the troop moves of one unit kind between the three places
// (common/lieux_troupes.hpp), asked of "/myarmy/deplacement?id=" with the
// pseudo and "&TypeSofa=" with the key: the captions from `langue`, the two
// lists of places (an empty first choice, then loge, dome, terrain) and the
// slider bounded by the kind's count at the chosen origin. It asks again every
// 20 seconds while shown; the move sends "&move&nombre=" the slider,
// "&type=" the key, "&origine=" and "&destination=" the places' numbers (0
// for none), then "&TypeSofa=".
//
// A template the unit detail opens, running the first request itself (no
// overlay: the panel's `test` is false until it starts). The places the
// player chose stay chosen across the replies that offer the same captions,
// and the slider then keeps to the count at the kept origin.
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace shell {
class PremiereRequete;
}

namespace warfare {

class MyArmees : public engine::Component {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    static constexpr double kIntervalle = 20.0;

    std::string TypeSofas;  // the key, set as each request goes out
    engine::Ref<engine::Text> myarmylogin;
    engine::Ref<engine::Dropdown> DeplacementDeLaDropdown;  // origin
    engine::Ref<engine::Dropdown> DeplacementVersDropdown;  // destination
    engine::Ref<engine::Slider> DeplacementSlider;
    engine::Ref<engine::Text> NbreSofasdeplaces;
    engine::Ref<engine::Text> SofaHeader, SofaNobre, DeplacementDeLaDropdownLabel,
        DeplacementVersDropdownLabel, DeplacementDeplacerButtonText;
    common::ReponseServeur Tableau;
    double temps = 0;
    bool test = false;
    engine::Ref<engine::Object> Chargement, MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessText;

    void appliquer(const common::ReponseServeur& reponse);

    void BtnDeplacer();
    // The origin list changed: the slider's maximum is the kind's count there.
    void Deplacement();
    // The slider moved: its number shown.
    void Changeslider();
    void FermerZimor();
    void DestroyScriptInstance();

  protected:
    void start() override;
    void update() override;

  private:
    // Its first request, reached through the openers only, which tie it to
    // this copy (shell/popup_requete.hpp).
    friend class shell::PremiereRequete;
    // url: base address + "/myarmy/deplacement?id=" + pseudo and the move's
    // pairs; "&TypeSofa=" + `cle` follows.
    engine::Routine ListeMonArmee(std::string url, std::string cle);
    engine::Routine premiereRequete(std::string url, std::string cle) {
        return ListeMonArmee(std::move(url), std::move(cle));
    }

    std::string adresse() const;
    // The kind's count at the place of that move-panel number; false for 0.
    bool compteA(int origine, float& compte) const;
};

struct MyArmeesPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<MyArmees> panneau;
};
// The panel under `parent`, hidden (the unit detail shows it).
MyArmeesPrefab buildMyArmees(engine::Scene& scene, engine::Object& parent);

}  // namespace warfare
