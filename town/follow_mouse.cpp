#include "town/follow_mouse.hpp"

#include <optional>
#include <string_view>

#include "engine/core/scene.hpp"
#include "engine/world/animator.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/transform.hpp"

namespace town {

namespace {

constexpr float kPorteeAbord = 12.0f;  // how far from its home a worker looks for its side

// What a worker does once arrived, by its kind word.
enum class Arrivee { Rien, Respire, Souffle, Revient, Reste };

Arrivee arrivee(std::string_view kind) {
    if (kind == "solarium") return Arrivee::Respire;
    for (std::string_view k :
         {"loge", "caserne", "terrain", "marche", "atelier", "etable", "ambassade",
          "chambre_sexuees", "tour_espionnage", "dome", "silo", "entrepot"})
        if (kind == k) return Arrivee::Souffle;
    for (std::string_view k : {"chambre_ouvrieres", "chambre_soldates", "n", "c", "m", "f"})
        if (kind == k) return Arrivee::Revient;
    if (kind == "laboratoire") return Arrivee::Reste;
    return Arrivee::Rien;
}

// The nearest of `objets` to `depuis`: only a distance strictly below `mins`
// counts, and `mins` takes it.
engine::Object* plusProche(const std::vector<engine::Ref<engine::Object>>& objets,
                           glm::vec3 depuis, float& mins) {
    engine::Object* choisi = nullptr;
    for (const auto& o : objets) {
        if (!o) continue;
        const float d = glm::distance(o->transform().position(), depuis);
        if (d < mins) {
            mins = d;
            choisi = o.get();
        }
    }
    return choisi;
}

std::vector<engine::Ref<engine::Object>> tagues(const engine::Scene& scene, std::string_view tag) {
    std::vector<engine::Ref<engine::Object>> v;
    for (engine::Object* o : scene.findAllWithTag(tag)) v.push_back(*o);
    return v;
}

}  // namespace

void FollowMouse::assurerNavigation(engine::Scene& scene) {
    engine::Navigation& nav = engine::Navigation::of(scene);
    if (nav.built()) return;
    // Under a budget a frame (the town's), its tiles are made over the frames
    // that follow, as the ones its buildings change are; walkers start once
    // the tiles around them and their home are made.
    if (nav.settings.tilesPerFrame > 0 || nav.settings.frameBudgetMs > 0)
        nav.beginBuild(scene);
    else
        nav.build(scene);
}

glm::vec3 FollowMouse::abord(const engine::Scene& scene, glm::vec3 centre, glm::vec3 depuis) {
    const engine::Navigation* nav = engine::Navigation::find(scene);
    if (!nav || !nav->built()) return centre;
    constexpr float kPas = 0.25f, kPortee = kPorteeAbord;
    // The mesh's nearest point may lie farther than the reach asked for (a
    // polygon whose box holds the point): only one within a step counts.
    auto surMaille = [&](glm::vec3 p) -> std::optional<glm::vec3> {
        auto q = nav->nearestPoint(p, kPas);
        if (q && glm::distance(glm::vec2(q->x, q->z), glm::vec2(p.x, p.z)) <= kPas) return q;
        return std::nullopt;
    };
    if (surMaille(centre)) return centre;
    glm::vec3 sens(depuis.x - centre.x, 0, depuis.z - centre.z);
    const float l = glm::length(sens);
    sens = l > 1e-3f ? sens / l : glm::vec3(1, 0, 0);
    for (int i = 1; static_cast<float>(i) * kPas <= kPortee; ++i)
        if (auto p = surMaille(centre + sens * (static_cast<float>(i) * kPas))) return *p;
    if (auto p = nav->nearestPoint(centre, kPortee)) return *p;
    return centre;
}

void FollowMouse::allerChezSoi(glm::vec3 depuis) {
    enAttente_ = false;
    if (!_agent || !gameObjects) return;
    const glm::vec3 maison = gameObjects->transform().position();
    // The tiles a building just placed carves are made a few a frame: aimed
    // before, the worker would not see where its home stands.
    const engine::Navigation* nav = engine::Navigation::find(scene());
    if (nav && !nav->ready(maison, kPorteeAbord)) {
        enAttente_ = true;
        depuis_ = depuis;
        return;
    }
    _agent->setDestination(abord(scene(), maison, depuis));
}

bool FollowMouse::maillePrete() const {
    const engine::Navigation* nav = engine::Navigation::find(scene());
    if (!nav) return true;
    if (!nav->ready(transform().position(), 2.0f)) return false;
    return !gameObjects || nav->ready(gameObjects->transform().position(), kPorteeAbord);
}

void FollowMouse::start() {
    assurerNavigation(scene());
    // Where the tiles around it or its home are still being made, it starts
    // once they are: its agent then stands on the mesh, and it sees its home.
    if (maillePrete()) demarrer();
}

void FollowMouse::demarrer() {
    demarre_ = true;
    _agent = object().getComponent<engine::NavAgent>();
    animator = object().getComponent<engine::Animator>();
    departpossition = transform().position();
    if (!gameObjects) {
        if (target.empty() && !typebatiment.empty()) target = tagues(scene(), typebatiment);
        if (engine::Object* m = plusProche(target, transform().position(), mins)) gameObjects = *m;
    }
    allerChezSoi(transform().position());
    mins = std::numeric_limits<float>::infinity();
    if (target1.empty()) target1 = tagues(scene(), "point");
    if (engine::Object* p = plusProche(target1, transform().position(), mins)) {
        point = *p;
        const glm::vec3 q = p->transform().position();
        transform().setPosition({q.x * 0.99f, q.y * 1.27f, q.z * 1.005f});
        departpossition = transform().position();
    }
}

void FollowMouse::attendre() {
    if (boolean == 0) {
        temps = static_cast<float>(time());
        boolean = 1;
    }
}

void FollowMouse::retourner() {
    if (!_agent) return;
    if (glm::distance(_agent->destination(), departpossition) > distancemin)
        _agent->setDestination(departpossition);
    else
        allerChezSoi(departpossition);
    boolean = 0;
}

void FollowMouse::update() {
    if (!demarre_) {
        if (maillePrete()) demarrer();
        return;
    }
    if (enAttente_) allerChezSoi(depuis_);
    if (!_agent || !(_agent->remainingDistance() < distancemin)) return;
    const Arrivee a = arrivee(typebatiment);
    if (a == Arrivee::Rien) return;
    attendre();
    if (a == Arrivee::Respire && animator) animator->setBool("respirer", true);
    if (!(static_cast<float>(time()) - temps > 5.0f)) return;
    switch (a) {
        case Arrivee::Respire:
        case Arrivee::Souffle:
            if (animator) animator->setBool("respirer", false);
            retourner();
            break;
        case Arrivee::Revient:
            retourner();
            break;
        case Arrivee::Reste:
            boolean = 0;
            break;
        case Arrivee::Rien:
            break;
    }
}

bool FollowMouse::SetDestinationToMousePosition(glm::vec2 pointeur) {
    engine::Camera* camera = engine::Camera::main(scene());
    if (!camera || !_agent) return false;
    auto hit = engine::Physics::raycast(scene(), camera->screenPointToRay(pointeur));
    if (!hit) return false;
    // A tap on a building sends it to the building's side.
    _agent->setDestination(abord(scene(), hit->point, transform().position()));
    return true;
}

}  // namespace town
