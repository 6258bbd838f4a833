/*
 * Keeps the placed town objects in step with the town view's snapshot. Buildings, locks and fields
 * note the time in start, then sleep between checks five seconds apart, while the training figure
 * asks in every frame. They read the snapshot through their reference to the town view and test
 * that reference first, since the view can be missing. Buildings and locks also wait until a
 * snapshot has arrived.
 */
#include "town/objets_ville.hpp"

#include <algorithm>

#include "common/rafraichissement.hpp"
#include "common/reponse_serveur.hpp"
#include "common/types_ville.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/random.hpp"
#include "engine/world/mesh.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/transform.hpp"
#include "town/extended_flycam.hpp"

namespace town {

namespace {
constexpr double kVerification = 5.0;  // seconds between an object's checks
}

// ---- building ----

void MaisonRoyalBehaviourScript::montrer(long long niveau) {
    // The level is capped at the number of parts: level 7 with 4 parts shows 4. Zero or a negative
    // level runs no step, and a lower level hides nothing already shown.
    const long long n = std::min<long long>(niveau, static_cast<long long>(objets.size()));
    for (long long i = 0; i < n; ++i)
        if (objets[static_cast<size_t>(i)]) objets[static_cast<size_t>(i)]->setActive(true);
}

int MaisonRoyalBehaviourScript::partiesVisibles() const {
    int n = 0;
    for (const auto& o : objets)
        if (o && o->activeSelf()) ++n;
    return n;
}

// Applies a level at once, without waiting for the next check; `emplacementniveau` is left as it
// was.
void MaisonRoyalBehaviourScript::Maison(long long niveau) {
    if (niveaubatiementScript) niveaubatiementScript->ecrire(std::to_string(niveau));
    montrer(niveau);
}

void MaisonRoyalBehaviourScript::start() {
    // Without a town view the level is 0: no part is turned on and the label reads "0".
    emplacementniveau =
        ExtendedFlycams ? ExtendedFlycams->enregistrement(Emplacement)["emplacementniveau"].entier()
                        : 0;
    montrer(emplacementniveau);
    if (niveaubatiementScript) niveaubatiementScript->ecrire(std::to_string(emplacementniveau));
    temps = time();
}

void MaisonRoyalBehaviourScript::update() {
    // Returning before the sleep is set means the first snapshot is looked for again in the next
    // frame.
    if (!ExtendedFlycams || !ExtendedFlycams->instantaneRecu) return;
    // Nothing to do before its next check: it sleeps till then.
    const bool due = common::echeance(time(), temps, kVerification);
    sleepUntil(temps + kVerification);
    if (!due) return;
    montrer(ExtendedFlycams->enregistrement(Emplacement)["emplacementniveau"].entier());
}

// ---- lock ----

void CadenasScript::start() {
    temps = time();
    // Remembered once, because the reference alone could not later tell a lock placed by hand from
    // one whose town view has gone.
    avecVille_ = static_cast<bool>(ExtendedFlycams);
}

void CadenasScript::update() {
    if (!avecVille_) {
        // A lock placed by hand leaves after its first five seconds.
        if (common::echeance(time(), temps, kVerification)) scene().destroy(object());
        else sleepUntil(temps + kVerification);
        return;
    }
    // A town view gone with the scene leaves the lock as it is.
    if (!ExtendedFlycams || !ExtendedFlycams->instantaneRecu) return;
    // Nothing to do before its next check: it sleeps till then.
    const bool due = common::echeance(time(), temps, kVerification);
    sleepUntil(temps + kVerification);
    if (!due || Emplacement == 0) return;
    bool ouvert = false;
    // A field lock's type gives a resource, and its slot opens when `possible` is 1; any other
    // type is a plot lock and asks DestoryCle.
    if (const common::TypeRessource* r = common::typeRessourceParCadenas(types))
        ouvert = ExtendedFlycams->champ(r->lettre, Emplacement)["possible"].entier() == 1;
    else
        ouvert = ExtendedFlycams->DestoryCle(Emplacement) == 1;
    if (ouvert) scene().destroy(object());
}

// ---- field ----

void RessourcesScript::pasCultivateur(float portee) {
    // Moves the farmer one frame's distance, 0.0024 units at speed 0.12 and 0.02 s, then looks
    // ahead from the new place. Something within `portee` turns him by 90 to 180 degrees, or by 90
    // when there is no random service.
    if (!cultivateur) return;
    engine::Transform& t = cultivateur->transform();
    t.setPosition(t.position() + t.forward() * (speed * static_cast<float>(clock().deltaTime())));
    engine::Ray rayon{t.position(), t.forward()};
    if (!engine::Physics::raycast(scene(), rayon, portee)) return;
    const int degres = services().random ? services().random->range(90, 180) : 90;
    t.rotateLocal({0, 1, 0}, static_cast<float>(degres));
}

void RessourcesScript::start() {
    temps = time();
    if (ExtendedFlycams) ExtendedFlycams->AffichesRessources(types, j, niveaubatiementScript.get());
    if (types == "n") {
        // The first colour and size are kept here because update puts them back; without a mesh
        // the colour keeps its default.
        if (auto* m = object().getComponent<engine::Mesh>()) materielinitial = m->color;
        tailleinitial = transform().localScale();
        pasCultivateur(1.0f);
    }
}

void RessourcesScript::update() {
    // Nothing to do before its next check: it sleeps till then.
    const bool due = common::echeance(time(), temps, kVerification);
    sleepUntil(temps + kVerification);
    if (!due) return;
    if (ExtendedFlycams) ExtendedFlycams->AffichesRessources(types, j, niveaubatiementScript.get());
    if (types == "n") {
        pasCultivateur(0.5f);
        // The food fields always keep their first look (ChampNourriture).
        if (!ExtendedFlycams || !ExtendedFlycams->ChampNourriture(j)) {
            transform().setLocalScale(tailleinitial);
            if (auto* m = object().getComponent<engine::Mesh>()) m->color = materielinitial;
            if (cultivateur) cultivateur->setActive(true);
        }
    }
}

// ---- training figure ----

void EntrainementScript::update() {
    // The town view is tested first, so a figure without one stays.
    if (extendedFlycam && extendedFlycam->Entrainement(j)) scene().destroy(object());
}

}  // namespace town
