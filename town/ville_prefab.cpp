// Sections: the templates; the town view and the level decoration.
#include "town/ville_prefab.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "common/types_entrainement.hpp"
#include "common/types_ville.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/world/animator.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/mesh.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/transform.hpp"
#include "town/ancrages_ville.hpp"
#include "town/chantier.hpp"
#include "town/decor_ville.hpp"
#include "town/effets_ville.hpp"
#include "town/follow_mouse.hpp"
#include "town/objets_ville.hpp"

namespace town {

namespace ui = engine::ui;
using engine::MeshShape;
using engine::Object;
using engine::Scene;

namespace {

constexpr int kNiveauxModele = 6;  // level parts of a building model

Object& forme(Scene& scene, Object& parent, const std::string& nom, MeshShape shape,
              glm::vec3 taille, glm::vec4 couleur, glm::vec3 position = glm::vec3(0.0f)) {
    Object& o = scene.create(nom, &parent);
    o.addComponent<engine::Mesh>(shape, taille, couleur);
    o.transform().setLocalPosition(position);
    // What the town view places is never what a tap hits.
    o.setLayer(engine::Physics::kIgnoreRaycastLayer);
    return o;
}

struct Allure {
    std::string_view kind;
    MeshShape shape;
    glm::vec3 taille;
    glm::vec4 couleur;
};

// Each kind's look: a base, then its level parts stacked on it.
constexpr Allure kAllures[] = {
    {"silo", MeshShape::Cylinder, {2.4f, 1.2f, 2.4f}, {0.85f, 0.72f, 0.35f, 1}},
    {"entrepot", MeshShape::Box, {3.2f, 1.0f, 2.4f}, {0.55f, 0.38f, 0.22f, 1}},
    {"loge", MeshShape::Box, {2.6f, 1.0f, 2.6f}, {0.72f, 0.45f, 0.55f, 1}},
    {"laboratoire", MeshShape::Box, {3.6f, 1.4f, 3.6f}, {0.35f, 0.55f, 0.80f, 1}},
    {"solarium", MeshShape::Sphere, {2.6f, 1.4f, 2.6f}, {0.45f, 0.78f, 0.40f, 1}},
    {"caserne", MeshShape::Box, {3.4f, 1.2f, 2.8f}, {0.70f, 0.25f, 0.20f, 1}},
    {"terrain", MeshShape::Plane, {4.0f, 0.1f, 3.0f}, {0.60f, 0.50f, 0.30f, 1}},
    {"marche", MeshShape::Box, {3.6f, 0.8f, 2.4f}, {0.90f, 0.55f, 0.15f, 1}},
    {"ambassade", MeshShape::Box, {2.8f, 1.6f, 2.2f}, {0.85f, 0.85f, 0.80f, 1}},
    {"atelier", MeshShape::Box, {2.6f, 1.0f, 2.2f}, {0.40f, 0.40f, 0.45f, 1}},
    {"etable", MeshShape::Box, {3.6f, 0.9f, 2.6f}, {0.50f, 0.32f, 0.18f, 1}},
    {"chambre_ouvrieres", MeshShape::Cylinder, {2.2f, 1.0f, 2.2f}, {0.78f, 0.60f, 0.42f, 1}},
    {"chambre_soldates", MeshShape::Cylinder, {2.4f, 1.2f, 2.4f}, {0.62f, 0.30f, 0.28f, 1}},
    {"chambre_sexuees", MeshShape::Box, {4.0f, 2.0f, 4.0f}, {0.80f, 0.68f, 0.20f, 1}},
    {"tour_espionnage", MeshShape::Cylinder, {1.4f, 3.0f, 1.4f}, {0.25f, 0.25f, 0.35f, 1}},
};

// What a walker goes around: a box on the model over its footprint `cote`
// (x, z), down through the ground and up to `hauteur`, on the layer no tap
// ray tests (the model's root draws nothing and held no collider). The
// navigation mesh keeps the walkers' radius clear of it as well.
void emprise(Object& modele, glm::vec2 cote, float hauteur) {
    modele.setLayer(engine::Physics::kIgnoreRaycastLayer);
    auto& c = modele.addComponent<engine::BoxCollider>();
    c.setSize({cote.x, hauteur + 1, cote.y});
    c.setCenter({0, (hauteur - 1) * 0.5f, 0});
    c.setNavigationObstacle(true);
}

// The effects' groups that burn on a kind's model, at the corners of its top
// (in turn), and those of the stone fields, the quarries.
struct Effets {
    std::string_view porteur;  // a building kind, or a being's name
    std::vector<std::string_view> groupes;
};
const Effets kEffetsBatiment[] = {
    {"chambre_sexuees", {"fireParticleSystem", "fireParticleSystem1"}},
    {"laboratoire",
     {"AssembleeParticleSystem1", "AssembleeParticleSystem2", "AssembleeParticleSystem3",
      "AssembleeParticleSystem4"}},
    {"atelier", {"ForgeronParticleSystem1", "ForgeronParticleSystem2"}},
    {"caserne", {"CaserneParticleSystem1"}},
};
constexpr std::string_view kEffetsCarriere[] = {"FerParticleSystem1", "FerParticleSystem2",
                                                "FerParticleSystem3"};

void effetsAuxCoins(Scene& s, Object& o, const std::vector<std::string_view>& groupes,
                    glm::vec3 taille) {
    const glm::vec2 coins[] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
    size_t i = 0;
    for (std::string_view g : groupes) {
        const glm::vec2 c = coins[i++ % 4] * 0.35f;
        effet(s, o, g, {c.x * taille.x, taille.y, c.y * taille.z});
    }
}

// ---- the templates ----

engine::Prefab batiment(const Allure& a) {
    return engine::Prefab{
        std::string(common::typeBatiment(a.kind)->modele), [a](Scene& s, Object& p) -> Object& {
            Object& o = s.create(std::string(a.kind), &p);
            auto& maison = o.addComponent<MaisonRoyalBehaviourScript>();
            forme(s, o, "Base", a.shape, a.taille, a.couleur, {0, a.taille.y * 0.5f, 0});
            // The training ground is a yard level with the ground: walkers
            // cross it. Every other building is walked around.
            if (a.kind != "terrain")
                emprise(o, {a.taille.x * 0.9f, a.taille.z * 0.9f}, a.taille.y);
            for (const Effets& e : kEffetsBatiment)
                if (e.porteur == a.kind) effetsAuxCoins(s, o, e.groupes, a.taille);
            float y = a.taille.y;
            for (int i = 0; i < kNiveauxModele; ++i) {
                const float f = 0.8f - 0.08f * static_cast<float>(i);
                const glm::vec3 t{a.taille.x * f, 0.35f, a.taille.z * f};
                glm::vec4 c = a.couleur * (0.8f + 0.04f * static_cast<float>(i));
                c.a = 1;
                Object& partie = forme(s, o, "Niveau" + std::to_string(i + 1), MeshShape::Box, t, c,
                                       {0, y + 0.175f, 0});
                y += 0.37f;
                partie.setActive(false);
                maison.objets.push_back(partie);
            }
            return o;
        }};
}

// A world-space canvas over the town, turned as the town camera looks, that
// no tap hits.
Object& panneauMonde(Scene& s, Object& p, const std::string& nom, glm::vec2 taille) {
    auto& canvas = ui::canvas(s, &p, nom, 5);
    canvas.renderMode = engine::RenderMode::WorldSpace;
    Object& o = canvas.object();
    if (auto* rt = engine::rectOf(o)) rt->setSizeDelta(taille);
    o.transform().setLocalScale(glm::vec3(0.02f));
    o.transform().setLocalEulerAngles({45.0f, 90.0f, 0.0f});
    o.setLayer(engine::Physics::kIgnoreRaycastLayer);
    return o;
}

engine::Prefab etiquette() {
    return engine::Prefab{
        "niveaubatiementScript", [](Scene& s, Object& p) -> Object& {
            Object& o = panneauMonde(s, p, "Niveau", {80, 40});
            auto& label = o.addComponent<NiveaubatiementScript>();
            auto& fond = ui::image(s, o, "Fond", ui::fill(), "", {0.1f, 0.1f, 0.1f, 0.7f});
            fond.raycastTarget = false;
            auto& t = ui::text(s, o, "Texte", ui::fill(), "", 28);
            t.alignment = engine::TextAnchor::MiddleCenter;
            t.raycastTarget = false;
            label.niveaubatiements = t;
            return o;
        }};
}

engine::Prefab compteRebours() {
    return engine::Prefab{
        "timerBatmentModele", [](Scene& s, Object& p) -> Object& {
            Object& o = panneauMonde(s, p, "TimerBatment", {200, 56});
            auto& timer = o.addComponent<TimerBatment>();
            ui::image(s, o, "Fond", ui::fill(), "", {0.1f, 0.1f, 0.1f, 0.8f}).raycastTarget = false;
            auto& barre =
                ui::image(s, o, "LoadingBar1", ui::at(0, -18, 190, 12), "", {0.3f, 0.8f, 0.3f, 1});
            barre.raycastTarget = false;
            barre.fillAmount = 0;
            auto& t = ui::text(s, o, "TexttempsConstruction", ui::at(0, 8, 200, 32), "", 24);
            t.alignment = engine::TextAnchor::MiddleCenter;
            t.raycastTarget = false;
            timer.LoadingBar1 = barre;
            timer.TexttempsConstruction = t;
            return o;
        }};
}

engine::Prefab figure(const std::string& nom, glm::vec4 couleur) {
    return engine::Prefab{
        nom, [nom, couleur](Scene& s, Object& p) -> Object& {
            Object& o = forme(s, p, nom, MeshShape::Capsule, {0.5f, 1.2f, 0.5f}, couleur);
            o.addComponent<EntrainementScript>();
            return o;
        }};
}

// A worker stands, or breathes while it waits at its home.
std::shared_ptr<const engine::AnimatorController> animationsOuvrier() {
    static const auto controleur = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->states = {{"rester", 1, true, 0, {}}, {"respirer", 2, true, 0, {}}};
        c->transitions = {{"rester", "respirer", {{"respirer", true}}, false},
                          {"respirer", "rester", {{"respirer", false}}, false}};
        return c;
    }();
    return controleur;
}

engine::Prefab marcheur(const std::string& nom, glm::vec4 couleur) {
    return engine::Prefab{nom, [nom, couleur](Scene& s, Object& p) -> Object& {
                              Object& o = forme(s, p, nom, MeshShape::Capsule, {0.35f, 0.8f, 0.35f},
                                                couleur, {0, 0.4f, 0});
                              o.addComponent<engine::NavAgent>().speed = 2.5f;
                              auto& a = o.addComponent<engine::Animator>();
                              a.controller = animationsOuvrier();
                              o.addComponent<FollowMouse>();
                              return o;
                          }};
}

engine::Prefab chantier(engine::Prefab ouvrier) {
    return engine::Prefab{
        "limModele", [ouvrier](Scene& s, Object& p) -> Object& {
            Object& o = s.create("Chantier", &p);
            o.setLayer(engine::Physics::kIgnoreRaycastLayer);
            auto& site = o.addComponent<ConstructeursEncours>();
            site.followMouse = ouvrier;
            // Workers come out of the granaries.
            site.typebatiment = "silo";
            // Workers of a granary's kind: they wait 5 s at the site, then go back.
            site.TypeBatiment = "silo";
            const glm::vec4 bois{0.65f, 0.50f, 0.30f, 1};
            for (int i = 0; i < 4; ++i) {
                const float x = (i % 2 ? 1.3f : -1.3f), z = (i / 2 ? 1.3f : -1.3f);
                forme(s, o, "Poteau" + std::to_string(i + 1), MeshShape::Box, {0.15f, 2.4f, 0.15f},
                      bois, {x, 1.2f, z});
            }
            forme(s, o, "Planche", MeshShape::Box, {2.8f, 0.12f, 2.8f}, bois, {0, 2.4f, 0});
            // Inside its posts, so that its workers stop at its side.
            emprise(o, {2.6f, 2.6f}, 2.4f);
            return o;
        }};
}

engine::Prefab champ(const common::TypeRessource& r, glm::vec4 couleur) {
    const bool nourriture = r.lettre == "n";
    const bool carriere = r.lettre == "f";
    return engine::Prefab{
        std::string(r.modele), [couleur, nourriture, carriere](Scene& s, Object& p) -> Object& {
            Object& o = forme(s, p, "Champ", MeshShape::Box, {3.2f, 0.2f, 3.2f}, couleur);
            auto& script = o.addComponent<RessourcesScript>();
            if (carriere) {
                float x = -1.0f;
                for (std::string_view g : kEffetsCarriere) {
                    effet(s, o, g, {x, 0.2f, 0.6f * x});
                    x += 1.0f;
                }
            }
            if (nourriture) {
                Object& f = forme(s, o, "Cultivateur", MeshShape::Capsule, {0.3f, 0.7f, 0.3f},
                                  {0.9f, 0.8f, 0.6f, 1}, {0, 0.45f, 0});
                script.cultivateur = f;
            }
            return o;
        }};
}

engine::Prefab marqueur(const common::TypeRessource& r, glm::vec4 couleur) {
    return engine::Prefab{std::string(r.modeleMarqueur), [couleur](Scene& s, Object& p) -> Object& {
                              return forme(s, p, "Marqueur", MeshShape::Sphere, glm::vec3(0.7f),
                                           couleur, {0, 1.4f, 0});
                          }};
}

engine::Prefab cadenas() {
    return engine::Prefab{"LockModele", [](Scene& s, Object& p) -> Object& {
                              Object& o = forme(s, p, "Cadenas", MeshShape::Box, {1.0f, 0.8f, 0.4f},
                                                {0.75f, 0.70f, 0.20f, 1}, {0, 0.5f, 0});
                              forme(s, o, "Anse", MeshShape::Cylinder, {0.7f, 0.5f, 0.2f},
                                    {0.5f, 0.5f, 0.5f, 1}, {0, 0.55f, 0});
                              o.addComponent<CadenasScript>();
                              return o;
                          }};
}

constexpr glm::vec4 kCouleursRessource[4] = {{0.30f, 0.22f, 0.10f, 1},
                                             {0.62f, 0.40f, 0.22f, 1},
                                             {0.55f, 0.55f, 0.58f, 1},
                                             {0.45f, 0.65f, 0.20f, 1}};

}  // namespace

