// Sections: families; one screen, kept between inputs; the reply document alone;
// the families and targets by name.
#include "empire_paths.hpp"
#include "fuzz/targets.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>

#include "app/main_scene.hpp"
#include "app/screens.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "shell/informations.hpp"
#include "shell/popup_requete.hpp"
#include "standin/scenario.hpp"
#include "tests/support/harness.hpp"
#include "town/choix_batiments.hpp"
#include "town/ouviers_recolte.hpp"
#include "town/panneaux_ville.hpp"
#include "town/ressources_cauris.hpp"
#include "town/settings_detail_batiment.hpp"
#include "town/settings_detail_batiment_min.hpp"
#include "warfare/my_armees.hpp"
#include "warfare/setting_detail_armee.hpp"

namespace fuzz {

namespace {

// The processor time of this thread, in seconds: what an input costs,
// whatever else the machine runs meanwhile. A system call: read once at each
// end of an input.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall-clock seconds from a fixed point; read without a system call, around
// each frame.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ---- families -------------------------------------------------------------

std::vector<Family> makeFamilies() {
    return {
        {"shell",
         {"Loading", "ApplicationManager", "Login", "Register", "MotPassePerdu", "Histoire",
          "facebook", "CreerEmpire", "Header", "ScreenManager", "Globals", "MonPropreProfil",
          "Profil", "Informations"}},
        {"town",
         {"FinirConctruction", "ActionsEnCours", "TerritoireBehaviourScript", "RessourcesCauris",
          "OuviersRecolte", "SettingsServices", "SettingsServicesAssemble", "Elevage",
          "SettingEntrainement", "ChoixBatiements", "SettingsDetailBatiment",
          "SettingsDetailBatimentMin", "ExtendedFlycam", "Empire"}},
        {"warfare",
         {"InfoColonisation", "MesColoniesss", "ColonisationParent", "MonArmees", "TableView",
          "Combat", "Espionnage", "DecoloniserBehaviour", "SettingsMesColonies", "PanelDetailSofas",
          "Combattant", "Vorkhal", "SettingdetailarmeeBehaviourScript", "MyArmees",
          "CarteEnnemis"}},
        {"market",
         {"Manding", "AchatDiamant", "Abonnement", "BonusHebdomadaires", "BonusPrediction",
          "BonusAttaque", "Convoiter", "Marche", "Echange", "AchatRessources"}},
        {"social",
         {"Tchat", "AlliancesBehaviourScript", "NouveauMessageParent", "Messagerie", "Classement",
          "NewMessage", "ViewMessage", "DetailMembreAlliance", "Pacte",
          "AttaquerAllianceBehaviour"}},
        {"guidance",
         {"Tutoriel", "Parametrage", "RenommerEmpire", "Quiz", "ParametreJeu", "Staff", "Faq"}},
    };
}

std::string rowName(const app::Ecran& e) {
    return e.composant.empty() ? e.racine : e.composant;
}

// ---- one screen, kept between inputs --------------------------------------

struct Opener : engine::Component {};

// How many inputs a screen takes before it is built afresh: what a long run
// leaves behind (popups, rows, records) stays bounded, and a fault that needs
// a fresh screen is still reached.
constexpr size_t kRebuildEvery = 10000;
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

class ScreenBench {
  public:
    explicit ScreenBench(const app::Ecran& row) : row_(row) { build(); }

    Outcome feed(std::string_view reply, uint64_t seed) {
        Outcome o;
        o.known = true;
        o.screen = rowName(row_);
        const double cpuStart = cpuSeconds();
        if (++feeds_ % kRebuildEvery == 0 || (!modele_ && !root_)) build();
        // A screen that asked nothing when made to, several times over, is
        // made to only now and then: it is fed through its buttons.
        if (h_->transport.held().empty() &&
            (silent_ < kSilentTries || feeds_ % kSilentEvery == 0)) {
            provoke(o);
            silent_ = h_->transport.held().empty() ? silent_ + 1 : 0;
        }
        std::mt19937_64 rng(seed);
        // The reply answers what is in flight, then what the buttons pressed
        // in between asked (a press that asks nothing costs no frame: the
        // next input's frames run what it did); what the reply's own
        // handling asks waits for the next input. A list makes its rows in
        // the frame after its reply: a second frame lets their buttons be
        // among those pressed.
        if (answerHeld(reply, o) > 0) frame(engine::Scene::kFixedStep, o);
        frame(engine::Scene::kFixedStep, o);
        pressButtons(rng);
        if (answerHeld(reply, o) > 0) frame(engine::Scene::kFixedStep, o);
        tidy();
        // A frame takes no more processor time than its wall-clock time, nor
        // than the whole input: the lesser is what a frame cost at most.
        o.slowestFrame = std::min(o.slowestFrame, cpuSeconds() - cpuStart);
        return o;
    }

