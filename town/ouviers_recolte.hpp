#pragma once
// OuviersRecolte: how many workers harvest one resource. The territory screen
// opens it with "/territoire/ouviersrecolte?id=" and the pseudo, "&nom=" and
// the kind; it polls the same every 60 seconds while shown. The slider runs
// from 0 to the server's `maxivalue`, set at `value`; Valider sends
// "&value=" with the slider's number before "&nom=". Only success messages
// show; the popup has no loading overlay.
//
// A number the player chose and has not sent stays on the slider across the
// replies that keep the same maximum. Closing destroys the copy: each opening
// makes a new one.
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace shell {
class PremiereRequete;
}

namespace town {

class OuviersRecolte : public engine::Component {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    // Seconds on the engine clock between two fetches while shown.
    static constexpr double kIntervalle = 60.0;

    engine::Ref<engine::Text> accueillogin;  // the current-pseudo text
    std::string noms;                        // the kind, stored by every request
    common::ReponseServeur Tableau;
    double temps = 0;
    engine::Ref<engine::Slider> mainSlider;
    engine::Ref<engine::Text> NombresText;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;

    void appliquer(const common::ReponseServeur& reponse);

    void Valider();
    // Bound to the slider's change: the player's number beside it.
    void Onchanges();
    void fermerZimor();
    void DestroyScriptInstance();

    // True while the slider holds a number the player moved and has not sent.
    bool choixEnAttente() const { return choixJoueur_; }

  protected:
    void update() override;

  private:
    // Its first request, reached through the openers only, which tie it to
    // this copy (shell/popup_requete.hpp).
    friend class shell::PremiereRequete;
    // One request to `url` followed by "&nom=" `nom`; the opener runs the first
    // as its own routine, tied to this copy.
    engine::Routine ouviersrecolte(std::string url, std::string nom);
    engine::Routine premiereRequete(std::string url, std::string nom) {
        return ouviersrecolte(std::move(url), std::move(nom));
    }

    std::string adresse() const;
    bool recu_ = false;
    bool choixJoueur_ = false;
    float maximum_ = 0;  // the maximum of the last reply
};

struct OuviersRecoltePrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<OuviersRecolte> popup;
};

// The popup's tree under `parent`, as "OuviersRecolte".
OuviersRecoltePrefab buildOuviersRecolte(engine::Scene& scene, engine::Object& parent);

}  // namespace town