// ---- the town view and the level decoration ----

void donnerModeles(ExtendedFlycam& vue) {
    for (const Allure& a : kAllures)
        vue.modeles[std::string(common::typeBatiment(a.kind)->modele)] = batiment(a);
    for (size_t i = 0; i < common::kTypesRessource.size(); ++i) {
        const common::TypeRessource& r = common::kTypesRessource[i];
        vue.modeles[std::string(r.modele)] = champ(r, kCouleursRessource[i]);
        vue.modeles[std::string(r.modeleMarqueur)] = marqueur(r, glm::vec4(0.95f, 0.85f, 0.2f, 1));
    }
    for (size_t i = 0; i < common::kTypesEntrainement.size(); ++i) {
        const std::string cle(common::kTypesEntrainement[i].cle);
        const float f = static_cast<float>(i);
        vue.modeles[cle] = figure(cle, {0.2f + 0.1f * f, 0.3f, 0.8f - 0.1f * f, 1});
    }
    vue.LockModele = cadenas();
    vue.niveaubatiementScript = etiquette();
    vue.timerBatmentModele = compteRebours();
    vue.limModele = chantier(marcheur("Ouvrier", {0.95f, 0.55f, 0.15f, 1}));
    vue.marchescript = marcheur("Marcheur", {0.2f, 0.6f, 0.9f, 1});
}

