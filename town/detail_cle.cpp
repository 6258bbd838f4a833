/*
 * Holds what the key-detail panels share; the time left is worked out afresh from `temps` at each
 * call, so no counter has to be kept in step between frames.
 */
#include "town/detail_cle.hpp"

#include "common/champs.hpp"
#include "common/compte_rebours.hpp"
#include "common/requete_serveur.hpp"
#include "shell/list_view/ligne_texte.hpp"

namespace town {

void DetailCle::FermerZimor() {
    common::afficher(MessageSuccessPanel, false);
}

void DetailCle::DestroyScriptInstance() {
    common::fermer(*this);
}

engine::HttpRequest DetailCle::requeteCle(const std::string& url, const std::string& cle) {
    return common::RequeteServeur::prolonger(url).litteral("&nom=").valeur(cle).post();
}

long long DetailCle::compteRebours(const engine::Ref<engine::Text>& texte, long long duree) const {
    const long long reste = common::secondesRestantes(duree, time() - temps);
    if (reste > 0) common::ecrire(texte, common::formeHorlogeSure(reste));
    return reste;
}

void DetailCle::image(const engine::Ref<engine::Image>& cible,
                      const std::vector<std::string>& images, int index) {
    // The sign test comes before the cast, as -1 turned into a size_t would be a huge number; an
    // unset `cible` leaves nothing to change.
    if (cible && index >= 0 && static_cast<size_t>(index) < images.size())
        cible->sprite = images[static_cast<size_t>(index)];
}

}  // namespace town
