/*
 * Builds the town's scenery from plain shapes under one "Decor" object: a fenced field, mills, a
 * walker, two workers, a carrier and two projectile scenes. Small helpers give an object its role,
 * as bare shape, trigger volume or movable body, and the scene functions add the behaviours and
 * link them by reference. Tags, animator flags and event names are strings shared with those
 * behaviours, so they have to change on both sides. placerFiguresEtEffets runs the whole sequence
 * and registers the effects at the end, while effet can also be called from elsewhere.
 */
#include "town/decor_ville.hpp"

#include <memory>
#include <string>

#include "engine/world/animator.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/mesh.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/particle_system.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/rigidbody.hpp"
#include "engine/world/transform.hpp"
#include "town/effets_ville.hpp"
#include "town/figures_ville.hpp"

namespace town {

namespace {

using engine::MeshShape;
using engine::Object;
using engine::Scene;

// Gives a mesh without a collider, so a piece blocks nothing until its caller adds one; position
// is relative to the parent.
Object& piece(Scene& s, Object& parent, const std::string& nom, MeshShape forme, glm::vec3 taille,
              glm::vec4 couleur, glm::vec3 position) {
    Object& o = s.create(nom, &parent);
    o.addComponent<engine::Mesh>(forme, taille, couleur);
    o.transform().setLocalPosition(position);
    o.setLayer(engine::Physics::kIgnoreRaycastLayer);  // never what a tap hits
    return o;
}

// An unseen box that reports overlaps without stopping anything; having no mesh, it is known by
// its tag.
Object& volume(Scene& s, Object& parent, const std::string& nom, const std::string& tag,
               glm::vec3 position, glm::vec3 taille) {
    Object& o = s.create(nom, &parent);
    o.tag = tag;
    o.setLayer(engine::Physics::kIgnoreRaycastLayer);
    o.transform().setLocalPosition(position);
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setSize(taille);
    // As a solid box it would block the walker instead of letting it enter.
    c.setTrigger(true);
    return o;
}

// A crate that physics can push: collider and mesh are both 0.8 wide, and the body is not
// kinematic. Callers place it at height 0.4, half its size, so it rests on the ground at 0.
Object& corps(Scene& s, Object& parent, const std::string& nom, glm::vec3 position) {
    Object& o = piece(s, parent, nom, MeshShape::Box, glm::vec3(0.8f), {0.6f, 0.45f, 0.3f, 1},
                      position);
    o.addComponent<engine::BoxCollider>().setSize(glm::vec3(0.8f));
    o.addComponent<engine::Rigidbody>().mass = 1;
    return o;
}

engine::Prefab eclat() {
    // Nothing is created here; the function inside runs at each instantiation and makes a fresh
    // burst under the parent it is given.
    return engine::Prefab{"bigExploision", [](Scene& s, Object& p) -> Object& {
                              Object& o = s.create("Eclat", &p);
                              auto& ps = o.addComponent<engine::ParticleSystem>();
                              // A single puff: no loop and a rate of 0 leave the burst of 30 as
                              // the sole source of particles.
                              ps.loop = false;
                              ps.duration = 0.5f;
                              ps.burst = 30;
                              ps.emissionRate = 0;
                              ps.startSpeed = 4;
                              ps.spreadAngle = 80;
                              ps.startColor = {1, 0.5f, 0.1f, 1};
                              o.addComponent<Detruire>();
                              return o;
                          }};
}

void champ(Scene& s, Object& decor) {
    // The ripe field's model is in thousandths of a unit.
    Object& ble = piece(s, decor, "ChampBle", MeshShape::Box, {1200, 60, 1000},
                        {0.45f, 0.62f, 0.25f, 1}, {60, 0.1f, -30});
    // Brings the model down to town size: 1200 by 60 by 1000 becomes 2.16 by 0.108 by 1.8, well
    // inside the fence.
    ble.transform().setLocalScale(glm::vec3(0.0018f));
    auto& sc = ble.addComponent<scale>();
    Object& fermier = piece(s, decor, "Cultivateur", MeshShape::Capsule, {0.3f, 0.7f, 0.3f},
                            {0.9f, 0.8f, 0.6f, 1}, {60, 0.45f, -30});
    sc.cultivateur = fermier;
    // The fence that turns him back.
    const glm::vec4 bois{0.5f, 0.38f, 0.22f, 1};
    // Opposite sides stand 2.8 from the centre at (60, -30) and are 6 long, so they reach 3 each
    // way and overlap at the corners, leaving no gap.
    struct Cote {
        glm::vec3 position, taille;
    } cotes[] = {{{60, 0.4f, -27.2f}, {6, 0.8f, 0.2f}},
                 {{60, 0.4f, -32.8f}, {6, 0.8f, 0.2f}},
                 {{57.2f, 0.4f, -30}, {0.2f, 0.8f, 6}},
                 {{62.8f, 0.4f, -30}, {0.2f, 0.8f, 6}}};
    int i = 0;
    for (const Cote& c : cotes) {
        Object& b = piece(s, decor, "Cloture" + std::to_string(++i), MeshShape::Box, c.taille, bois,
                          c.position);
        // Undoes the layer set by piece: on the layer that raycasts ignore, a ray cast ahead of
        // the farmer would miss the fence.
        b.setLayer(0);
        b.addComponent<engine::BoxCollider>().setSize(c.taille);
    }
}

void marcheur(Scene& s, Object& decor) {
    Object& w = piece(s, decor, "Marcheur", MeshShape::Capsule, {0.35f, 0.8f, 0.35f},
                      {0.2f, 0.6f, 0.9f, 1}, {52, 0.5f, -12});
    w.tag = "aller";
    // A quarter turn faces it along x, towards the first marker, which lies 8 units away at the
    // same z.
    w.transform().setLocalEulerAngles({0, 90, 0});
    auto& c = w.addComponent<engine::SphereCollider>();
    c.setRadius(0.3f);
    // Kinematic, so gravity and collisions do not move it, while it still has a body for the
    // trigger volumes to detect.
    w.addComponent<engine::Rigidbody>().isKinematic = true;
    auto& a = w.addComponent<engine::Animator>();
    auto ctl = std::make_shared<engine::AnimatorController>();
    ctl->states = {{"rester", 1, true, 0, {}}, {"marcher", 1, true, 1.2f, {}},
                   {"assis", 1, true, 0, {}}};
    ctl->transitions = {{"", "assis", {{"assoir", true}}, false},
                        {"rester", "marcher", {{"marcher", true}}, false}};
    a.controller = ctl;
    // Set at the build, so the passage from rester to marcher can happen without waiting for a
    // script; the flag's name must match the one in the transition.
    a.setBool("marcher", true);
    w.addComponent<marcheScript>();
    // Out east to the turning marker, then back south-east to the assembly's
    // mouth, where it sits down.
    volume(s, decor, "PointI", "pointI", {60, 0.5f, -12}, {1, 2, 3});
    volume(s, decor, "GueleAssemblee", "gueleAssemblee", {63.5f, 0.5f, -18}, {3, 2, 3});
}

void porteuse(Scene& s, Object& decor) {
    Object& f = piece(s, decor, "Porteuse", MeshShape::Capsule, {0.4f, 1.1f, 0.4f},
                      {0.8f, 0.3f, 0.5f, 1}, {54, 0.55f, -20});
    f.tag = "femme";
    // A trigger wider than her body: the load's centre starts 0.5 to her side, inside the radius
    // of 0.9, so the two overlap from the outset.
    auto& v = f.addComponent<engine::SphereCollider>();
    v.setRadius(0.9f);
    v.setTrigger(true);
    f.addComponent<engine::Rigidbody>().isKinematic = true;
    f.addComponent<ObjetRotate>();  // she turns about, her load with her
    // Created beside her, not as her child, so it does not inherit her rotation through the
    // hierarchy.
    Object& charge = piece(s, decor, "Charge", MeshShape::Box, glm::vec3(0.35f),
                           {0.85f, 0.7f, 0.4f, 1}, {54.5f, 0.6f, -20});
    charge.addComponent<engine::BoxCollider>().setSize(glm::vec3(0.35f));
    charge.addComponent<engine::Rigidbody>().isKinematic = true;
    charge.addComponent<AttacheObjet>();
}

// Two shots along x, each with 14 units to cover: an arrow at a crate on the line z = 6, and a
// rolling ball at a bare point on z = 14. Crates near each target are there to be caught by the
// blast: one stands 2 from the arrow's target, the others 1 and 2 from the ball's.
void projectiles(Scene& s, Object& decor) {
    Object& cible = corps(s, decor, "Cible", {66, 0.4f, 6});
    corps(s, decor, "Caisse1", {66, 0.4f, 8});
    corps(s, decor, "Caisse2", {80, 0.4f, 6});  // out of range
    Object& fleche = piece(s, decor, "Fleche", MeshShape::Capsule, {0.2f, 0.8f, 0.2f},
                           {0.8f, 0.8f, 0.8f, 1}, {52, 3, 6});
    fleche.addComponent<engine::SphereCollider>().setRadius(0.3f);
    auto& e = fleche.addComponent<ExploisionCollision>();
    e.target = cible;
    e.bigExploision = eclat();

    // A destination and nothing more: without mesh or collider it cannot stop the ball that heads
    // for it.
    Object& but = s.create("But", &decor);
    but.transform().setLocalPosition({66, 0, 14});
    corps(s, decor, "Caisse3", {67, 0.4f, 14});
    corps(s, decor, "Caisse4", {66, 0.4f, 16});
    Object& boule = piece(s, decor, "Boule", MeshShape::Sphere, glm::vec3(0.6f),
                          {0.3f, 0.3f, 0.3f, 1}, {52, 0, 14});
    auto& agent = boule.addComponent<engine::NavAgent>();
    agent.speed = 2;
    auto& ea = boule.addComponent<ExploisionCollisionAgent>();
    ea.target = but;
    // The behaviour is handed the same agent that was just added to the ball, so both act on one
    // path and one speed.
    ea.agent = agent;
    ea.bigExploision = eclat();
}

// Two workers at a post: each faces the other; one takes up its tool and
// bends and straightens as its animation's events say.
void ouvriers(Scene& s, Object& decor) {
    // One controller serves both workers: it describes the states, while each worker has its own
    // Animator to play them.
    auto ctl = std::make_shared<engine::AnimatorController>();
    // prendre plays once for 0.5 and travail then loops over 1.5. The event times have to stay
    // within their state's length, and the event names must match what the worker's components
    // handle.
    ctl->states = {{"prendre", 0.5f, false, 0, {{0.1f, "DepartAnime", "outil"}}},
                   {"travail", 1.5f, true, 0,
                    {{0.3f, "Addforcefleche", ""}, {0.8f, "Marche", ""}, {1.3f, "Marche", ""}}}};
    // Carries no condition, only the final flag, so the work follows the taking of the tool
    // without any animator flag being set.
    ctl->transitions = {{"prendre", "travail", {}, true}};
    engine::Prefab outil{"Outil", [](Scene& sc, Object& p) -> Object& {
                             Object& o = piece(sc, p, "Outil", MeshShape::Box, {0.08f, 0.6f, 0.08f},
                                               {0.45f, 0.3f, 0.15f, 1}, glm::vec3(0.0f));
                             // Kinematic, or gravity would pull the tool away from the hand.
                             o.addComponent<engine::Rigidbody>().isKinematic = true;
                             return o;
                         }};
    Object& poteau = piece(s, decor, "Poteau", MeshShape::Box, {0.3f, 1.6f, 0.3f},
                           {0.65f, 0.5f, 0.3f, 1}, {54, 0.8f, -36});
    poteau.tag = "construction";
    // The workers stand 1.5 on either side of the post at x = 54 and share its z, so they face
    // each other across it.
    const glm::vec3 places[] = {{52.5f, 0.6f, -36}, {55.5f, 0.6f, -36}};
    for (int i = 0; i < 2; ++i) {
        Object& w = piece(s, decor, "Ouvrier" + std::to_string(i + 1), MeshShape::Capsule,
                          {0.35f, 0.8f, 0.35f}, {0.95f, 0.55f, 0.15f, 1}, places[i]);
        w.tag = "ouvrier";
        // A child of the worker, so the point where the tool is held follows as the worker turns
        // or bends.
        Object& main = s.create("Main", &w);
        main.transform().setLocalPosition({0.25f, 0.1f, 0.1f});
        auto& a = w.addComponent<engine::Animator>();
        a.controller = ctl;
        auto& cs = w.addComponent<CombatScript>();
        cs.arms = outil;
        cs.mains = main;
        w.addComponent<Ouviermarcher>();
        // The dust of their work.
        effet(s, w, "OuvrierParticleSystem1", {0, -0.3f, 0.3f});
    }
}

}  // namespace

// Creates a silent particle group whose look is chosen by the start of its name:
// "OuvrierParticleSystem1" takes the "Ouvrier" colour and a speed of 0.5.
engine::ParticleSystem& effet(Scene& scene, Object& parent, std::string_view groupe,
                              glm::vec3 position) {
    // Each family of groups its own colour: fires, the assembly's lights, the
    // fetish priest's smoke, the quarry's dust, the smith's sparks, the
    // beings' auras, the barracks' flame, the workers' dust.
    struct Teinte {
        std::string_view prefixe;
        glm::vec4 couleur;
        float vitesse;
    };
    static constexpr Teinte kTeintes[] = {
        {"fire", {1.0f, 0.45f, 0.1f, 1}, 1.5f},     {"Assemblee", {0.4f, 0.7f, 1.0f, 1}, 1.2f},
        {"Feticheur", {0.6f, 0.3f, 0.8f, 1}, 0.8f}, {"Fer", {0.7f, 0.7f, 0.68f, 1}, 0.6f},
        {"Forgeron", {1.0f, 0.85f, 0.3f, 1}, 2.5f}, {"Tourabou", {0.9f, 0.3f, 0.3f, 1}, 0.8f},
        {"Djine", {0.3f, 0.9f, 0.6f, 1}, 0.8f},     {"Colo", {0.95f, 0.9f, 0.4f, 1}, 0.8f},
        {"Caserne", {1.0f, 0.3f, 0.1f, 1}, 1.8f},   {"Ouvrier", {0.8f, 0.7f, 0.5f, 1}, 0.5f},
    };
    Object& o = scene.create(std::string(groupe), &parent);
    o.transform().setLocalPosition(position);
    o.setLayer(engine::Physics::kIgnoreRaycastLayer);
    auto& p = o.addComponent<engine::ParticleSystem>();
    // The group stays still after creation until something starts it.
    p.playOnAwake = false;
    p.emissionRate = 6;
    p.startSize = 0.3f;
    // The first prefix that fits wins and case counts. A prefix that begins like an existing one
    // but is longer must come before it; a name that fits none keeps the particle system's default
    // colour and speed.
    for (const Teinte& t : kTeintes)
        if (groupe.starts_with(t.prefixe)) {
            p.startColor = t.couleur;
            p.startSpeed = t.vitesse;
            break;
        }
    return p;
}

LesParticules& placerFiguresEtEffets(Scene& scene, Object& root) {
    Object& decor = scene.create("Decor", &root);
    auto& lp = decor.addComponent<LesParticules>();
    champ(scene, decor);
    for (int i = 0; i < 2; ++i) {
        Object& m = piece(scene, decor, "Moulin" + std::to_string(i + 1), MeshShape::Box,
                          {2.4f, 0.2f, 0.3f}, {0.9f, 0.9f, 0.85f, 1},
                          {56.0f + 6.0f * static_cast<float>(i), 3, -22});
        m.addComponent<ObjetRotate>();
    }
    marcheur(scene, decor);
    ouvriers(scene, decor);
    porteuse(scene, decor);
    projectiles(scene, decor);
    // Called last, once the workers' dust exists under decor; a group added after this line would
    // not be there when the registration runs.
    lp.inscrire(decor);
    return lp;
}

}  // namespace town