VillePrefab construireVille(Scene& scene, Object& parent, engine::Ref<engine::Text> pseudo,
                            engine::Ref<Object> parents) {
    Object& root = scene.create("Ville", &parent);
    Object& sol = scene.create("TerrainOri", &root);
    sol.addComponent<engine::Mesh>(MeshShape::Plane, glm::vec3(200, 0, 200),
                                   glm::vec4(0.42f, 0.55f, 0.28f, 1));
    sol.addComponent<engine::GroundCollider>().setSize({200, 200});
    sol.transform().setLocalPosition({-10, 0, 20});

    auto& vue = root.addComponent<ExtendedFlycam>();
    vue.empirelogin = pseudo;
    vue.parents = parents;
    Object& ancres = scene.create("Emplacements", &root);
    Object& indicateurs = scene.create("Indicateurs", &root);
    for (size_t k = 0; k < kAncresEmplacements.size(); ++k) {
        Object& a = scene.create(std::to_string(k + 1), &ancres);
        a.transform().setLocalPosition(kAncresEmplacements[k]);
        auto& c = a.addComponent<engine::BoxCollider>();
        c.setSize({4, 1, 4});
        vue.Batiment.push_back(a);
        Object& m = forme(scene, indicateurs, "Indicateur" + std::to_string(k + 1),
                          MeshShape::Cylinder, {3.0f, 0.05f, 3.0f}, {0.85f, 0.85f, 0.75f, 1},
                          kAncresEmplacements[k] - glm::vec3(0, 0.45f, 0));
        vue.Indicateur.push_back(m);
    }
    Object& champs = scene.create("Champs", &root);
    std::vector<engine::Ref<Object>>* listes[] = {&vue.Cauris, &vue.Or, &vue.Fer, &vue.Nourriture};
    for (size_t i = 0; i < common::kTypesRessource.size(); ++i) {
        for (size_t slot = 0; slot < 6; ++slot) {
            Object& a = scene.create(
                std::string(common::kTypesRessource[i].lettre) + std::to_string(slot + 1), &champs);
            a.transform().setLocalPosition(kAncresChamps[i][slot]);
            a.addComponent<engine::BoxCollider>().setSize({3.4f, 1, 3.4f});
            forme(scene, a, "Sillons", MeshShape::Plane, {3.4f, 0, 3.4f},
                  kCouleursRessource[i] * 0.7f, {0, -0.48f, 0});
            listes[i]->push_back(a);
        }
    }
    // The four secret-service beings, each named as the dispatch knows it,
    // side by side in the lane between two columns of plots that the town's
    // opening view looks down on, so that the player finds them there.
    const std::pair<const char*, glm::vec3> etres[] = {{"mori", {-7.5f, 0.8f, -3}},
                                                       {"colo", {-7.5f, 0.8f, -5}},
                                                       {"tourabou", {-7.5f, 0.8f, -7}},
                                                       {"djina", {-7.5f, 0.8f, -9}}};
    // Each being wears the effects' groups of its name; the marabout "mori",
    // the only one without groups of its own, the fetish priest's (the dome,
    // whose picture is the priest's, has no model in the town).
    static const Effets effetsEtres[] = {
        {"mori",
         {"FeticheurParticleSystem1", "FeticheurParticleSystem2", "FeticheurParticleSystem3",
          "FeticheurParticleSystem4"}},
        {"colo", {"ColoParticleSystem1", "ColoParticleSystem2"}},
        {"tourabou", {"TourabouParticleSystem1", "TourabouParticleSystem2"}},
        {"djina", {"DjineParticleSystem1", "DjineParticleSystem2"}}};
    Object& etresParent = scene.create("Etres", &root);
    for (const auto& [nom, position] : etres) {
        Object& e = forme(scene, etresParent, nom, MeshShape::Capsule, {0.8f, 1.6f, 0.8f},
                          {0.35f, 0.2f, 0.45f, 1}, position);
        e.setLayer(0);  // unlike the placed decoration, a being takes taps
        auto& c = e.addComponent<engine::CapsuleCollider>();
        c.setRadius(0.5f);
        c.setHeight(1.6f);
        for (const Effets& porte : effetsEtres) {
            if (porte.porteur != nom) continue;
            float y = 0.9f;
            for (std::string_view g : porte.groupes) {
                effet(scene, e, g, {0, y, 0});
                y -= 0.5f;
            }
        }
    }
    vue.m_Audio_Button1 = {"bouton1", 0.15};
    vue.m_Audio_Button2 = {"bouton2", 0.15};
    vue.MaisonParent = scene.create("MaisonParent", &root);
    vue.RessourceParent = scene.create("RessourceParent", &root);
    donnerModeles(vue);
    // The town's navigation mesh, started when its first walker wakes. Its
    // buildings and sites carve it where they stand; its tiles, the first
    // ones and those the buildings change, are made two a frame, so that
    // neither the town's start nor its placements stall a frame, those
    // nearest the walkers first. Tiles of 12 units: one that a building cuts
    // is made within a few tenths of a millisecond (an open one costs next
    // to nothing), and a building changes at most four. A count rather than
    // a time budget, so that the town carves in the same frames on any
    // machine.
    engine::NavMeshSettings& maille = engine::Navigation::of(scene).settings;
    maille.cellSize = 0.5f;
    maille.tileCells = 24;
    maille.tilesPerFrame = 2;
    // Room for a town's walkers (some sixty with every plot built): each step
    // of the crowd looks over every place it has, taken or not. It grows if
    // more come.
    maille.maxAgents = 64;
    LesParticules& effets = placerFiguresEtEffets(scene, root);
    effets.inscrire(etresParent);
    // The models' own join the groups as the town view places them.
    vue.particules = effets;
    return {root, vue};
}

