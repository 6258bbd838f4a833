#pragma once
// A popup that an opener fills with one request: the opener creates a copy of
// the popup's template, starts the returned routine on itself (the request
// belongs to the opener) and shows the copy. The routine keeps a Ref to the
// popup, so a copy closed before its reply arrives is simply not filled.
#include <string>

#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace shell {

class PopupRequete {
public:
    virtual ~PopupRequete() = default;
    // The popup's first request, to the complete address `url`.
    virtual engine::Routine premiereRequete(std::string url) = 0;
};

// The usual first request of such a popup: a POST of `url`, showing
// `chargement` when there is one, then popup->appliquer(reply) if the popup is
// still there. A failure writes the failure line and leaves the overlay up.
template <class Popup>
engine::Routine requetePopup(Popup* popup, std::string url, engine::Ref<engine::Object> chargement) {
    engine::Ref<Popup> self(popup);
    engine::HttpRequest requete;
    requete.method = engine::HttpMethod::Post;
    requete.url = std::move(url);
    engine::HttpResult resultat = co_await common::envoyer(requete, static_cast<bool>(chargement), chargement);
    if (!self) co_return;
    if (!common::reussi(*self, resultat)) co_return;
    self->appliquer(common::ReponseServeur(resultat.text));
}

}  // namespace shell
