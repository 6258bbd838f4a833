// Sections: building the screen; asking again; walking to a path; answering;
// working the controls; frames and tidying; one input.
#include "empire_paths.hpp"
#include "fuzz/screen_bench.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "app/main_scene.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/social_sdk.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/world/input.hpp"
#include "shell/informations.hpp"
#include "shell/legendes.hpp"
#include "shell/list_view/table_view_cell.hpp"
#include "shell/loading.hpp"
#include "shell/popup_requete.hpp"
#include "shell/screen_manager.hpp"
#include "town/choix_batiments.hpp"
#include "town/ouviers_recolte.hpp"
#include "town/panneaux_ville.hpp"
#include "town/ressources_cauris.hpp"
#include "town/settings_detail_batiment.hpp"
#include "town/settings_detail_batiment_min.hpp"
#include "warfare/combat.hpp"
#include "warfare/combat_prefab.hpp"
#include "warfare/my_armees.hpp"
#include "warfare/setting_detail_armee.hpp"

namespace fuzz {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

namespace {

// Wall-clock seconds from a fixed point; read without a system call, around
// each frame.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How many inputs a screen takes before it is built afresh: what a long run
// leaves behind (popups, rows, records, the demo's documents) stays bounded,
// and a fault that needs a fresh screen is still reached.
constexpr size_t kRebuildEvery = 2000;
// A screen whose popups parent holds more copies than this has them destroyed.
constexpr size_t kMaxPopups = 6;
// A screen is made to ask again at most this many times in a row in vain,
// then once every kSilentEvery inputs.
constexpr size_t kSilentTries = 3;
constexpr size_t kSilentEvery = 64;
// The jump of the clock that lets every poll of the client fall due (the
// longest poll waits a minute). The clock is moved, not stepped: a frame of
// a minute would run a minute of particles and the physics' catch-up steps.
constexpr double kPollJump = 61.0;
// A walk by random presses: its rounds at most, and the rounds in a row with
// nothing in flight after which its screen is made to ask again.
constexpr int kRandomWalk = 24;
constexpr int kIdleRounds = 3;
// The frames of kWalkFrame seconds that pass now and then after a reply.
constexpr int kIdleFrames = 8;
// The player the screens ask as (the header's pseudo).
const std::string kPseudo = "zoé";

// What the typing puts into a field: plausible values (a name, a number, an
// address, a password), an empty text, and odd ones.
const std::vector<std::string>& typedTexts() {
    static const std::vector<std::string> texts = {
        "zoé", "12", "kela@jeu.test", "motdepasse1", "", "-1", "0", "9223372036854775808",
        std::string(1000, 'a'), "a&b=c?d#e/f%20", "\xff\xfe", "   "};
    return texts;
}

std::string readResource(const char* name) {
    std::ifstream in(std::string(EMPIRE_SOURCE_DIR) + "/resources/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A graph reply as the social service hands it over: its text members by
// name and, when it holds one, its "data" list.
engine::SocialGraphResult graphResult(std::string_view reply) {
    engine::SocialGraphResult r;
    r.rawResult = std::string(reply);
    common::ReponseServeur doc(reply);
    const common::Valeur racine = doc.racine();
    for (long long i = 0; i < racine.taille() && racine.estObjet(); ++i) {
        const common::Valeur v = racine.membre(static_cast<size_t>(i));
        if (v.estTexte()) r.texts.emplace(std::string(racine.cle(static_cast<size_t>(i))), v.texte());
    }
    const common::Valeur data = racine["data"];
    if (data.estTableau()) {
        r.hasData = true;
        for (long long i = 0; i < data.taille(); ++i) r.data.push_back(data[i].json());
    }
    return r;
}

struct OpenerComponent : engine::Component {};

}  // namespace

std::string rowName(const app::Ecran& e) {
    return e.composant.empty() ? e.racine : e.composant;
}

// ---- building the screen ----------------------------------------------------

ScreenBench::ScreenBench(const app::Ecran& row) : row_(row) {
    build();
}

ScreenBench::~ScreenBench() {
    h_.reset();
}

void ScreenBench::build() {
    h_.reset();
    h_ = std::make_unique<testing_support::Harness>();
    demo_ = std::make_unique<DemoServer>();
    social_ = testing_support::ScriptedSocial();
    graphsAnswered_ = 0;
    loader_ = engine::SceneLoader();
    // The loading screen loads the main scene: here a scene of a few empty
    // parts, so that its progress shows.
    std::vector<engine::SceneLoader::Part> parts(4, [](engine::Scene&, engine::Object&) {});
    loader_.registerScene(shell::kScenePrincipale, parts);
    loader_.registerScene(shell::kSceneBatiments, parts);
    engine::Scene& scene = h_->scene();
    scene.mutableServices().social = &social_;
    scene.mutableServices().sceneLoader = &loader_;
    static const std::string legendes = readResource("legendes");
    static const std::string profil = readResource("social_profile");
    h_->resources.set("legendes", legendes);
    h_->resources.set(engine::LocalSocialSdk::kProfileResource, profil);
    app::installSystems(scene);
    namespace ui = engine::ui;
    contexte_ = app::Contexte{};
    assembled_ = row_.composant == "ScreenManager";
    if (assembled_) {
        buildAssembled();
        return;
    }
    buildWorld();
    canvas_ = ui::canvas(scene, nullptr, "Canvas").object();
    contexte_.pseudo = ui::text(scene, *canvas_, "Pseudo", ui::at(0, 340, 200, 20), kPseudo);
    popups_ = ui::element(scene, *canvas_, "Popups", ui::fill());
    engine::Object& cadeau = scene.create("FinirConctruction", canvas_.get());
    cadeau.setActive(false);
    contexte_.popups = popups_;
    contexte_.finirConstruction = cadeau;
    app::construireModeles(contexte_);
    // The building panels show the market and the laboratory's list:
    // both built hidden, as the main scene holds them.
    for (const char* nom : {"Marche", "SettingsServicesAssemble"}) {
        const app::Ecran& e = app::ecran(nom);
        app::Construit c = app::construireEcran(e, scene, *canvas_, contexte_);
        if (c.racine) c.racine->setActive(false);
        contexte_.enregistrer(e.racine, c.racine);
    }
    app::construireModelesVille(contexte_);
    opener_ = engine::Ref<engine::Component>(
        scene.create("Ouvreur", canvas_.get()).addComponent<OpenerComponent>());
    open_ = nullptr;
    root_ = nullptr;
    modele_ = engine::Prefab{};
    if (row_.chemin.empty() && row_.construire) {
        modele_ = app::modele(row_, contexte_);
    } else {
        root_ = construireRacine();
        if (root_) root_->setActive(false);
    }
    // The captions pass the main scene ends with.
    shell::appliquerLegendes(scene);
    shown_ = false;
    settle();
}

// What every build ends with: one frame, and the scene's top level as it
// stands, which tidy() keeps.
void ScreenBench::settle() {
    way_ = 0;
    std::fill(std::begin(failed_), std::end(failed_), 0);
    h_->frame();
    baseline_.clear();
    for (engine::Object* o : h_->scene().roots()) baseline_.insert(o);
}

// The navigation hub switches between the screens of the whole client,
// through references and buttons the main scene wires: it is fed in the
// assembled main scene, which opens on the login canvas, as the client does.
void ScreenBench::buildAssembled() {
    engine::Scene& scene = h_->scene();
    app::buildMainScene(scene, scene.root());
    shell::ScreenManager* hub = scene.root().getComponentInChildren<shell::ScreenManager>(true);
    root_ = hub ? engine::Ref<engine::Object>(hub->object()) : engine::Ref<engine::Object>();
    for (engine::Object* o : scene.roots())
        if (o->name() == "Canvas") canvas_ = *o;
    if (canvas_)
        if (engine::Object* p = canvas_->find("Popups")) popups_ = *p;
    shown_ = true;
    settle();
}

// The world the main scene opens with (the town's camera and roots, the
// map's camera, the sun).
void ScreenBench::buildWorld() {
    app::construireMonde(h_->scene(), h_->scene().root(), contexte_);
    // The map's screen flies its own camera over its root; every other
    // screen the town's, over the town's root, shown.
    const app::Contexte::Monde& monde = *contexte_.monde;
    const bool surCarte = row_.chemin == "ConquerantCarte";
    monde.cameraVille->setActive(!surCarte);
    monde.cameraCarte->setActive(surCarte);
    monde.empire->setActive(!surCarte);
}

// The screen's root where the main scene puts it: the town's rows in the
// town's root, the map beside it, the others in the interface.
engine::Ref<engine::Object> ScreenBench::construireRacine() {
    engine::Object* parent = canvas_.get();
    if (row_.chemin.rfind("Empire/", 0) == 0 && contexte_.monde->empire)
        parent = contexte_.monde->empire.get();
    else if (row_.chemin == "ConquerantCarte")
        parent = nullptr;
    if (!parent) {
        engine::Object& monde = h_->scene().create("Monde");
        return app::construireEcran(row_, h_->scene(), monde, contexte_).racine;
    }
    return app::construireEcran(row_, h_->scene(), *parent, contexte_).racine;
}

// ---- asking again -------------------------------------------------------------

// Makes the screen ask the server again: its poll falls due, or it is
// shown again, or, for a screen that asks only once, it is built afresh.
void ScreenBench::provoke(Outcome& o) {
    if (modele_) {
        // A popup that polls is kept; one that does not is opened afresh.
        if (popups_->childCount() > 0 && way_ == 0) {
            pollDue(o);
            if (!h_->transport.held().empty()) return;
            way_ = 1;
        }
        for (size_t i = popups_->childCount(); i-- > 0;) h_->scene().destroy(popups_->child(i));
        frame(engine::Scene::kFixedStep, o);
        std::string url = std::string(testing_support::Harness::kBase) +
                          (row_.requetes.empty() ? std::string("/") : row_.requetes.front());
        open(url);
        return;
    }
    if (!shown_) {
        root_->setActive(true);
        shown_ = true;
        frame(engine::Scene::kFixedStep, o);
        return;
    }
    // The cheap ways first: a way that failed several times in a row is
    // left out, but for one try now and then (a screen's buttons may
    // have hidden or closed it meanwhile).
    ++provokes_;
    for (int way = 0; way < 3; ++way) {
        if (way < 2 && failed_[way] >= kSilentTries && provokes_ % kSilentEvery != 0) continue;
        if (way == 0) {
            pollDue(o);
        } else if (way == 1) {
            if (!root_) continue;
            root_->setActive(false);
            root_->setActive(true);
            frame(engine::Scene::kFixedStep, o);  // its start() and first update
        } else if (assembled_) {
            build();
            frame(engine::Scene::kFixedStep, o);
        } else {
            if (root_) h_->scene().destroy(*root_);
            root_ = construireRacine();
            if (root_) root_->setActive(true);
            frame(engine::Scene::kFixedStep, o);
        }
        const bool asked = !h_->transport.held().empty();
        failed_[way] = asked ? 0 : failed_[way] + 1;
        if (asked) return;
    }
}

// Opens a copy of the template the way its openers do: the popups' shared
// opener, the description popup's own, or the building panels' (with a key
// and a plot the demo knows). Which one is found once, on a probe copy: a
// template keeps its kind, and a probe for each reply would cost as much as
// the copy itself.
void ScreenBench::open(const std::string& url) {
    if (!open_) chooseOpener();
    open_(url);
}

void ScreenBench::chooseOpener() {
    if (row_.racine == "Informations") {
        open_ = [this](const std::string&) {
            shell::Informations::ouvrir(*opener_, modele_, popups_.get(), "zoé", "silo");
        };
        return;
    }
    open_ = [this](const std::string& url) {
        shell::ouvrirPopup(*opener_, modele_, popups_.get(), url);
    };
    engine::Object* sonde = h_->scene().instantiate(modele_, popups_.get());
    if (!sonde) return;
    // The battle, started as the map's target popup starts it: a colony
    // the demo knows, for the purpose the input's path needs.
    if (sonde->getComponent<warfare::Combat>()) {
        open_ = [this](const std::string&) {
            warfare::CombatLiens liens;
            liens.parents = popups_;
            liens.Combats = modele_;
            warfare::Combat* c = warfare::demarrerCombat(h_->scene(), modele_, liens);
            if (!c) return;
            c->login = "demo";
            c->idcolonie = "100";
            c->typecombat = typeCombatPour(focus_, seed_);
            if (c->typecombat == warfare::kValidationEnnemi) c->id_attaque = 1;
        };
        h_->scene().destroy(*sonde);
        return;
    }
    if (!chooseRoutine(*sonde) && sonde->getComponentInChildren<town::PanneauBatiment>(true))
        open_ = [this](const std::string& url) {
            town::ouvrirPanneau(*opener_, modele_, popups_.get(), url + "?id=zoé", "silo", "1",
                                true);
        };
    h_->scene().destroy(*sonde);
}

// The templates whose first request is their opener's routine, with what
// only the opener knows (a plot, a kind of field, building or unit): the
// town view opens the building menu, the building ring and the field
// panel, the bonus screens the building panel, the territory the harvest
// workers, the army screens an army's detail and its move. Plot 3, wood
// and the worker unit are ones the demo answers.
bool ScreenBench::chooseRoutine(engine::Object& sonde) {
    return openWith<town::ChoixBatiements>(sonde, "3") ||
           openWith<town::SettingsDetailBatimentMin>(sonde, "ambassade", "3") ||
           openWith<town::RessourcesCauris>(sonde, "bois", "2") ||
           openWith<town::SettingsDetailBatiment>(sonde, "ambassade", "3") ||
           openWith<town::OuviersRecolte>(sonde, "bois") ||
           openWith<warfare::SettingdetailarmeeBehaviourScript>(sonde, "ouvriere") ||
           openWith<warfare::MyArmees>(sonde, "ouvriere");
}

// When the probe carries a `Popup`, copies are opened through the popups'
// opener, their first request asked with `args`.
template <class Popup, class... Args>
bool ScreenBench::openWith(engine::Object& sonde, Args... args) {
    if (!sonde.getComponent<Popup>()) return false;
    open_ = [this, args...](const std::string& url) {
        shell::ouvrirPopup<Popup>(*opener_, modele_, shell::Copie{popups_.get(), false, true}, {},
                                  url + "?id=zo%C3%A9", std::string(args)...);
    };
    return true;
}

// ---- walking to a path --------------------------------------------------------

bool ScreenBench::inFlight(std::string_view focus) const {
    for (const auto* r : h_->transport.held())
        if (pathOf(r->url) == focus) return true;
    return false;
}

// Whether the screen is there to be worked: a popup copy open, or the root shown.
bool ScreenBench::shown() const {
    if (modele_) return popups_ && popups_->childCount() > 0;
    return root_ && root_->activeInHierarchy();
}

bool ScreenBench::reach(std::string_view focus, std::mt19937_64& rng, Outcome& o) {
    if (inFlight(focus)) return true;
    const bool first =
        std::find(row_.requetes.begin(), row_.requetes.end(), focus) != row_.requetes.end();
    const Walk* walk = walkTo(rowName(row_), focus);
    // A walk starts from a fresh screen when it is past every step of it,
    // or took its request already; so does a random walk that missed its
    // request twice in a row (a list that asks once for the screen's life).
    bool afresh = false;
    if (walk) {
        bool shows = false;
        for (const auto& names : walk->steps) shows = shows || pressNamed(names, rng, false);
        afresh = !shows || lastDelivered_ == focus;
    }
    int& misses = misses_[std::string(focus)];
    if (misses >= 2) afresh = true;
    // Missed more often than that, the walk is stuck on what the screen
    // keeps outside itself (the login file, the demo's documents): the
    // whole bench starts afresh.
    if (misses >= 4) {
        misses = 0;
        build();
        afresh = false;
    }
    if (walk)
        for (const std::string& flag : walk->flags) demo_->raise(flag, kPseudo);
    if (afresh) {
        if (modele_) {
            way_ = 1;
            provoke(o);
        } else if (assembled_) {
            build();
        } else {
            if (root_) h_->scene().destroy(*root_);
            root_ = construireRacine();
            if (root_) root_->setActive(true);
            shown_ = true;
            frame(engine::Scene::kFixedStep, o);
        }
    }
    size_t step = 0;
    int idle = 0;
    const int rounds = walk ? walk->rounds : kRandomWalk;
    for (int round = 0; round < rounds; ++round) {
        if (inFlight(focus)) {
            misses = 0;
            return true;
        }
        if (!h_->transport.held().empty()) {
            idle = 0;
            answerHeld(focus, {}, o);
            frame(engine::Scene::kFixedStep, o);
            continue;
        }
        // Nothing in flight: a first request is asked again at once; a
        // later one is walked to, and the screen asks again only when it is
        // gone or, off a walk, has been still for a while.
        if (!shown() || (first && round == 0) || (!walk && ++idle >= kIdleRounds)) {
            idle = 0;
            provoke(o);
            continue;
        }
        if (walk) {
            for (size_t i = step; i < walk->steps.size(); ++i)
                if (pressNamed(walk->steps[i], rng)) {
                    step = i + 1;
                    break;
                }
        } else {
            work(rng, true);
        }
        frame(walk ? kWalkFrame : engine::Scene::kFixedStep, o);
    }
    const bool reached = inFlight(focus);
    misses = reached ? 0 : misses + 1;
    return reached;
}

// ---- answering ------------------------------------------------------------------

void ScreenBench::learn(std::string_view path, const engine::HttpResult& demo) {
    if (askedPaths_.count(path)) return;
    askedPaths_.emplace(path);
    asked_.push_back({std::string(path), demo.ok ? demo.text : std::string()});
}

size_t ScreenBench::answerHeld(std::string_view focus, std::string_view reply, Outcome& o,
                               bool demoToo) {
    ids_.clear();
    for (const auto* r : h_->transport.held()) ids_.push_back(r->id);
    size_t answered = 0;
    for (auto id : ids_) {
        const engine::ScriptedTransport::Record* record = nullptr;
        for (const auto* r : h_->transport.held())
            if (r->id == id) record = r;
        if (!record) continue;
        const std::string_view path = pathOf(record->url);
        engine::HttpResult result;
        if (focus.empty() || path == focus) {
            if (!askedPaths_.count(path)) learn(path, demo_->answer(*record));
            o.paths.emplace_back(path);
            if (!focus.empty()) lastDelivered_ = std::string(focus);
            if (failure_ >= 0) {
                result.status = failure_;
                result.error = std::string(reply);
            } else {
                result.ok = true;
                result.status = 200;
                result.text = std::string(reply);
            }
            if (h_->transport.replyId(id, std::move(result))) ++answered;
        } else if (demoToo) {
            result = demo_->answer(*record);
            learn(path, result);
            if (h_->transport.replyId(id, std::move(result))) ++o.demo;
        }
    }
    answered += answerSocial(focus, reply, o);
    o.delivered += answered;
    return answered;
}

// The social service's pending calls: its start and log-in end (a log-in
// refused now and then), and its graph requests get the reply when they are
// the input's path, the local service's answer from the demo profile
// otherwise.
size_t ScreenBench::answerSocial(std::string_view focus, std::string_view reply, Outcome& o) {
    social_.finishInit(true);
    while (social_.finishLogin(feeds_ % 4 != 0)) {
    }
    static const std::string profil = readResource("social_profile");
    size_t answered = 0;
    // The requests asked since the last call, oldest first: each answers
    // the oldest pending one of its path.
    for (; graphsAnswered_ < social_.graphPaths.size(); ++graphsAnswered_) {
        const std::string asked = social_.graphPaths[graphsAnswered_];
        const std::string path = "graph:" + std::string(asked.substr(0, asked.find('?')));
        const engine::SocialGraphResult demo = engine::LocalSocialSdk::answer(profil, asked);
        if (!askedPaths_.count(path)) {
            askedPaths_.insert(path);
            asked_.push_back({path, demo.rawResult});
        }
        if (focus.empty() || path == focus) {
            engine::SocialGraphResult r;
            if (failure_ >= 0)
                r.error = reply.empty() ? std::string("failed") : std::string(reply);
            else
                r = graphResult(reply);
            if (social_.answerGraph(asked, r)) {
                o.paths.push_back(path);
                ++answered;
            }
        } else if (social_.answerGraph(asked, demo)) {
            ++o.demo;
        }
    }
    if (social_.pendingGraphs() == 0 && social_.graphPaths.size() > 1000) {
        social_.graphPaths.clear();
        graphsAnswered_ = 0;
    }
    return answered;
}

// ---- working the controls ------------------------------------------------------

// Presses one of the named buttons that shows and can be pressed; false when none does.
bool ScreenBench::pressNamed(const std::vector<std::string>& names, std::mt19937_64& rng,
                             bool press) {
    buttons_.clear();
    for (engine::Button* b : h_->scene().findComponents<engine::Button>())
        if (b->interactable &&
            std::find(names.begin(), names.end(), b->object().name()) != names.end())
            buttons_.emplace_back(b);
    if (buttons_.empty()) return false;
    if (press) {
        engine::Ref<engine::Button> b = buttons_[rng() % buttons_.size()];
        if (b) b->click();
    }
    return true;
}

// Works a few of the screen's controls: presses buttons (on a walk, the one
// pressed least), now and then after typing into its fields, moving its
// sliders and dropdowns or scrolling its lists, and works the pointer over
// the world.
void ScreenBench::work(std::mt19937_64& rng, bool explore) {
    engine::Scene& scene = h_->scene();
    if (rng() % 4 == 0) {
        const auto& texts = typedTexts();
        for (engine::InputField* f : scene.findComponents<engine::InputField>())
            if (rng() % 2 == 0) f->setText(texts[rng() % texts.size()]);
        for (engine::Slider* s : scene.findComponents<engine::Slider>())
            if (rng() % 2 == 0)
                s->setNormalizedValue(static_cast<float>(rng() % 5) / 4.0f);
        for (engine::Dropdown* d : scene.findComponents<engine::Dropdown>())
            if (rng() % 2 == 0 && !d->options.empty())
                d->setValue(static_cast<int>(rng() % d->options.size()));
        for (engine::ScrollRect* s : scene.findComponents<engine::ScrollRect>())
            if (rng() % 2 == 0)
                s->setNormalizedPosition({static_cast<float>(rng() % 3) / 2.0f,
                                          static_cast<float>(rng() % 3) / 2.0f});
    }
    if (rng() % 3 == 0) gesture(rng);
    // Now and then Escape, which closes the panel on top, over a popup the
    // screen opened (on the screen alone it would close the screen the walk
    // works through; a template's screen is itself the first popup).
    bool popup = false;
    if (popups_)
        for (size_t i = modele_ ? 1 : 0; i < popups_->childCount() && !popup; ++i)
            popup = popups_->child(i)->activeSelf();
    if (popup && rng() % 8 == 0) {
        scene.input().pressKey(engine::Key::Escape);
        scene.input().releaseKey(engine::Key::Escape);
    }
    // The construction gift shows now and then, or goes: the screens that
    // watch it give way to it.
    if (engine::Object* cadeau = contexte_.finirConstruction.get()) {
        if (cadeau->activeSelf() ? rng() % 2 == 0 : rng() % 32 == 0)
            cadeau->setActive(!cadeau->activeSelf());
    }
    press(rng, explore);
    chooseRow(rng);
}

// Presses one button (on a walk) or a few.
void ScreenBench::press(std::mt19937_64& rng, bool explore) {
    buttons_.clear();
    for (engine::Button* b : h_->scene().findComponents<engine::Button>())
        if (b->interactable) buttons_.emplace_back(b);
    if (explore) {
        // The button pressed least so far (by name; the first of them
        // chosen from the input): a walk goes through every tab and list
        // of its screen before it presses one again. Mostly the screen's
        // own, not those of the popups it opened.
        engine::Object* own =
            modele_ ? (popups_ && popups_->childCount() ? popups_->child(0) : nullptr)
                    : root_.get();
        if (own && rng() % 4 != 0)
            std::erase_if(buttons_, [own](const engine::Ref<engine::Button>& b) {
                return &b->object() != own && !b->object().isChildOf(*own);
            });
        if (buttons_.empty()) return;
        size_t fewest = SIZE_MAX;
        std::vector<size_t> least;
        for (size_t i = 0; i < buttons_.size(); ++i) {
            const size_t n = pressed_[buttons_[i]->object().name()];
            if (n < fewest) least.clear();
            if (n <= fewest) {
                fewest = n;
                least.push_back(i);
            }
        }
        engine::Ref<engine::Button> b = buttons_[least[rng() % least.size()]];
        ++pressed_[b->object().name()];
        b->click();
        return;
    }
    if (buttons_.empty()) return;
    const size_t presses = 1 + rng() % 3;
    for (size_t p = 0; p < presses; ++p) {
        engine::Ref<engine::Button> b = buttons_[rng() % buttons_.size()];
        if (b) b->click();
    }
}

// A list row chosen as the player chooses one, now and then: selected, then
// submitted or tapped (in the next frame) through the event system. Last of
// the controls worked, so that no press hides it before that frame.
void ScreenBench::chooseRow(std::mt19937_64& rng) {
    engine::Scene& scene = h_->scene();
    if (rng() % 4 == 0) {
        std::vector<shell::TableViewCell*> rows = scene.findComponents<shell::TableViewCell>();
        if (!rows.empty()) {
            shell::TableViewCell* row = rows[rng() % rows.size()];
            h_->events().setSelected(&row->object());
            if (rng() % 2 == 0) {
                scene.input().pressKey(engine::Key::Enter);
                scene.input().releaseKey(engine::Key::Enter);
            } else if (auto aim = h_->events().aimAt(scene, row->object()); aim.point) {
                scene.input().pressPointer(*aim.point);
                scene.input().releasePointer(*aim.point);
            }
        }
    }
}

// One gesture of the pointer, for the next frame: a tap, the start or the
// end of a drag, a turn of the wheel, or two fingers that pinch.
void ScreenBench::gesture(std::mt19937_64& rng) {
    engine::Input& input = h_->scene().input();
    const glm::vec2 size = input.screenSize;
    auto point = [&] {
        return glm::vec2(static_cast<float>(rng() % 1000) / 1000.0f * size.x,
                         static_cast<float>(rng() % 1000) / 1000.0f * size.y);
    };
    switch (rng() % 5) {
        case 0: {
            const glm::vec2 p = point();
            input.pressPointer(p);
            input.releasePointer(p);
            break;
        }
        case 1:
            input.pressPointer(point());
            input.movePointer(point());
            break;
        case 2:
            input.movePointer(point());
            input.releasePointer(point());
            break;
        case 3:
            input.scroll(static_cast<float>(static_cast<int>(rng() % 7) - 3));
            break;
        default: {
            const glm::vec2 a = point(), b = point();
            const auto phase = rng() % 2 ? engine::TouchPhase::Moved : engine::TouchPhase::Began;
            input.setTouches({{0, a, {3.0f, -2.0f}, phase}, {1, b, {-3.0f, 2.0f}, phase}});
            break;
        }
    }
}

// ---- frames and tidying --------------------------------------------------------

void ScreenBench::pollDue(Outcome& o) {
    engine::Clock& clock = h_->scene().clock();
    clock.setTime(clock.time() + kPollJump);
    demo_->advance(kPollJump);
    frame(engine::Scene::kFixedStep, o);
}

void ScreenBench::frame(double dt, Outcome& o) {
    const double start = wallSeconds();
    h_->frame(dt);
    o.slowestFrame = std::max(o.slowestFrame, wallSeconds() - start);
}

// Keeps a long run's leftovers bounded: the records and log lines, the
// popups opened, and what was created at the scene's top level.
void ScreenBench::tidy() {
    h_->log.clear();
    h_->transport.clearRecords();
    if (!modele_ && popups_ && popups_->childCount() > kMaxPopups)
        for (size_t i = popups_->childCount(); i-- > 0;) h_->scene().destroy(popups_->child(i));
    for (engine::Object* o : h_->scene().roots())
        if (!baseline_.count(o)) h_->scene().destroy(o);
}

// ---- one input -------------------------------------------------------------------

Outcome ScreenBench::feed(std::string_view focus, std::string_view reply, int failure,
                          uint64_t seed) {
    Outcome o;
    o.known = true;
    o.screen = rowName(row_);
    const double cpuStart = cpuSeconds();
    if (++feeds_ % kRebuildEvery == 0 || (!modele_ && !root_) || !canvas_) build();
    std::mt19937_64 rng(seed);
    focus_ = std::string(focus);
    seed_ = seed;
    failure_ = failure;
    if (!focus.empty()) {
        reach(focus, rng, o);
    } else if (h_->transport.held().empty() &&
               (silent_ < kSilentTries || feeds_ % kSilentEvery == 0)) {
        // A screen that asked nothing when made to, several times over, is
        // made to only now and then: it is fed through its controls.
        provoke(o);
        silent_ = h_->transport.held().empty() ? silent_ + 1 : 0;
    }
    // The reply answers what is in flight, then what the controls worked
    // in between asked (a press that asks nothing costs no frame: the next
    // input's frames run what it did); what the reply's own handling asks
    // waits for the next input. A list makes its rows in the frame after
    // its reply: a second frame lets their buttons be among those pressed.
    if (answerHeld(focus, reply, o, false) > 0) frame(engine::Scene::kFixedStep, o);
    frame(engine::Scene::kFixedStep, o);
    work(rng);
    if (answerHeld(focus, reply, o, false) > 0) frame(engine::Scene::kFixedStep, o);
    // Now and then a second or so passes: the town's figures walk and meet,
    // effects and countdowns run out.
    if (rng() % 8 == 0)
        for (int i = 0; i < kIdleFrames; ++i) frame(kWalkFrame, o);
    tidy();
    // A frame takes no more processor time than its wall-clock time, nor
    // than the whole input: the lesser is what a frame cost at most.
    o.slowestFrame = std::min(o.slowestFrame, cpuSeconds() - cpuStart);
    return o;
}

}  // namespace fuzz
