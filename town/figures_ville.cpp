/*
 * Gives the town's figures and objects their small behaviours, each component acting on its own
 * object. Frame updates move, turn or ripen things, while collisions, triggers and animation
 * events change their state. Object tags are what link most of them: they decide whom a worker
 * faces, who carries a load, which animator flag a contact raises and what a marker does to a
 * walker.
 */
#include "town/figures_ville.hpp"

#include <limits>

#include "engine/core/scene.hpp"
#include "engine/services/random.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/mesh.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/rigidbody.hpp"
#include "engine/world/transform.hpp"

namespace town {

namespace {

float pasDeTemps(const engine::Component& c) { return static_cast<float>(c.clock().deltaTime()); }

}  // namespace

// ---- the worker facing its nearest fellow ----

void Ouviermarcher::regarderLePlusProche(bool chercher) {
    // The list of fellows is kept between calls and rebuilt only on request or when empty. One
    // pass finds the smallest distance, and a second recomputes the distances to find whose it
    // was. On a tie the last fellow in the list wins.
    if (chercher || target.empty()) {
        target.clear();
        for (engine::Object* o : scene().findAllWithTag("ouvrier"))
            if (o != &object()) target.push_back(*o);  // a worker never faces itself
    }
    const glm::vec3 ici = transform().position();
    float plusPetite = std::numeric_limits<float>::infinity();
    for (const auto& o : target)
        if (o) plusPetite = std::min(plusPetite, glm::distance(o->transform().position(), ici));
    // Infinity means no live fellow was found. The zero in `mins` then makes update() return at
    // once, until a collision with something other than a worker starts a new search.
    if (plusPetite == std::numeric_limits<float>::infinity()) {
        mins = 0;
        return;
    }
    mins = plusPetite;
    for (const auto& o : target) {
        if (!o || glm::distance(o->transform().position(), ici) != mins) continue;
        transform().lookAt(o->transform().position());
        thisTransform = o;
    }
}

void Ouviermarcher::start() {
    animator = object().getComponent<engine::Animator>();
    regarderLePlusProche(target.empty());
}

void Ouviermarcher::update() {
    if (mins == 0 || !thisTransform) return;
    // The worker does not track its fellow from frame to frame: it turns again only once that one
    // is more than 30 units away, or after a collision with something else.
    if (glm::distance(thisTransform->transform().position(), transform().position()) > 30.0f)
        regarderLePlusProche(true);
}

void Ouviermarcher::onCollisionEnter(const engine::Collision& c) {
    if (c.object && c.object->tag == "ouvrier") {
        if (animator) animator->setBool("respirer", true);
        return;
    }
    regarderLePlusProche(true);
}

// ---- the ripening field and its farmer ----

void scale::update() {
    if (engine::Object* f = cultivateur.get()) {
        engine::Transform& t = f->transform();
        t.translate(t.forward() * (speed * pasDeTemps(*this)));
        // The ray looks one unit ahead after the step, and a hit turns the farmer about the
        // world's vertical. Without a random service the turn is a plain 90 degrees.
        if (devant.cast(scene(), engine::Ray{t.position(), t.forward()}, 1.0f)) {
            engine::Random* hasard = services().random;
            const int degres = hasard ? hasard->range(90, 180) : 90;
            t.rotateWorld({0, 1, 0}, static_cast<float>(degres));
        }
    }
    // At least 30 seconds, the bound included: unlike the polls
    // (common::echeance), the first ripening falls on the frame the clock
    // reaches 30 seconds.
    if (time() - temps >= 30.0) {
        transform().setLocalScale(kEchelleMure);
        if (auto* m = object().getComponent<engine::Mesh>()) m->color = material1;
        if (cultivateur) cultivateur->setActive(false);
        // Restarting from the current time makes the ripening recur: if it falls at 30.4 seconds,
        // the next is due at 60.4.
        temps = static_cast<float>(time());
    }
}

// ---- the carried load ----

void AttacheObjet::onTriggerStay(engine::Collider& autre) {
    if (autre.object().tag != "femme") return;
    vraifaux = true;
    porteur = autre.object();
}

void AttacheObjet::onTriggerExit(engine::Collider& autre) {
    // Any leaving "femme" clears the carrier, even if another one is still touching; a later stay
    // event sets it again. The load keeps its parent, since only update() changes that.
    if (autre.object().tag == "femme") porteur = {};
}

void AttacheObjet::update() {
    if (!vraifaux || !porteur) return;
    transform().setPosition(porteur->transform().position());
    // The parent is set only when it differs, so the hierarchy is not touched again on each frame
    // of the same carry.
    if (object().parent() != porteur.get()) object().setParent(porteur.get());
}

// ---- the worker's animation hooks ----

engine::Animator* CombatScript::animateur() {
    if (!anns) anns = object().getComponent<engine::Animator>();
    return anns.get();
}

void CombatScript::DepartAnime(const std::string&) {
    if (!arms) return;
    // Each event creates another tool, under `mains` or, without it, under the object itself. The
    // zero position and identity rotation below seat it exactly on that parent.
    engine::Object* outil = scene().instantiate(arms, mains ? mains.get() : &object());
    if (!outil) return;
    rgid = outil->getComponent<engine::Rigidbody>();
    outil->transform().setLocalPosition(glm::vec3(0.0f));
    outil->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
}

void CombatScript::Addforcefleche(const std::string&) {
    if (engine::Animator* a = animateur()) {
        a->setBool("marche", true);
        a->setBool("courbure", false);
    }
}

void CombatScript::Marche(const std::string&) {
    // Counts steps: starting from 0, two calls raise `k` to 2 and the third clears "courbure" and
    // starts over. The count restarts even when there is no animator.
    if (k == 2) {
        if (engine::Animator* a = animateur()) a->setBool("courbure", false);
        k = 0;
    } else {
        ++k;
    }
}

bool CombatScript::receiveAnimationEvent(std::string_view function, const std::string& argument) {
    if (function == "DepartAnime") DepartAnime(argument);
    else if (function == "Addforcefleche") Addforcefleche(argument);
    else if (function == "Marche") Marche(argument);
    else return false;
    return true;
}

void CombatScript::onCollisionEnter(const engine::Collision& c) {
    if (!c.object) return;
    engine::Animator* a = animateur();
    if (!a) return;
    // The flag is only raised here; Addforcefleche() or the counting in Marche() lowers it again.
    if (object().tag == "ouvriere" && c.object->tag == "gueleAssemblee") a->setBool("courbure", true);
    if (object().tag == "ouvrier" && c.object->tag == "construction") a->setBool("work", true);
}

// ---- the marker-steered walker ----

namespace {

// One row says what a walker with tag `marcheur` does on meeting tag `autre`. The angle, in
// degrees, is added to the heading for Tourne, replaces it for Face, Assis and Revient, and is
// unused for Detruit.
struct Regle {
    std::string_view marcheur, autre;
    enum { Tourne, Face, Assis, Detruit, Revient } effet;
    float angle;
};

// The same marker can act differently by walker: at heading 30, "point" turns a "retour" walker to
// 120 but sets an "aller" one to 90. Tags must match exactly, case included, as with "pointd".
constexpr Regle kRegles[] = {
    {"retour", "point", Regle::Tourne, 90},     {"retour", "pointC", Regle::Tourne, -90},
    {"retour", "pointF", Regle::Face, 86},      {"retour", "gueleAssemblee", Regle::Assis, 0},
    {"aller", "point", Regle::Face, 90},        {"aller", "pointA", Regle::Face, 0},
    {"aller", "pointB", Regle::Face, -90},      {"aller", "pointC", Regle::Face, 0},
    {"aller", "pointd", Regle::Face, 90},       {"aller", "pointE", Regle::Detruit, 0},
    {"aller", "pointH", Regle::Face, 8},        {"aller", "gueleGrener", Regle::Assis, 180},
    {"aller", "pointI", Regle::Revient, 150},
};

}  // namespace

void marcheScript::rencontrer(const engine::Object& autre) {
    for (const Regle& r : kRegles) {
        if (r.marcheur != object().tag || r.autre != autre.tag) continue;
        engine::Transform& t = transform();
        auto face = [&](float y) {
            // Only the heading changes; the other two angles are written back as read.
            const glm::vec3 e = t.eulerAngles();
            t.setEulerAngles({e.x, y, e.z});
        };
        if (!animator) animator = object().getComponent<engine::Animator>();
        switch (r.effet) {
            case Regle::Tourne:
                t.rotateWorld({0, 1, 0}, r.angle);
                break;
            case Regle::Face:
                face(r.angle);
                break;
            case Regle::Assis:
                face(r.angle);
                if (animator) {
                    animator->setBool("assoir", true);
                    animator->setBool("marcher", false);
                }
                break;
            case Regle::Detruit:
                scene().destroy(object());
                break;
            case Regle::Revient:
                face(r.angle);
                // The new tag moves the walker to the "retour" rows, so the markers it meets from
                // now on follow those rules.
                object().tag = "retour";
                break;
        }
        // One meeting applies one rule. Going on would test the remaining rows against an object
        // just destroyed or retagged.
        return;
    }
}

void marcheScript::onCollisionEnter(const engine::Collision& c) {
    if (c.object) rencontrer(*c.object);
}

// Trigger markers and solid ones go through the same table, so a marker's collider may be of
// either kind.
void marcheScript::onTriggerEnter(engine::Collider& autre) { rencontrer(autre.object()); }

// ---- the spinning object ----

void ObjetRotate::update() { transform().rotateLocal({0, 1, 0}, kVitesse * pasDeTemps(*this)); }

}  // namespace town