  private:
    void build() {
        h_.reset();
        h_ = std::make_unique<testing_support::Harness>();
        engine::Scene& scene = h_->scene();
        app::installSystems(scene);
        namespace ui = engine::ui;
        contexte_ = app::Contexte{};
        canvas_ = ui::canvas(scene, nullptr, "Canvas").object();
        contexte_.pseudo = ui::text(scene, *canvas_, "Pseudo", ui::at(0, 340, 200, 20), "zoé");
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
        opener_ = scene.create("Ouvreur", canvas_.get()).addComponent<Opener>();
        root_ = nullptr;
        modele_ = engine::Prefab{};
        if (row_.chemin.empty() && row_.construire) {
            modele_ = app::modele(row_, contexte_);
        } else {
            root_ = app::construireEcran(row_, scene, *canvas_, contexte_).racine;
            if (root_) root_->setActive(false);
        }
        shown_ = false;
        h_->frame();
        baseline_.clear();
        for (engine::Object* o : scene.roots()) baseline_.insert(o);
    }

    // Makes the screen ask the server again: its poll falls due, or it is
    // shown again, or, for a screen that asks only once, it is built afresh.
    void provoke(Outcome& o) {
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
            } else {
                if (root_) h_->scene().destroy(*root_);
                root_ = app::construireEcran(row_, h_->scene(), *canvas_, contexte_).racine;
                if (root_) root_->setActive(true);
                frame(engine::Scene::kFixedStep, o);
            }
            const bool asked = !h_->transport.held().empty();
            failed_[way] = asked ? 0 : failed_[way] + 1;
            if (asked) return;
        }
    }

    // Opens a copy of the template the way its openers do: the popups'
    // shared opener, the description popup's own, or the building panels'
    // (with a key and a plot the demo knows). Which one is found once, on a
    // probe copy: a template keeps its kind, and a probe for each reply
    // would cost as much as the copy itself.
    void open(const std::string& url) {
        if (!open_) chooseOpener();
        open_(url);
    }

