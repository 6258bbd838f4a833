/*
 * Ends a plot's construction and draws its countdown, in two components that do not read each
 * other: each has its own dure and temps, so a new duration must be given to both. The site's
 * RefaireTag ties every worker to the site through gameObjects, and update follows that tie by
 * name to remove them before destroying its own object.
 */
#include "town/chantier.hpp"

#include <algorithm>

#include "common/compte_rebours.hpp"
#include "engine/core/scene.hpp"
#include "engine/world/transform.hpp"
#include "town/extended_flycam.hpp"
#include "town/follow_mouse.hpp"
#include "town/objets_ville.hpp"

namespace town {

// ---- construction site ----

void ConstructeursEncours::RefaireTag() {
    target.clear();
    if (typebatiment.empty()) return;
    engine::Object* parent = ExtendedFlycams ? ExtendedFlycams->MaisonParent.get() : nullptr;
    std::vector<engine::Ref<engine::Object>> tagues;
    if (ExtendedFlycams)
        tagues = ExtendedFlycams->tagues(typebatiment);
    else
        for (engine::Object* o : scene().findAllWithTag(typebatiment)) tagues.push_back(*o);
    for (const engine::Ref<engine::Object>& o : tagues) {
        if (!o) continue;
        target.push_back(o);
        if (!followMouse) continue;
        engine::Object* ouvrier = scene().instantiate(followMouse, parent);
        if (!ouvrier) continue;
        ouvrier->transform().setPosition(o->transform().position() + glm::vec3(0.5f, 0, 0));
        if (auto* f = ouvrier->getComponent<FollowMouse>()) {
            f->typebatiment = TypeBatiment;
            f->gameObjects = object();
        }
        ouvrier->setActive(true);
    }
}

void ConstructeursEncours::relancer(long long secondes) {
    dure = secondes;
    // The origin moves with the duration; otherwise time already spent would be taken off the new
    // one.
    temps = time();
}

void ConstructeursEncours::start() {
    temps = time();
    RefaireTag();
}

void ConstructeursEncours::update() {
    if (common::secondesRestantes(dure, time() - temps) > 0) return;
    engine::Object* batiment = scene().find("B" + std::to_string(id));
    if (!batiment) return;  // waits, frame after frame, for its building
    // Its workers are found by their home's name, the site's.
    for (FollowMouse* f : scene().findComponents<FollowMouse>())
        if (f->gameObjects && f->gameObjects->name() == object().name())
            scene().destroy(f->object());
    if (auto* maison = batiment->getComponent<MaisonRoyalBehaviourScript>()) {
        // Raised first, so Maison receives the new level: a building at 3 is rebuilt as 4.
        maison->emplacementniveau += 1;
        maison->Maison(maison->emplacementniveau);
    }
    scene().destroy(object());
}

// ---- countdown ----

void TimerBatment::relancer(long long secondes) {
    dure = secondes;
    temps = time();
    afficher();
}

void TimerBatment::start() {
    temps = time();
    // Emptied here because afficher returns without touching the bar when no time is left.
    if (LoadingBar1) LoadingBar1->fillAmount = 0;
    afficher();
}

void TimerBatment::update() {
    if (common::secondesRestantes(dure, time() - temps) <= 0) {
        scene().destroy(object());
        return;
    }
    afficher();
}

void TimerBatment::afficher() {
    const long long ecoule = common::arrondiPair(time() - temps);
    const long long reste = dure - ecoule;
    // Also guards the division below: a dure of 0 never gets past this line. With 10 seconds and 4
    // elapsed, the bar is at 0.4 and the text shows 6.
    if (reste <= 0) return;
    if (LoadingBar1)
        LoadingBar1->fillAmount =
            std::clamp(static_cast<float>(static_cast<double>(ecoule) / dure), 0.0f, 1.0f);
    if (TexttempsConstruction) TexttempsConstruction->text = common::formeHorlogeSure(reste);
}

}  // namespace town
