// Sections: families; the screens' target; the reply document alone; the
// families and targets by name.
#include "fuzz/targets.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>

#include "app/screens.hpp"
#include "common/reponse_serveur.hpp"
#include "fuzz/demo_server.hpp"
#include "fuzz/screen_bench.hpp"
#include "fuzz/walks.hpp"
#include "standin/scenario.hpp"

namespace fuzz {

namespace {

// ---- families -------------------------------------------------------------

std::vector<Family> makeFamilies() {
    // The strings must match registry names exactly: run() looks an input's screen up here before
    // asking app::ecran for it, and unassignedRows() compares them with rowName(). A buildable row
    // left out of the table is refused as input and turns up in unassignedRows().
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

// The buttons pressed follow from the input alone.
uint64_t hashOf(std::string_view text) {
    // The whole input is hashed, header included, so the same reply under another path or failure
    // status gives another seed.
    return std::hash<std::string_view>{}(text);
}

// Benches are built on the first input that names their screen and then kept, so a screen carries
// its state from one input to the next and what an input does can depend on those before it.
class FamilyTarget : public Target {
  public:
    // Only a reference is kept, so the family must outlive the target; makeTarget() passes an
    // element of the static table in families().
    explicit FamilyTarget(const Family& f) : family_(f) {}

    Outcome run(std::string_view input) override {
        std::string_view header, screen, path, reply;
        // An input with no newline, or with nothing before it, yields a default Outcome and builds
        // no bench.
        if (!splitInput(input, header, reply)) return {};
        int failure = -1;
        splitHeader(header, screen, path, failure);
        auto it = benches_.find(screen);
        if (it == benches_.end()) {
            bool member = false;
            // The name comes from the input, so it is checked against this family before it
            // reaches app::ecran. A screen of another family is refused too.
            for (const std::string& s : family_.screens) member = member || s == screen;
            if (!member) return {};
            it =
                benches_
                    .emplace(std::string(screen), std::make_unique<ScreenBench>(app::ecran(screen)))
                    .first;
        }
        return it->second->feed(path, reply, failure, hashOf(input));
    }

    // Null until an input has named the screen. Benches are not erased, so the pointer stays good
    // as long as the target lives, and the list behind it grows with later inputs.
    const std::vector<Asked>* asked(std::string_view screen) const override {
        auto it = benches_.find(screen);
        return it == benches_.end() ? nullptr : &it->second->asked();
    }

  private:
    const Family& family_;
    // The transparent comparator lets find() take a string_view; a std::string key is made only
    // when a bench is added.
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
        // An explicit stack instead of recursion, so a deeply nested reply can't exhaust the call
        // stack here. The last child pushed is the first read.
        std::vector<common::Valeur> stack{reponse.racine()};
        size_t visited = 0;
        while (!stack.empty() && visited < kMaxValues) {
            common::Valeur v = std::move(stack.back());
            stack.pop_back();
            ++visited;
            (void)v.texte();
            (void)v.entier();
            (void)v.booleen();
            (void)v.estTexteVide();
            (void)v.estNul();
            if (!std::isfinite(v.flottant())) fault("a number read as infinite or NaN");
            // Negative for a value that is neither object nor array, which the check below relies
            // on; the child loop then doesn't run.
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
        // Only a document that parsed is held to the round trip; for a rejected one the print is
        // made but not judged.
        if (reponse.valide() && !common::ReponseServeur(printed).valide())
            fault("a document whose print is no JSON");
        return o;
    }

  private:
    // Bounds the values visited, not those stacked: the children of one value are all pushed
    // before the limit is tested again.
    static constexpr size_t kMaxValues = 2000000;
    [[noreturn]] static void fault(const char* what) {
        std::fprintf(stderr, "document: %s\n", what);
        std::abort();
    }
};

}  // namespace

// ---- the families and targets by name --------------------------------------

const std::vector<Family>& families() {
    // Built once and never changed, so the pointers family() returns and the references targets
    // hold stay valid.
    static const std::vector<Family> f = makeFamilies();
    return f;
}

// Null for an unknown name, and for "document", which is a target but no family.
const Family* family(std::string_view name) {
    for (const Family& f : families())
        if (f.name == name) return &f;
    return nullptr;
}

// Rows that can be built but belong to no family; rows without a construire function are skipped.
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
        const standin::Scenario& demo = demoScenario();
        // A reply drawn from the demo's documents (the player's town) is
        // the one a request of the route gets: asked of the demo itself,
        // with the values the case waits for.
        standin::Responder responder(demo);
        Seeds s;
        auto add = [&](const standin::Route& r, const standin::Case* c) {
            // A null case stands for the route's fallback answer.
            standin::Answer a = c ? c->answer : r.fallback;
            if (a.templ) {
                standin::Incoming in;
                in.method = r.method.value_or("POST");
                in.target = r.path;
                char sep = '?';
                if (c)
                    for (const auto& [key, value] : c->when) {
                        // A case waiting for type=3 and for a key "x" without a value, on the path
                        // /a, gives "/a?type=3&x=1&id=demo"; with no case it is "/a?id=demo".
                        in.target += sep + key + "=" + value.value_or("1");
                        sep = '&';
                    }
                // As the demo player, whose documents the replies read
                // (the first "id" counts, so a case's own stays).
                in.target += sep + std::string("id=demo");
                // Replaces the template before the filter below, which thus judges the failure
                // mode and content type of the answer really produced.
                a = responder.answer(in);
            }
            // Only JSON replies: the pages and plain texts of the demo are
            // no reply document.
            if (a.failure != standin::FailureMode::None ||
                a.contentType.find("json") == std::string::npos)
                return;
            s.byPath[r.path].push_back(a.body);
            s.all.push_back(a.body);
        };
        // Each case adds its own reply and the fallback comes last, so one path can hold several
        // bodies.
        for (const standin::Route& r : demo.routes()) {
            for (const standin::Case& c : r.cases) add(r, &c);
            add(r, nullptr);
        }
        return s;
    }();
    return seeds;
}

