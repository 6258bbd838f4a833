#pragma once
// DetailMembreAlliance: a member's contribution and the member's count of each
// of the eight unit kinds, opened from a members row, which starts its one
// request `DetailAlliance` (POST "/alliance/detailMembres?id=" the viewer
// "&id_user=" the member) on itself: the popup is filled only while that row
// lives. The overlay shows until the reply is applied; the reply's `detail`
// fills the seventeen texts as they stand, and its status messages are not
// shown. Closing destroys the copy: each opening makes a new one.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"
#include "shell/popup_requete.hpp"

namespace social {

class DetailMembreAlliance : public engine::Component, public shell::PopupRequete {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    using Texte = engine::Ref<engine::Text>;

    // One unit kind: the keys of its count and of its caption in `detail`,
    // and the names of the texts they go into.
    struct Unite {
        const char* nombre;
        const char* titre;
        Texte DetailMembreAlliance::*texteNombre;
        Texte DetailMembreAlliance::*texteTitre;
        const char* nomNombre;
        const char* nomTitre;
    };
    static const std::array<Unite, 8> kUnites;

    Texte ContributionJoueurData;
    Texte nombreSoldate, nombreFugasse, nombreFeu, nombreConcierge, nombreTuese, nombreBarbare,
        nombreArtilleuse, nombreTank;
    Texte TitreSoldate, TitreFugasse, TitreFeu, TitreConcierge, TitreTuese, TitreBarbare,
        TitreArtilleuse, TitreTank;
    // The popup's panel and its loading overlay.
    engine::Ref<engine::Object> detailPanel;
    engine::Ref<engine::Object> Chargement;

    void appliquer(const common::ReponseServeur& reponse);
    void ferme();

  protected:
    engine::Routine DetailAlliance(std::string url);
    engine::Routine premiereRequete(std::string url) override {
        return DetailAlliance(std::move(url));
    }
};

struct DetailMembreAlliancePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<DetailMembreAlliance> popup;
};

// The popup's tree under `parent`, as "DetailMembreAlliance".
DetailMembreAlliancePrefab buildDetailMembreAlliance(engine::Scene& scene, engine::Object& parent);

}  // namespace social
