// The memory a large reply costs the client executable while its screen
// polls, headless, logged in as the demo player against the stand-in (in
// this process), measured as the client process's peak resident set (the
// kernel's high-water mark, VmHWM) above the peak of the same run against
// the demo scenario as it stands, over the size of the largest reply
// ("peak x"; goal: at most 3).
//
// BM_PolledListMemory: the mailbox's message list, its reply padded with
// rows to 60 MB; the mailbox stays open 45 s, so that the list copy made at
// the opening is followed by two more, each downloaded while the one before
// still shows its rows.
//
// BM_TownSnapshotMemory: the town snapshot, the demo's with plot records
// added after the 113 it holds, up to 61 MB; the client stays some 75 s in
// the town, so that the snapshot is refreshed every 5 s while the level
// decoration holds its own copy, and past the minute at which the decoration
// downloads its own again beside the poll.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/client_process.hpp"
#include "bench/town_login.hpp"

namespace {

namespace fs = std::filesystem;

std::string lire(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The demo scenario copied to `dossier`, with `remplacer` applied to the
// text of one of its route files.
template <typename F>
bool copierScenario(const fs::path& dossier, const std::string& fichier, F remplacer) {
    std::error_code ec;
    fs::remove_all(dossier, ec);
    fs::create_directories(dossier / "routes");
    for (const auto& e : fs::directory_iterator(bench_process::Bed::demo() / "routes")) {
        std::string texte = lire(e.path());
        if (e.path().filename() == fichier && !remplacer(texte)) return false;
        std::ofstream(dossier / "routes" / e.path().filename(), std::ios::binary) << texte;
    }
    return true;
}

// Rows of the message list put in front of the demo's, up to `octets` of
// reply.
bool listePlus(std::string& texte, size_t octets) {
    const size_t route = texte.find("\"/messagerie/messages\"");
    const size_t debut = route == std::string::npos ? route : texte.find("\"reply\": [", route);
    if (debut == std::string::npos) return false;
    std::string lignes;
    lignes.reserve(octets + 256);
    for (long i = 0; lignes.size() < octets; ++i) {
        const std::string n = std::to_string(i);
        lignes += "{\"id\":\"b" + n + "\",\"fil\":\"fb" + n +
                  "\",\"titre\":\"Convoi de pierre num\\u00e9ro " + n +
                  "\",\"dateCreation\":\"11/05 18:40\",\"statut\":\"" + (i % 3 ? "Lu" : "NonLu") +
                  "\"},";
    }
    texte.insert(debut + 10, lignes);
    return true;
}

// Plot records after the demo's 113, up to `octets` of snapshot.
bool villePlus(std::string& texte, size_t octets) {
    const size_t ville = texte.find("\"ville\"");
    const size_t dernier = ville == std::string::npos ? ville : texte.find("\"113\": {", ville);
    const size_t fin = dernier == std::string::npos ? dernier : texte.find('}', dernier);
    if (fin == std::string::npos) return false;
    std::string plus;
    plus.reserve(octets + 256);
    for (long plot = 114; plus.size() < octets; ++plot)
        plus += ",\"" + std::to_string(plot) +
                "\":{\"emplacement\":\"\",\"emplacementniveau\":0,\"TempsEncours\":0,"
                "\"executer\":0,\"possible\":" +
                (plot % 2 ? "0" : "1") + ",\"entr_type\":null}";
    texte.insert(fin + 1, plus);
    return true;
}

// One run of the client with `script` against `scenario`: its peak, or 0
// when it did not run to its end.
size_t pic(const fs::path& scenario, const std::string& script, const std::string& chemin,
           size_t& recus) {
    bench_process::Bed bed("empire-polling", scenario);
    if (!bed.server) return 0;
    bed.freshData();
    const std::string fichier = (bed.folder / "run.script").string();
    std::ofstream(fichier) << script;
    const pid_t pid = bed.spawn({"--headless", "--script", fichier});
    if (!pid) return 0;
    const bench_process::Ended fin = bench_process::waitMeasured(pid, std::chrono::milliseconds(1));
    if (!fin.waited) return 0;
    recus = bed.received(chemin);
    return fin.succeeded ? fin.peakBytes : 0;
}

// The padded run beside the plain one; the counters of the benchmark.
template <typename F>
void mesurer(benchmark::State& state, const std::string& fichier, F remplacer, size_t octets,
             const std::string& script, const std::string& chemin, size_t requetesAttendues) {
    const fs::path dossier =
        fs::temp_directory_path() / ("empire-polling-scenario-" + std::to_string(getpid()));
    size_t taille = 0;
    if (!copierScenario(dossier, fichier, [&](std::string& t) {
            const size_t avant = t.size();
            const bool ok = remplacer(t, octets);
            taille = t.size() - avant;
            return ok;
        })) {
        state.SkipWithError("the scenario could not be padded");
        return;
    }
    size_t base = 0, haut = 0, recus = 0, recusBase = 0;
    for (auto _ : state) {
        base = pic(bench_process::Bed::demo(), script, chemin, recusBase);
        haut = pic(dossier, script, chemin, recus);
    }
    std::error_code ec;
    fs::remove_all(dossier, ec);
    if (!base || !haut) {
        state.SkipWithError("the client did not run to its end");
        return;
    }
    if (recus < requetesAttendues) {
        state.SkipWithError("the screen did not poll as often as expected");
        return;
    }
    const double dessus = static_cast<double>(haut) - static_cast<double>(base);
    state.counters["reply MB"] = static_cast<double>(taille) / (1 << 20);
    state.counters["base MB"] = static_cast<double>(base) / (1 << 20);
    state.counters["peak MB"] = static_cast<double>(haut) / (1 << 20);
    state.counters["peak x"] = dessus / static_cast<double>(taille);
    state.counters["goal x"] = 3;
    state.counters["requests"] = static_cast<double>(recus);
}

void BM_PolledListMemory(benchmark::State& state) {
    const std::string script = std::string(bench_process::kTownLogin) +
                               "press Canvas/Header/Menu/MessagerieButton\n"
                               "wait 45\n";
    mesurer(state, "mail.json", listePlus, size_t{60} << 20, script, "/messagerie/messages?id=demo",
            3);
}
BENCHMARK(BM_PolledListMemory)->Iterations(1)->Unit(benchmark::kSecond);

void BM_TownSnapshotMemory(benchmark::State& state) {
    // The login alone: the header's prompts, left open, change nothing in
    // the town's memory, and a loaded machine may show them late.
    const std::string script =
        "frames 30\n"
        "press CanvasLogin/LoginParent/LoginPanel/connexionButton\n"
        "type CanvasLogin/LoginParent/LoginPanel/Loginss/LoginUsernameInput demo\n"
        "type CanvasLogin/LoginParent/LoginPanel/Loginss/LoginPasswordInput demo\n"
        "press CanvasLogin/LoginParent/LoginPanel/Loginss/LoginLoginButton\n"
        "wait 75\n";
    mesurer(state, "town.json", villePlus, size_t{61} << 20, script, "/empire?id=demo", 8);
}
BENCHMARK(BM_TownSnapshotMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
