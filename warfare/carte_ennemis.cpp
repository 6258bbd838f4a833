/*
 * Places the empires the server lists on fixed anchors of a map and opens a popup for the one
 * tapped. The start routine fetches the list, and placer sets a marker, a label and, for a
 * colonised empire, a flag at each anchor. A marker's object name is the empire's pseudo, and that
 * name alone links a later tap to the server: update reads it from the object hit and puts it in
 * the popup's address. Taps count only once a valid list has arrived, and the popups opened are
 * remembered so that the next tap can destroy them.
 */
#include "warfare/carte_ennemis.hpp"

#include <algorithm>

#include "common/appui_monde.hpp"
#include "common/champs.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/input.hpp"
#include "engine/world/mesh.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/transform.hpp"
#include "warfare/combattant.hpp"

namespace warfare {

// ---- lifecycle ----

void CarteEnnemis::start() {
    town::ajouterSources(object(), m_AudioSourceCount, m_AudioSource);
    startRoutine(Myconquerants(
        common::RequeteServeur(*this, "/conquerants?id=").valeur(pseudo()).adresse()));
}

std::string CarteEnnemis::pseudo() const {
    return common::lire(login);
}

void CarteEnnemis::update() {
    auto hit = common::appuiDansLeMonde(scene());
    // Taps made before a valid list has arrived are dropped, including those on the ground.
    if (!hit || !hit->object || !recu) return;
    engine::Object& o = *hit->object;
    const std::string nom = o.name();
    // The name decides: the ground closes the popups, "collider" does nothing, and any other name
    // is sent to the server as an empire. An object that gets a collider the tap ray can hit must
    // therefore bear one of the two special names or be a marker.
    if (nom == "TerrainCarte")
        afficher1(nom, o);
    else if (nom != "collider")
        afficher(nom, o);
}

// ---- taps ----

void CarteEnnemis::afficher1(const std::string&, engine::Object&) {
    if (!scene().input().pointerPressed()) return;
    PlaySoundButton2();
    fermerCibles();
}

void CarteEnnemis::afficher(const std::string& nom, engine::Object& objet) {
    if (!scene().input().pointerPressed()) return;
    PlaySoundButton2();
    // At most one target popup stays open, since the previous one goes before the new one is made.
    fermerCibles();
    const glm::vec3 p = objet.transform().position();
    std::string url = common::RequeteServeur(*this, "/conquerants?id=")
                          .valeur(pseudo())
                          .litteral("&nom=")
                          .valeur(nom)
                          .adresse();
    // At the top level, so that hiding the map leaves it to the camera
    // switch; its fetch is the map's, tied to the copy.
    engine::Object* popup = shell::ouvrirPopup(*this, ennemie, &scene().root(), std::move(url));
    if (!popup) return;
    // Half a unit to the side of the marker and at a fixed height of 3, whatever the marker's own
    // height: a marker at x = -8, z = 22 gets its popup at (-7.5, 3, 22).
    popup->transform().setPosition({p.x + 0.5f, 3.0f, p.z});
    cibles_.emplace_back(*popup);
}

void CarteEnnemis::fermerCibles() {
    // Hidden ones too: the popup's own close only hides it.
    for (const engine::Ref<engine::Object>& cible : cibles_)
        if (cible) scene().destroy(*cible);
    cibles_.clear();
}

void CarteEnnemis::PlaySound() {
    m_Audio_Button1 = {};
    m_Audio_Button2 = {};
}

// ---- the fetch and the placement ----

engine::Routine CarteEnnemis::Myconquerants(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::Ref<engine::Object> sansIncrustation;
    engine::HttpResult resultat = co_await common::envoyer(requete, false, sansIncrustation);
    // On a failure `recu` is not set, so the map stays without markers and ignores taps.
    if (!common::reussi(*this, resultat)) co_return;
    Tableau = common::ReponseServeur(std::move(resultat.text));
    // A reply that is no JSON leaves the map as empty as a failure does.
    recu = Tableau.valide();
    placer();
}

void CarteEnnemis::placer() {
    const common::Valeur empires = Tableau.racine();
    // Empire i goes to anchor i, so the shorter list sets the limit: 15 empires on 12 anchors show
    // the first 12. A reply that is no array gives 0 and places nothing.
    const long long n = std::min<long long>(empires.estTableau() ? empires.taille() : 0,
                                            static_cast<long long>(Objet.size()));
    engine::Object* parent = conquerantMarents.get();
    for (long long i = 0; i < n; ++i) {
        const engine::Object* ancre = Objet[static_cast<size_t>(i)].get();
        // An empty anchor skips its empire; the following ones keep their own index and do not
        // move up.
        if (!ancre) continue;
        current_position = ancre->transform().position();
        const glm::vec3 a = current_position;
        const common::Valeur empire = empires[i];
        engine::Object* marqueur = _modele2 ? scene().instantiate(_modele2, parent) : nullptr;
        // The factor lifts the marker slightly above its anchor: a height of 3 becomes 3.03. The
        // label goes beside it and lower, so an anchor at (6, 3, 21) has its label at (6.5, 1.5,
        // 21).
        if (marqueur) marqueur->transform().setPosition({a.x, 1.01f * a.y, a.z});
        engine::Object* etiquette = _modele1 ? scene().instantiate(_modele1, parent) : nullptr;
        if (etiquette) etiquette->transform().setPosition({a.x + 0.5f, a.y - 1.5f, a.z});
        const std::string pseudo1 = empire["pseudo1"].texte();
        // This name is what `afficher` later sends as "nom", so it has to be the pseudo exactly as
        // the server gave it.
        if (marqueur) marqueur->setName(pseudo1);
        if (nomempire* label =
                etiquette ? etiquette->getComponentInChildren<nomempire>(true) : nullptr)
            if (label->NomEmpire) label->NomEmpire->text = pseudo1;
        // Shown only once it is placed and named, so a tap cannot reach it under the template's
        // name "Ennemis".
        if (marqueur) marqueur->setActive(true);
        if (empire["est_colonise"].entier() == 1 && Colonies)
            if (engine::Object* drapeau = scene().instantiate(Colonies, parent)) {
                // The flag stands 3 units back on both axes, at (3, 3, 18) for an anchor at (6, 3,
                // 21). The half turn puts its cloth on the negative x side of the pole.
                drapeau->transform().setPosition({a.x - 3.0f, a.y, a.z - 3.0f});
                drapeau->transform().setEulerAngles({0.0f, 180.0f, 0.0f});
            }
    }
}

// ---- the prefab ----

namespace {

namespace ui = engine::ui;
using engine::MeshShape;
using engine::Object;
using engine::Scene;

// Anchors on the map's plain, in three rows across the part of the camera's
// view that the header bar and the hub's column leave free.
const std::vector<glm::vec3> kAncres = {
    {-22, 3, 20}, {-8, 3, 22}, {6, 3, 21},  {20, 3, 19}, {-20, 3, 11}, {-7, 3, 13},
    {5, 3, 10},   {17, 3, 12}, {-17, 3, 2}, {-6, 3, 4},  {5, 3, 1},    {15, 3, 3},
};

Object& forme(Scene& s, Object& parent, const std::string& nom, MeshShape forme, glm::vec3 taille,
              glm::vec4 couleur, glm::vec3 position = glm::vec3(0.0f)) {
    Object& o = s.create(nom, &parent);
    o.addComponent<engine::Mesh>(forme, taille, couleur);
    o.transform().setLocalPosition(position);
    // Decorative parts stay out of the tap ray, so a tap goes to the object that carries the
    // meaning and not to a part named "Tour" or "Toile".
    o.setLayer(engine::Physics::kIgnoreRaycastLayer);
    return o;
}

engine::Prefab marqueur() {
    return engine::Prefab{
        "Ennemis", [](Scene& s, Object& p) -> Object& {
            Object& o = s.create("Ennemis", &p);
            o.addComponent<Ennemis>();
            o.addComponent<engine::Mesh>(MeshShape::Cylinder, glm::vec3(2.0f, 1.4f, 2.0f),
                                         glm::vec4(0.70f, 0.18f, 0.15f, 1));
            // The box is larger than the cylinder by 0.2 in each direction, so a tap just beside
            // the edge still counts.
            o.addComponent<engine::BoxCollider>().setSize(glm::vec3(2.2f, 1.6f, 2.2f));
            forme(s, o, "Tour", MeshShape::Box, {0.9f, 1.4f, 0.9f}, {0.55f, 0.12f, 0.1f, 1},
                  {0, 1.2f, 0});
            // Renamed and shown by the map.
            o.setActive(false);
            return o;
        }};
}

engine::Prefab etiquette() {
    return engine::Prefab{
        "nomempire", [](Scene& s, Object& p) -> Object& {
            Object& o = s.create("nomempire", &p);
            auto& label = o.addComponent<nomempire>();
            // Toward the camera's foot, so that the marker
            // does not hide it.
            auto& canvas = ui::canvas(s, &o, "Nom", 4);
            canvas.renderMode = engine::RenderMode::WorldSpace;
            Object& c = canvas.object();
            // The canvas is laid out in its own units and then scaled by 0.035, so 170 by 34
            // becomes about 5.95 by 1.19 in the world. Changing one of the two without the other
            // changes the label's size on the map.
            if (auto* rt = engine::rectOf(c)) rt->setSizeDelta({170, 34});
            c.transform().setLocalPosition({0, 0, -2.2f});
            c.transform().setLocalScale(glm::vec3(0.035f));
            // Tilted by the map camera's own angles so that the text faces the viewer; a change of
            // the view in `kVueCarte` carries over to the labels.
            c.transform().setLocalEulerAngles(kVueCarte.angles);
            c.setLayer(engine::Physics::kIgnoreRaycastLayer);
            auto& fond = ui::image(s, c, "Fond", ui::fill(), "", {0.1f, 0.08f, 0.05f, 0.75f});
            // Neither the background nor the text takes the pointer, so a label lying over a
            // marker does not swallow its tap.
            fond.raycastTarget = false;
            auto& t = ui::text(s, c, "NomEmpire", ui::fill(2), "", 24);
            t.alignment = engine::TextAnchor::MiddleCenter;
            t.raycastTarget = false;
            label.NomEmpire = t;
            return o;
        }};
}

engine::Prefab drapeau() {
    return engine::Prefab{"Colonies", [](Scene& s, Object& p) -> Object& {
                              Object& o = s.create("Colonies", &p);
                              // The pole is 3 high and centred at 1.5, so its foot is at the
                              // flag's origin. The cloth is 1.4 wide and centred at 0.7, so one
                              // edge meets the pole.
                              forme(s, o, "Mat", MeshShape::Cylinder, {0.15f, 3.0f, 0.15f},
                                    {0.3f, 0.25f, 0.2f, 1}, {0, 1.5f, 0});
                              forme(s, o, "Toile", MeshShape::Box, {1.4f, 0.8f, 0.05f},
                                    {0.95f, 0.8f, 0.1f, 1}, {0.7f, 2.6f, 0});
                              return o;
                          }};
}

}  // namespace

const std::vector<glm::vec3>& ancresCarte() {
    return kAncres;
}

CartePrefab buildCarteEnnemis(Scene& scene, Object& parent) {
    Object& racine = scene.create("ConquerantCarte", &parent);
    // Hidden before the component is added, so the map does not start and fetch while its anchors
    // and templates are still being filled in.
    racine.setActive(false);

    // The ground: a tap on it closes the target popups.
    Object& terrain = scene.create("TerrainCarte", &racine);
    terrain.transform().setPosition({0, 0, 10});
    terrain.addComponent<engine::Mesh>(MeshShape::Plane, glm::vec3(140, 1, 90),
                                       glm::vec4(0.42f, 0.55f, 0.30f, 1));
    auto& sol = terrain.addComponent<engine::BoxCollider>();
    // The box is 0.2 thick and centred at -0.1, so its top lies at height 0, level with the
    // visible plane.
    sol.setSize({140, 0.2f, 90});
    sol.setCenter({0, -0.1f, 0});
    // Rocks that a tap passes over without effect.
    const glm::vec3 rochers[] = {{-12, 0.8f, 16}, {12, 0.8f, 7}};
    for (const glm::vec3& r : rochers) {
        // The rock's own collider stops the ray before the ground behind it, and this name makes
        // update ignore the hit, so open popups stay open.
        Object& rocher = scene.create("collider", &racine);
        rocher.addComponent<engine::Mesh>(MeshShape::Sphere, glm::vec3(3, 1.6f, 3),
                                          glm::vec4(0.5f, 0.48f, 0.45f, 1));
        rocher.addComponent<engine::BoxCollider>().setSize({3, 1.6f, 3});
        rocher.transform().setPosition(r);
    }

    auto& carte = racine.addComponent<CarteEnnemis>();
    Object& ancres = scene.create("Ancres", &racine);
    for (size_t i = 0; i < kAncres.size(); ++i) {
        Object& a = scene.create("Objet" + std::to_string(i + 1), &ancres);
        a.transform().setPosition(kAncres[i]);
        // Added in the order of `kAncres`, which is the order in which placer hands out the
        // empires.
        carte.Objet.push_back(a);
    }
    // Holds all the markers, labels and flags, and being under the root it hides them with the
    // map.
    carte.conquerantMarents = scene.create("conquerantMarents", &racine);
    carte._modele2 = marqueur();
    carte._modele1 = etiquette();
    carte.Colonies = drapeau();
    carte.m_Audio_Button1 = {"bouton1", 0.15};
    carte.m_Audio_Button2 = {"bouton2", 0.15};
    return {racine, carte};
}

}  // namespace warfare