    void chooseOpener() {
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
    bool chooseRoutine(engine::Object& sonde) {
        return openWith<town::ChoixBatiements>(sonde, "3") ||
               openWith<town::SettingsDetailBatimentMin>(sonde, "ambassade", "3") ||
               openWith<town::RessourcesCauris>(sonde, "bois", "2") ||
               openWith<town::SettingsDetailBatiment>(sonde, "ambassade", "3") ||
               openWith<town::OuviersRecolte>(sonde, "bois") ||
               openWith<warfare::SettingdetailarmeeBehaviourScript>(sonde, "ouvriere") ||
               openWith<warfare::MyArmees>(sonde, "ouvriere");
    }

    // When the probe carries a `Popup`, copies are opened through the
    // popups' opener, their first request asked with `args`.
    template <class Popup, class... Args>
    bool openWith(engine::Object& sonde, Args... args) {
        if (!sonde.getComponent<Popup>()) return false;
        open_ = [this, args...](const std::string& url) {
            shell::ouvrirPopup<Popup>(*opener_, modele_, shell::Copie{popups_.get(), false, true},
                                      {}, url + "?id=zo%C3%A9", std::string(args)...);
        };
        return true;
    }

    // Answers every request in flight with `reply`; how many it answered.
    size_t answerHeld(std::string_view reply, Outcome& o) {
        ids_.clear();
        for (const auto* r : h_->transport.held()) ids_.push_back(r->id);
        size_t answered = 0;
        for (auto id : ids_) {
            engine::HttpResult result;
            result.ok = true;
            result.status = 200;
            result.text = std::string(reply);
            if (h_->transport.replyId(id, std::move(result))) ++answered;
        }
        o.delivered += answered;
        return answered;
    }

    void pressButtons(std::mt19937_64& rng) {
        buttons_.clear();
        for (engine::Button* b : h_->scene().findComponents<engine::Button>())
            if (b->interactable) buttons_.emplace_back(b);
        if (buttons_.empty()) return;
        const size_t presses = 1 + rng() % 3;
        for (size_t p = 0; p < presses; ++p) {
            engine::Ref<engine::Button> b = buttons_[rng() % buttons_.size()];
            if (b) b->click();
        }
    }

    void pollDue(Outcome& o) {
        engine::Clock& clock = h_->scene().clock();
        clock.setTime(clock.time() + kPollJump);
        frame(engine::Scene::kFixedStep, o);
    }

    void frame(double dt, Outcome& o) {
        const double start = wallSeconds();
        h_->frame(dt);
        o.slowestFrame = std::max(o.slowestFrame, wallSeconds() - start);
    }

    // Keeps a long run's leftovers bounded: the records and log lines, the
    // popups opened, and what was created at the scene's top level.
    void tidy() {
        h_->log.clear();
        h_->transport.clearRecords();
        if (!modele_ && popups_ && popups_->childCount() > kMaxPopups)
            for (size_t i = popups_->childCount(); i-- > 0;) h_->scene().destroy(popups_->child(i));
        for (engine::Object* o : h_->scene().roots())
            if (!baseline_.count(o)) h_->scene().destroy(o);
    }

    const app::Ecran& row_;
    std::unique_ptr<testing_support::Harness> h_;
    app::Contexte contexte_;
    engine::Ref<engine::Object> canvas_, popups_, root_;
    engine::Ref<Opener> opener_;
    engine::Prefab modele_;
    std::function<void(const std::string& url)> open_;  // set by the first open
    std::set<engine::Object*> baseline_;
    // Kept for their storage.
    std::vector<engine::Ref<engine::Button>> buttons_;
    std::vector<engine::HttpTransport::Id> ids_;
    size_t feeds_ = 0;
    bool shown_ = false;
    int way_ = 0;
    size_t failed_[3] = {0, 0, 0};  // the ways' failures in a row
    size_t provokes_ = 0;
    size_t silent_ = 0;
};

// The buttons pressed follow from the input alone.
uint64_t hashOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

class FamilyTarget : public Target {
  public:
    explicit FamilyTarget(const Family& f) : family_(f) {}

    Outcome run(std::string_view input) override {
        std::string_view screen, reply;
        if (!splitInput(input, screen, reply)) return {};
        auto it = benches_.find(screen);
        if (it == benches_.end()) {
            bool member = false;
            for (const std::string& s : family_.screens) member = member || s == screen;
            if (!member) return {};
            it =
                benches_
                    .emplace(std::string(screen), std::make_unique<ScreenBench>(app::ecran(screen)))
                    .first;
        }
        return it->second->feed(reply, hashOf(input));
    }