EmpirePrefab construireEmpire(Scene& scene, Object& parent, engine::Ref<engine::Text> pseudo) {
    Object& root = scene.create("NiveauxEmpire", &parent);
    auto& empire = root.addComponent<Empire>();
    empire.empirelogin = pseudo;
    // A row of small monuments per kind along the town's southern edge.
    for (size_t k = 0; k < Empire::kNiveaux.size(); ++k) {
        const Empire::Niveaux& n = Empire::kNiveaux[k];
        Object& rangee = scene.create(std::string(n.kind), &root);
        for (int i = 0; i < 5; ++i) {
            Object& m = forme(
                scene, rangee, "Modele" + std::to_string(i + 1), MeshShape::Cylinder,
                {0.5f, 0.8f + 0.2f * i, 0.5f}, {0.7f, 0.6f, 0.45f + 0.05f * k, 1},
                {-44.0f + 12.0f * static_cast<float>(k) + 1.6f * static_cast<float>(i), 0.5f, -46});
            m.setActive(false);
            (empire.*n.liste).push_back(m);
        }
    }
    // Its overlay stands in the town, not over the interface: the decoration
    // fetch must not keep the player's taps from the menus.
    Object& chargement = forme(scene, root, "Chargement", MeshShape::Sphere, glm::vec3(0.8f),
                               {0.95f, 0.95f, 0.95f, 1}, {-46, 1.5f, -46});
    chargement.setActive(false);
    empire.Chargement = chargement;
    return {root, empire};
}

}  // namespace town
