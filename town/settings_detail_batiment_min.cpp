#include "town/settings_detail_batiment_min.hpp"

#include <array>
#include <functional>
#include <string_view>

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/transform.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"
#include "shell/zone_ecrans.hpp"
#include "town/settings_detail_batiment.hpp"

namespace town {

namespace {

// The action buttons a kind shows: '1' on, '0' off, '-' as the template set
// it; in the order demolish, upgrade, description, research, market,
// weapons, training, breeding. A kind outside the table changes none ("dome").
struct BoutonsParType {
    std::string_view kinds[2];
    std::string_view etats;
};
constexpr std::array<BoutonsParType, 11> kBoutonsParType{{
    {{"silo", "entrepot"}, "11100000"},
    {{"loge", ""}, "11100000"},
    {{"laboratoire", ""}, "01110000"},
    {{"solarium", "caserne"}, "11100000"},
    {{"terrain", ""}, "11100010"},
    {{"marche", ""}, "01101000"},
    {{"ambassade", ""}, "11100000"},
    {{"atelier", ""}, "11100100"},
    {{"etable", ""}, "11100001"},
    {{"chambre_ouvrieres", "chambre_soldates"}, "11100000"},
    {{"chambre_sexuees", "tour_espionnage"}, "01100000"},
}};

const BoutonsParType* boutonsDe(std::string_view kind) {
    if (kind.empty()) return nullptr;
    for (const BoutonsParType& b : kBoutonsParType)
        if (b.kinds[0] == kind || b.kinds[1] == kind) return &b;
    return nullptr;
}

}  // namespace

// ---- lifecycle ----

void SettingsDetailBatimentMin::start() {
    ajouterSources();
}

void SettingsDetailBatimentMin::update() {
    // In any frame in which it still has no sound sources, it adds them.
    ajouterSources();
}

void SettingsDetailBatimentMin::lateUpdate() {
    // After the camera's step, before the canvas is kept inside the screens'
    // area (its own late step, a child's, comes after this one).
    placerSurEcran();
}

void SettingsDetailBatimentMin::placerSurEcran() {
    engine::Object* c = Canvas2.get();
    if (!c || !c->activeInHierarchy()) return;
    const auto* canvas = c->getComponent<engine::Canvas>();
    const engine::Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    const engine::RectTransform* zone = parents ? engine::rectOf(*parents) : nullptr;
    const engine::Canvas* interface = zone ? zone->rootCanvas() : nullptr;
    const engine::RectTransform* rt = engine::rectOf(*c);
    if (!camera || !interface || !rt) return;
    // Screen pixels per world unit at the canvas's depth: the canvas faces
    // the camera, so every point of it lies at that depth, and a move along
    // the camera's right and up keeps it there.
    engine::Transform& t = c->transform();
    const engine::Transform& vue = camera->transform();
    const glm::vec3 centre = t.position();
    const glm::vec3 ici = camera->worldToScreenPoint(centre);
    const glm::vec3 batiment = camera->worldToScreenPoint(object().transform().position() - kDecalage);
    if (ici.z <= 0 || batiment.z <= 0) return;  // behind the camera
    const float pixels = glm::length(glm::vec2(camera->worldToScreenPoint(centre + vue.up()) - ici));
    const engine::Object* parent = c->parent();
    const float echelleParent = parent ? parent->transform().lossyScale().y : 1.0f;
    if (!(pixels > 1e-6f) || !(echelleParent > 1e-6f)) return;
    const float echelle = interface->scaleFactor();
    t.setLocalScale(glm::vec3(echelle / pixels / echelleParent));
    // Its top edge a little under the building's foot, centred on it.
    const glm::vec2 cible(batiment.x, batiment.y - (rt->rect().height / 2 + kEcartBatiment) * echelle);
    const glm::vec2 d = (cible - glm::vec2(ici)) / pixels;
    t.setPosition(centre + vue.right() * d.x + vue.up() * d.y);
}

// ---- buttons ----

void SettingsDetailBatimentMin::BtDemolirebatiments() {
    startRoutine(Demolir(modeleDelete));
}

SettingsDetailBatiment* SettingsDetailBatimentMin::panneauDetail() {
    // Shown at once from this ring's reply, without a request.
    return shell::ouvrirPopup<SettingsDetailBatiment>(*this, SettingsDetailBatiments, {parents.get()},
                                                      [this](SettingsDetailBatiment& panneau) {
                                                          panneau.Tableau = Tableau;
                                                          panneau.temps = temps;
                                                          panneau.ExtendedFlycams = ExtendedFlycams;
                                                          if (!panneau.Assembleelogin)
                                                              panneau.Assembleelogin = Assembleelogin;
                                                          panneau.Listebatiments(TypeBatiment, emplacements);
                                                      })
        .popup;
}

void SettingsDetailBatimentMin::Btnbatiments() {
    panneauDetail();
    DestroyScriptInstance();
}

void SettingsDetailBatimentMin::Btninstantane() {
    Btnbatiments();
}

// The market buttons leave the ring open behind the panel.
void SettingsDetailBatimentMin::BtnMarcheEchanges() {
    if (SettingsDetailBatiment* p = panneauDetail()) p->BtnRecherche();
}

void SettingsDetailBatimentMin::BtnMarcheVentes() {
    if (SettingsDetailBatiment* p = panneauDetail()) p->BtnMarcheVentes();
}

void SettingsDetailBatimentMin::BtnRecherche() {
    common::ouvrir(SettingsServicesAssemble);
}

// ---- request ----

engine::Routine SettingsDetailBatimentMin::Listebatiments(std::string url, std::string,
                                                          std::string plot) {
    engine::HttpRequest requete = common::RequeteServeur::prolonger(url).litteral("&emplacement=").valeur(plot).post();
    engine::HttpResult resultat = co_await engine::send(requete);
    // The canvas stays hidden: nothing can be pressed on a ring without its
    // reply.
    if (!common::reussi(*this, resultat)) co_return;
    Tableau = common::ReponseServeur(std::move(resultat.text));
    emplacements = std::move(plot);
    temps = time();
    TypeBatiment = Tableau["TypeBatiment"].texte();
    const common::Valeur batiment = Tableau[TypeBatiment];
    common::ecrire(TextNoms, batiment, "nom");
    if (const BoutonsParType* b = boutonsDe(TypeBatiment)) {
        const engine::Ref<engine::Object>* boutons[] = {
            &BtnDetruire,  &AmeliorerButton, &DetailsButton,   &RechercheButton,
            &MarcheButton, &ArmeButton,      &EntrainerButton, &ElevageButton};
        for (size_t i = 0; i < 8; ++i) common::afficher(*boutons[i], b->etats[i] == '1');
    }
    if (TypeBatiment == "atelier") PlayOneShot(m_Audio_Button1);
    if (TypeBatiment == "etable") {
        PlayOneShot(m_Audio_Button2);
        PlayOneShot(m_Audio_Button3);
    }
    if (batiment["TempsEncours"].entier() >= 1) {
        common::afficher(PanelProgression, true);
        common::afficher(PanelBouton, false);
    }
    common::afficher(Canvas2, true);
}

// ---- prefab ----

AnneauPrefab buildSettingsDetailBatimentMin(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = scene.create("SettingsDetailBatimentMin", &parent);
    root.setActive(false);
    auto& anneau = root.addComponent<SettingsDetailBatimentMin>();

    // Beside the building: the ring stands at kDecalage from the plot, its
    // canvas between the building and the town camera, turned as the camera
    // looks (each late step then shows it under the building, at its own
    // size), and drawn over the town's buildings as it takes the pointer
    // before them.
    auto& canvas = ui::canvas(scene, &root, "Canvas2", 6);
    canvas.renderMode = engine::RenderMode::WorldSpace;
    canvas.overWorld = true;
    engine::Object& c = canvas.object();
    if (auto* rt = engine::rectOf(c)) rt->setSizeDelta({420, 340});
    c.transform().setLocalPosition({-6, 5, 4});
    // Its size and place in the town until its first late step
    // (placerSurEcran).
    c.transform().setLocalScale(glm::vec3(0.014f));
    c.transform().setLocalEulerAngles({45.0f, 90.0f, 0.0f});
    c.setActive(false);
    // Wherever the plot lies on the screen, the title and the close button
    // stay clear of the header bar, the hub's column and the window's edges.
    c.addComponent<shell::GarderDansZone>();
    anneau.Canvas2 = c;
    // Framed: a panel it opens over the interface shows apart from it.
    shell::encadrer(scene, ui::panel(scene, c, "Fond", ui::fill()).object());
    anneau.TextNoms = ui::text(scene, c, "TextNoms", ui::top(44, -6), "", 22);
    anneau.TextNoms->alignment = engine::TextAnchor::MiddleCenter;
    shell::boutonFermer(scene, c, "DestroyScriptInstance", "X", ui::corner({1, 1}, -6, -6, 40, 36),
                        ui::call(anneau, &SettingsDetailBatimentMin::DestroyScriptInstance));

    engine::Object& boutons = ui::element(scene, c, "PanelBouton", ui::fill(8));
    anneau.PanelBouton = boutons;
    using Ring = SettingsDetailBatimentMin;
    struct Bouton {
        const char* nom;
        const char* legende;
        engine::Ref<engine::Object> Ring::*champ;
        std::function<void()> action;
    };
    const Bouton liste[] = {
        {"BtnDetruire", "Démolir", &Ring::BtnDetruire, ui::call(anneau, &Ring::BtnDemolier)},
        {"AmeliorerButton", "Améliorer", &Ring::AmeliorerButton,
         ui::call(anneau, &Ring::Btnbatiments)},
        {"DetailsButton", "Description", &Ring::DetailsButton,
         ui::call(anneau, &Ring::Btnescription)},
        {"RechercheButton", "Recherches", &Ring::RechercheButton,
         ui::call(anneau, &Ring::BtnRecherche)},
        {"MarcheButton", "Échanges", &Ring::MarcheButton,
         ui::call(anneau, &Ring::BtnMarcheEchanges)},
        {"ArmeButton", "Armes", &Ring::ArmeButton,
         ui::call(anneau, &Ring::BtAssemblee, std::string("arme_kelbrun_patrev"))},
        {"EntrainerButton", "Entraîner", &Ring::EntrainerButton,
         ui::call(anneau, &Ring::BtEntrainementCondition, std::string("entr_kelbrun_patrev"))},
        {"ElevageButton", "Élevage", &Ring::ElevageButton,
         ui::call(anneau, &Ring::BtElevage, std::string("chevre"))},
    };
    for (size_t i = 0; i < std::size(liste); ++i) {
        const float x = i % 2 ? 100.0f : -100.0f;
        const float y = 80.0f - static_cast<float>(i / 2) * 56.0f;
        if (liste[i].champ == &Ring::MarcheButton) {
            // The market's two ways in: its exchanges and its sales tab.
            engine::Object& marche =
                ui::element(scene, boutons, liste[i].nom, ui::at(x, y, 180, 44));
            ui::button(scene, marche, "BtnMarcheEchanges", liste[i].legende, ui::at(-46, 0, 88, 44),
                       liste[i].action);
            ui::button(scene, marche, "BtnMarcheVentes", "Ventes", ui::at(46, 0, 88, 44),
                       ui::call(anneau, &Ring::BtnMarcheVentes));
            anneau.MarcheButton = marche;
            continue;
        }
        if (liste[i].champ == &Ring::EntrainerButton) {
            // The first band's training: its conditions, or the order at once.
            engine::Object& terrain =
                ui::element(scene, boutons, liste[i].nom, ui::at(x, y, 180, 44));
            ui::button(scene, terrain, "BtEntrainementCondition", "Conditions",
                       ui::at(-46, 0, 88, 44), liste[i].action);
            ui::button(scene, terrain, "BtEntrainer", liste[i].legende, ui::at(46, 0, 88, 44),
                       ui::call(anneau, &Ring::BtEntrainer, std::string("entr_kelbrun_patrev")));
            anneau.EntrainerButton = terrain;
            continue;
        }
        engine::Button& b = ui::button(scene, boutons, liste[i].nom, liste[i].legende,
                                       ui::at(x, y, 180, 44), liste[i].action);
        anneau.*(liste[i].champ) = b.object();
    }

    engine::Object& progression = ui::panel(scene, c, "PanelProgression", ui::fill(8)).object();
    progression.setActive(false);
    anneau.PanelProgression = progression;
    ui::text(scene, progression, "Texte", ui::at(0, 30, 380, 40), "Construction en cours", 18)
        .alignment = engine::TextAnchor::MiddleCenter;
    ui::button(scene, progression, "Btninstantane", "Terminer", ui::at(0, -40, 200, 44),
               ui::call(anneau, &Ring::Btninstantane));

    construireDemolitionEtMessages(scene, c, anneau, {380, 180});
    // The message panel within the ring's canvas.
    if (auto* rt = engine::rectOf(*anneau.MessageSuccessPanel)) rt->setSizeDelta({400, 180});
    return {root, anneau};
}

}  // namespace town
