/*
 * Copies a popup's template, gives the copy its first request and shows it, in two ways that
 * differ in who runs that request. In ouvrirPopup the opener runs it, tied to the popup; in
 * ouvrirPopupAutonome the popup runs it as its own routine and needs nothing more from its opener.
 * Both tell the popup its identity before they ask it for the request, and both give nullptr when
 * no copy can be made.
 */
#include "shell/popup_requete.hpp"

#include "common/champs.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace shell {

engine::Object* ouvrirPopup(engine::Component& ouvreur, const engine::Prefab& modele, engine::Object* parent,
                            std::string url) {
    // An empty identity makes the longer form skip ouvertAvec, so the popup is told nothing.
    return ouvrirPopup(ouvreur, modele, parent, std::move(url), IdentiteOuverture{});
}

engine::Object* ouvrirPopup(engine::Component& ouvreur, const engine::Prefab& modele, engine::Object* parent,
                            std::string url, const IdentiteOuverture& identite) {
    if (!modele) return nullptr;
    engine::Object* copie = ouvreur.scene().instantiate(modele, parent ? parent : ouvreur.object().parent());
    if (!copie) return nullptr;
    if (auto* popup = copie->getComponentInChildren<PopupRequete>(true)) {
        // One field filled is enough, and both are then passed, so ouvertAvec can receive one
        // empty value.
        if (!identite.id.empty() || !identite.colonie.empty()) popup->ouvertAvec(identite.id, identite.colonie);
        // Every PopupRequete is a component, hence tracked.
        if (auto* cible = dynamic_cast<engine::Trackable*>(popup))
            ouvreur.startFillRoutine(popup->premiereRequete(std::move(url)), *cible);
    }
    // A template may keep its root hidden; the copy is shown once its request
    // runs, above what is shown already.
    common::auPremierPlan(*copie);
    copie->setActive(true);
    return copie;
}

engine::Object* ouvrirPopupAutonome(engine::Scene& scene, const engine::Prefab& modele, engine::Object* parent,
                                    std::string url) {
    return ouvrirPopupAutonome(scene, modele, parent, std::move(url), IdentiteOuverture{});
}

engine::Object* ouvrirPopupAutonome(engine::Scene& scene, const engine::Prefab& modele, engine::Object* parent,
                                    std::string url, const IdentiteOuverture& identite) {
    if (!modele) return nullptr;
    engine::Object* copie = scene.instantiate(modele, parent);
    if (!copie) return nullptr;
    // This may be null: the dynamic_cast below then gives null as well, and the copy is shown
    // without sending anything.
    auto* popup = copie->getComponentInChildren<PopupRequete>(true);
    if (popup && (!identite.id.empty() || !identite.colonie.empty())) popup->ouvertAvec(identite.id, identite.colonie);
    common::auPremierPlan(*copie);
    copie->setActive(true);
    // Shown first: a routine starts only on an active object.
    if (auto* composant = dynamic_cast<engine::Component*>(popup))
        composant->startFillRoutine(popup->premiereRequete(std::move(url)));
    return copie;
}

}  // namespace shell