std::vector<std::string> startingInputs(std::string_view target) {
    const Seeds& seeds = demoSeeds();
    // The document target takes bare replies, with no header line.
    if (target == "document") return seeds.all;
    std::vector<std::string> out;
    const Family* f = family(target);
    if (!f) return out;
    // Each screen's first requests, and the requests its walks lead to,
    // with the demo's replies to them.
    for (const std::string& screen : f->screens) {
        const app::Ecran& e = app::ecran(screen);
        // A copy, since the walks' paths are appended to it. A path found in both lists yields its
        // inputs twice.
        std::vector<std::string> paths = e.requetes;
        for (const Walk& w : walks())
            if (w.screen == screen) paths.push_back(w.path);
        // Tells whether this screen added anything. If no path had a demo reply, it gets every
        // demo reply under a header without a path, which answers whatever is in flight.
        size_t before = out.size();
        for (const std::string& path : paths)
            if (auto it = seeds.byPath.find(path); it != seeds.byPath.end())
                for (const std::string& body : it->second)
                    out.push_back(screen + " " + path + "\n" + body);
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

// Cuts at the first newline, so the reply may hold more of them: "Login\n{}" gives "Login" and
// "{}". The results are views into the input and are left untouched on false.
bool splitInput(std::string_view input, std::string_view& screen, std::string_view& reply) {
    const size_t cut = input.find('\n');
    if (cut == std::string_view::npos || cut == 0) return false;
    screen = input.substr(0, cut);
    reply = input.substr(cut + 1);
    return true;
}

// "Marche /a !503" gives the screen "Marche", the path "/a" and failure 503; without the suffix,
// failure is -1.
void splitHeader(std::string_view header, std::string_view& screen, std::string_view& path,
                 int& failure) {
    failure = -1;
    if (const size_t bang = header.rfind(" !"); bang != std::string_view::npos) {
        const std::string_view status = header.substr(bang + 2);
        int n = 0;
        auto [end, ec] = std::from_chars(status.data(), status.data() + status.size(), n);
        // The status must be all digits to the end and within 0 to 999. Otherwise, as with "!12x"
        // or a lone "!", the text stays in the header and failure stays -1.
        if (ec == std::errc() && end == status.data() + status.size() && n >= 0 && n < 1000) {
            failure = n;
            header = header.substr(0, bang);
        }
    }
    // The first space ends the screen's name, so later spaces belong to the path.
    const size_t cut = header.find(' ');
    screen = header.substr(0, cut);
    path = cut == std::string_view::npos ? std::string_view() : header.substr(cut + 1);
}

// For callers that don't need the status; a valid suffix is still cut from the path.
void splitHeader(std::string_view header, std::string_view& screen, std::string_view& path) {
    int failure = -1;
    splitHeader(header, screen, path, failure);
}

}  // namespace fuzz