  private:
    const Family& family_;
    std::map<std::string, std::unique_ptr<ScreenBench>, std::less<>> benches_;
};

// ---- the reply document alone -------------------------------------------------

// Reads every value of the document the ways the screens read them; a read
// that breaks the document's promises (a number that is not finite, a size
// that disagrees with the walk) stops the program as a fault.
class DocumentTarget : public Target {
  public:
    Outcome run(std::string_view input) override {
        Outcome o;
        o.known = true;
        o.screen = "document";
        o.delivered = 1;
        const double start = cpuSeconds();
        common::ReponseServeur reponse(input);
        std::vector<common::Valeur> stack{reponse.racine()};
        size_t visited = 0;
        while (!stack.empty() && visited < kMaxValues) {
            common::Valeur v = std::move(stack.back());
            stack.pop_back();
            ++visited;
            (void)v.texte();
            (void)v.texteOuNombre();
            (void)v.entier();
            (void)v.booleen();
            (void)v.estTexteVide();
            (void)v.estNul();
            if (!std::isfinite(v.flottant())) fault("a number read as infinite or NaN");
            const long long n = v.taille();
            if ((v.estObjet() || v.estTableau()) != (n >= 0))
                fault("a size that disagrees with the type");
            for (long long i = 0; i < n; ++i) {
                if (v.estObjet()) {
                    (void)v.cle(static_cast<size_t>(i));
                    stack.push_back(v.membre(static_cast<size_t>(i)));
                } else {
                    stack.push_back(v[i]);
                }
            }
            (void)v[n]["absent"][-1];
        }
        // The parse and the reads are what a screen does in a frame; the
        // print, which the town snapshot does, is checked apart: it must
        // read back as a document.
        o.slowestFrame = cpuSeconds() - start;
        const std::string printed = reponse.json();
        if (reponse.valide() && !common::ReponseServeur(printed).valide())
            fault("a document whose print is no JSON");
        return o;
    }

  private:
    static constexpr size_t kMaxValues = 2000000;
    [[noreturn]] static void fault(const char* what) {
        std::fprintf(stderr, "document: %s\n", what);
        std::abort();
    }
};

}  // namespace

// ---- the families and targets by name --------------------------------------

const std::vector<Family>& families() {
    static const std::vector<Family> f = makeFamilies();
    return f;
}

const Family* family(std::string_view name) {
    for (const Family& f : families())
        if (f.name == name) return &f;
    return nullptr;
}

std::vector<std::string> unassignedRows() {
    std::set<std::string> assigned;
    for (const Family& f : families()) assigned.insert(f.screens.begin(), f.screens.end());
    std::vector<std::string> out;
    for (const app::Ecran& e : app::registreEcrans())
        if (e.construire && !assigned.count(rowName(e))) out.push_back(rowName(e));
    return out;
}

const Seeds& demoSeeds() {
    static const Seeds seeds = [] {
        std::string error;
        auto demo = standin::Scenario::load(
            std::string(EMPIRE_SOURCE_DIR) + "/standin/scenarios/demo", error);
        if (!demo) throw std::runtime_error("the demo scenario: " + error);
        Seeds s;
        auto add = [&](const std::string& path, const standin::Answer& a) {
            // Only JSON replies: the pages and plain texts of the demo are
            // no reply document.
            if (a.failure != standin::FailureMode::None ||
                a.contentType.find("json") == std::string::npos)
                return;
            s.byPath[path].push_back(a.body);
            s.all.push_back(a.body);
        };
        for (const standin::Route& r : demo->routes()) {
            for (const standin::Case& c : r.cases) add(r.path, c.answer);
            add(r.path, r.fallback);
        }
        return s;
    }();
    return seeds;
}

std::vector<std::string> startingInputs(std::string_view target) {
    const Seeds& seeds = demoSeeds();
    if (target == "document") return seeds.all;
    std::vector<std::string> out;
    const Family* f = family(target);
    if (!f) return out;
    for (const std::string& screen : f->screens) {
        const app::Ecran& e = app::ecran(screen);
        size_t before = out.size();
        for (const std::string& path : e.requetes)
            if (auto it = seeds.byPath.find(path); it != seeds.byPath.end())
                for (const std::string& body : it->second) out.push_back(screen + "\n" + body);
        if (out.size() == before)
            for (const std::string& body : seeds.all) out.push_back(screen + "\n" + body);
    }
    return out;
}

std::unique_ptr<Target> makeTarget(std::string_view name) {
    if (name == "document") return std::make_unique<DocumentTarget>();
    if (const Family* f = family(name)) return std::make_unique<FamilyTarget>(*f);
    return nullptr;
}

std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    for (const Family& f : families()) names.push_back(f.name);
    names.push_back("document");
    return names;
}

bool splitInput(std::string_view input, std::string_view& screen, std::string_view& reply) {
    const size_t cut = input.find('\n');
    if (cut == std::string_view::npos || cut == 0) return false;
    screen = input.substr(0, cut);
    reply = input.substr(cut + 1);
    return true;
}

}  // namespace fuzz
