#pragma once
// A popup that an opener fills with one request: the opener creates a copy of
// the popup's template, starts the popup's first request as its own routine
// (it is the opener's: hiding or destroying the opener drops the reply) tied
// to the copy (destroying the copy drops it too), and shows the copy. Every
// opener goes through ouvrirPopup(); screens and rows never start another
// component's routine by hand.
#include <string>
#include <string_view>

#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "engine/core/component.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Object;
class Scene;
}

namespace shell {

// A copy of `modele` under `parent` (the opener's parent when null), its first
// request to `url` run by `ouvreur` and tied to the copy, then the copy shown.
// The copy, valid for this frame; nullptr when the template is empty.
engine::Object* ouvrirPopup(engine::Component& ouvreur, const engine::Prefab& modele, engine::Object* parent,
                            std::string url);
// A copy of `modele` under `parent` (the scene's root when null), shown, then
// its first request to `url` run by the copy itself: for an opener that goes
// as it opens the copy (the map's target popup opening the espionage screen),
// whose reply still fills the copy. The copy, valid for this frame; nullptr
// when the template is empty.
engine::Object* ouvrirPopupAutonome(engine::Scene& scene, const engine::Prefab& modele, engine::Object* parent,
                                    std::string url);

// What the address names besides itself, for a popup that keeps it (the
// battle that an attack popup is): the identifier and the colony.
struct IdentiteOuverture {
    std::string id;
    std::string colonie;
};
// As above, the popup first told `identite`.
engine::Object* ouvrirPopup(engine::Component& ouvreur, const engine::Prefab& modele, engine::Object* parent,
                            std::string url, const IdentiteOuverture& identite);
// The copy running its own first request, first told `identite`: the attack
// popup, a battle that hides the row or the card that opens it.
engine::Object* ouvrirPopupAutonome(engine::Scene& scene, const engine::Prefab& modele, engine::Object* parent,
                                    std::string url, const IdentiteOuverture& identite);

// The popup's side. Its first request is reachable from ouvrirPopup only, so
// that no opener can start it without tying it to the copy.
class PopupRequete {
public:
    virtual ~PopupRequete() = default;

protected:
    // The popup's first request, to the complete address `url`.
    virtual engine::Routine premiereRequete(std::string url) = 0;
    // Told before the first request, by an opener that names them.
    virtual void ouvertAvec(std::string_view /*id*/, std::string_view /*colonie*/) {}
    friend engine::Object* ouvrirPopup(engine::Component&, const engine::Prefab&, engine::Object*, std::string);
    friend engine::Object* ouvrirPopup(engine::Component&, const engine::Prefab&, engine::Object*, std::string,
                                       const IdentiteOuverture&);
    friend engine::Object* ouvrirPopupAutonome(engine::Scene&, const engine::Prefab&, engine::Object*, std::string,
                                               const IdentiteOuverture&);
};

// The usual first request of such a popup: a POST of `url`, showing
// `chargement` when there is one, then popup->appliquer(reply) if the popup is
// still there. A failure writes the failure line and leaves the overlay up.
template <class Popup>
engine::Routine requetePopup(Popup* cible, std::string url, engine::Ref<engine::Object> chargement) {
    engine::Ref<Popup> popup(cible);
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, static_cast<bool>(chargement), chargement);
    if (!popup) co_return;
    if (!common::reussi(*popup, resultat)) co_return;
    popup->appliquer(common::ReponseServeur(resultat.text));
}

}  // namespace shell
