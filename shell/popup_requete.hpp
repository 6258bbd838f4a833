#pragma once
// A popup that an opener fills with one request: the opener creates a copy of
// the popup's template, starts the popup's first request as its own routine
// (it is the opener's: hiding or destroying the opener drops the reply) tied
// to the copy (destroying the copy drops it too), and shows the copy. Every
// opener goes through ouvrirPopup(); screens and rows never start another
// component's routine by hand.
//
// A first request only fills its copy: the server shows a screen on it and
// changes nothing. So it is started as a filling routine
// (engine::Component::startFillRoutine): when its copy goes, or its opener is
// hidden, before a connection has taken the request, the request is never
// sent, and the places ahead of the live popup's request are not kept by
// popups that are gone. A copy that is not shown (a training order's hidden
// copy) exists for the order its request carries: that one is an ordinary
// routine, sent whatever becomes of the copy.
//
// Sections: the typed opener (a first request with any arguments, or none);
// the openers of a PopupRequete (an address only); the popup's side.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/champs.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"

namespace shell {

// ---- the typed opener ----

// Where and how an opener shows the copy it makes.
struct Copie {
    engine::Object* parent = nullptr;  // made under it; under the scene's root when null
    bool auPremierPlan = true;         // lifted above what is shown (common::auPremierPlan)
    // Shown once its request runs. A hidden copy (a training order's) carries
    // an order: its request is sent even when the copy goes before it leaves.
    bool montrer = true;
};

// What the opener made: the copy, and its popup (null when it has none).
// Both valid for this frame.
template <class Popup>
struct Ouvert {
    engine::Object* copie = nullptr;
    Popup* popup = nullptr;
};

// The one way to a popup's first request. A popup keeps its first request
// private, `premiereRequete(...)`, and names this class its friend; only the
// openers reach it, and they start it tied to the popup, so that a first
// request started untied does not compile.
class PremiereRequete {
    template <class Popup, class... Args>
    friend Ouvert<Popup> ouvrirPopup(engine::Component& ouvreur, const engine::Prefab& modele, const Copie& copie,
                              const std::function<void(Popup&)>& preparer, Args&&... args);

    template <class Popup, class... Args>
    static engine::Routine de(Popup& popup, Args&&... args) {
        return popup.premiereRequete(std::forward<Args>(args)...);
    }
};

// A copy of `modele` as `copie` says, its `Popup` component (on the copy or
// under it) set up by `preparer` when there is one, then, when `args` are
// given, its first request `premiereRequete(args...)` run by `ouvreur` and
// tied to the popup (without `args` the popup has no request: `preparer`
// fills it); then the copy shown. Nothing when the template is empty; a copy
// without a `Popup` is shown all the same.
template <class Popup, class... Args>
Ouvert<Popup> ouvrirPopup(engine::Component& ouvreur, const engine::Prefab& modele, const Copie& copie,
                          const std::function<void(Popup&)>& preparer, Args&&... args) {
    if (!modele) return {};
    engine::Object* objet = ouvreur.scene().instantiate(modele, copie.parent);
    if (!objet) return {};
    Popup* popup = objet->getComponentInChildren<Popup>(true);
    if (popup) {
        if (preparer) preparer(*popup);
        if constexpr (sizeof...(Args) > 0) {
            const engine::Trackable* cible = nullptr;
            if constexpr (std::is_base_of_v<engine::Trackable, Popup>)
                cible = popup;
            else
                cible = dynamic_cast<const engine::Trackable*>(popup);
            if (cible) {
                engine::Routine premiere = PremiereRequete::de(*popup, std::forward<Args>(args)...);
                if (copie.montrer)
                    ouvreur.startFillRoutine(std::move(premiere), *cible);
                else
                    ouvreur.startRoutine(std::move(premiere), *cible);
            }
        }
    }
    if (copie.montrer) {
        // A template may keep its root hidden; the copy is shown once its
        // request runs.
        if (copie.auPremierPlan) common::auPremierPlan(*objet);
        objet->setActive(true);
    }
    return {objet, popup};
}

// ---- the openers of a PopupRequete ----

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

// ---- the popup's side ----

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
    popup->appliquer(common::ReponseServeur(std::move(resultat.text)));
}

}  // namespace shell
