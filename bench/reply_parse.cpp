// Parsing and reading a whole town snapshot (the largest reply the client
// polls, every 5 seconds): 113 plot records first, then the four resource-field
// groups, the tutorial and the building levels. Read two ways: what the town
// build reads, and every value of the document (each key's and text's
// length, read in place, each number, each flag), walked from the root
// through the views.
// Beside it, when it is installed, simdjson's DOM parse of the same bytes
// read the same ways, as a yardstick for what a fast parser costs on this
// machine; "vs simdjson" is our time over its in the same run.
//
// Then the memory a reply holds: a 10 MB and a 60 MB list (under the 64 MB
// cap), one just under 1 MiB, and a town-shaped reply (more plot records) of
// those sizes, parsed into a document from a copy of its text, measured as
// the resident memory the document keeps ("held x") and the most it reached
// while parsing ("peak x"), both above the memory before the copy and over
// the reply's size (the tree's large chunks are mapped outside the heap, and
// a large text gives back what it no longer needs, so the heap's own figures
// would not see them). (bench_reply_memory measures the whole way from the
// socket, as the client takes it.)
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/instantane_ville.hpp"
#include "bench/liste_reponse.hpp"
#include "bench/memoire_residente.hpp"
#include "common/reponse_serveur.hpp"

#if EMPIRE_HAVE_SIMDJSON
#include <simdjson.h>
#endif

namespace {

using bench_ville::kGroups;
using bench_ville::kKinds;
using bench_ville::kLetters;
using bench_ville::snapshot;

// Everything the town build and its objects read, summed so that no read is
// optimised away.
int64_t readAll(const common::ReponseServeur& r) {
    int64_t sum = 0;
    for (int k = 0; k < 113; ++k) {
        common::Valeur rec = r[k];
        sum += static_cast<int64_t>(rec["emplacement"].texte().size());
        sum += rec["emplacementniveau"].entier() + rec["TempsEncours"].entier();
        sum += rec["executer"].entier() + rec["possible"].entier();
        sum += static_cast<int64_t>(rec["entr_type"].texte().size());
    }
    for (int g = 0; g < 4; ++g) {
        common::Valeur group = r[kGroups[g]];
        for (int slot = 1; slot <= 6; ++slot) {
            char name[4] = {kLetters[g][0], static_cast<char>('0' + slot), 0, 0};
            common::Valeur field = group[name];
            sum += field["executer"].entier() + field["possible"].entier();
            sum += static_cast<int64_t>(field["niveau"].texte().size());
            sum += field["ressource_trouve"].flottant() > 0 ? 1 : 0;
        }
    }
    sum += r["tutoriel"]["en_cours"].entier() + r["tutoriel"]["stade"].entier();
    for (const char* kind : kKinds) sum += r[kind]["niveau"].entier();
    return sum;
}

// Every value under `v`, depth first: keys' and texts' lengths (read in
// place, as a reader that keeps no copy reads them), integers, the sign of
// other numbers, true flags.
int64_t walk(const common::Valeur& v) {
    if (v.estObjet()) {
        int64_t sum = 0;
        const long long n = v.taille();
        for (long long i = 0; i < n; ++i) {
            sum += static_cast<int64_t>(v.vueCle(static_cast<size_t>(i)).size());
            sum += walk(v.membre(static_cast<size_t>(i)));
        }
        return sum;
    }
    if (v.estTableau()) {
        int64_t sum = 0;
        const long long n = v.taille();
        for (long long i = 0; i < n; ++i) sum += walk(v[i]);
        return sum;
    }
    if (v.estTexte()) return static_cast<int64_t>(v.vueTexte().size());
    if (v.estNombre()) {
        if (const long long e = v.entier(); e != 0) return e;
        return v.flottant() > 0 ? 1 : 0;
    }
    return v.booleen() ? 1 : 0;
}

void BM_ReponseServeur_Parse(benchmark::State& state) {
    const std::string& text = snapshot();
    for (auto _ : state) {
        common::ReponseServeur r(text);
        benchmark::DoNotOptimize(r.taille());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReponseServeur_Parse);

void BM_ReponseServeur_ParseAndRead(benchmark::State& state) {
    const std::string& text = snapshot();
    for (auto _ : state) {
        common::ReponseServeur r(text);
        benchmark::DoNotOptimize(readAll(r));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReponseServeur_ParseAndRead);

void BM_ReponseServeur_ParseAndReadEveryValue(benchmark::State& state) {
    const std::string& text = snapshot();
    for (auto _ : state) {
        common::ReponseServeur r(text);
        benchmark::DoNotOptimize(walk(r.racine()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReponseServeur_ParseAndReadEveryValue);

#if EMPIRE_HAVE_SIMDJSON

int64_t readAll(simdjson::dom::element root) {
    int64_t sum = 0;
    auto text = [](simdjson::dom::element e, const char* key) -> int64_t {
        std::string_view v;
        return e[key].get(v) == simdjson::SUCCESS ? static_cast<int64_t>(v.size()) : 0;
    };
    auto integer = [](simdjson::dom::element e, const char* key) -> int64_t {
        int64_t v = 0;
        return e[key].get(v) == simdjson::SUCCESS ? v : 0;
    };
    simdjson::dom::object object;
    if (root.get(object) != simdjson::SUCCESS) return 0;
    int k = 0;
    for (auto field : object) {
        if (k++ == 113) break;
        simdjson::dom::element rec = field.value;
        sum += text(rec, "emplacement");
        sum += integer(rec, "emplacementniveau") + integer(rec, "TempsEncours");
        sum += integer(rec, "executer") + integer(rec, "possible");
        sum += text(rec, "entr_type");
    }
    for (int g = 0; g < 4; ++g) {
        simdjson::dom::element group = root[kGroups[g]];
        for (int slot = 1; slot <= 6; ++slot) {
            char name[4] = {kLetters[g][0], static_cast<char>('0' + slot), 0, 0};
            simdjson::dom::element f = group[std::string_view(name)];
            sum += integer(f, "executer") + integer(f, "possible") + text(f, "niveau");
            double found = 0;
            if (f["ressource_trouve"].get(found) == simdjson::SUCCESS && found > 0) ++sum;
        }
    }
    simdjson::dom::element tutorial = root["tutoriel"];
    sum += integer(tutorial, "en_cours") + integer(tutorial, "stade");
    for (const char* kind : kKinds) sum += integer(root[kind], "niveau");
    return sum;
}

int64_t walk(simdjson::dom::element e) {
    int64_t sum = 0;
    switch (e.type()) {
        case simdjson::dom::element_type::OBJECT:
            for (auto field : simdjson::dom::object(e)) {
                sum += static_cast<int64_t>(field.key.size());
                sum += walk(field.value);
            }
            return sum;
        case simdjson::dom::element_type::ARRAY:
            for (auto item : simdjson::dom::array(e)) sum += walk(item);
            return sum;
        case simdjson::dom::element_type::STRING:
            return static_cast<int64_t>(std::string_view(e).size());
        case simdjson::dom::element_type::INT64:
            return int64_t(e);
        case simdjson::dom::element_type::UINT64:
        case simdjson::dom::element_type::DOUBLE:
            return double(e) > 0 ? 1 : 0;
        case simdjson::dom::element_type::BOOL:
            return bool(e) ? 1 : 0;
        default:
            return 0;
    }
}

// This thread's processor time, in seconds: on a shared machine the wall
// clock counts the other programs too.
double tempsProcesseur() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Our time over simdjson's for the same work, measured side by side: the
// best of fifteen rounds of 100 each, the two interleaved, so that a round
// slowed by the other programs of a shared machine does not count.
template <class Ours, class Theirs>
double ratio(Ours ours, Theirs theirs) {
    double mine = INFINITY, its = INFINITY;
    for (int rep = 0; rep < 15; ++rep)
        for (int who = 0; who < 2; ++who) {
            const double start = tempsProcesseur();
            for (int i = 0; i < 100; ++i) who ? theirs() : ours();
            (who ? its : mine) = std::min(who ? its : mine, tempsProcesseur() - start);
        }
    return mine / its;
}

// The snapshot parsed by both, each then reading it with `read` (given the
// root); the ratio as the counter "vs simdjson".
template <class ReadOurs, class ReadTheirs>
void versusSimdjson(benchmark::State& state, ReadOurs readOurs, ReadTheirs readTheirs) {
    const std::string& text = snapshot();
    simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
    auto ours = [&] {
        common::ReponseServeur r(text);
        benchmark::DoNotOptimize(readOurs(r));
    };
    auto theirs = [&] {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) == simdjson::SUCCESS)
            benchmark::DoNotOptimize(readTheirs(root));
    };
    double r = 0;
    for (auto _ : state) r = ratio(ours, theirs);
    state.counters["vs simdjson"] = r;
}

void BM_ParseAndReadEveryValue_VsSimdjson(benchmark::State& state) {
    versusSimdjson(
        state, [](const common::ReponseServeur& r) { return walk(r.racine()); },
        [](simdjson::dom::element root) { return walk(root); });
    state.counters["goal"] = 3;
}
BENCHMARK(BM_ParseAndReadEveryValue_VsSimdjson)->Iterations(1)->Unit(benchmark::kMillisecond);

// Town-shaped replies of 50 KB (the snapshot above), 1, 10 and 60 MB (more
// plot records of the same shape), each parsed and walked whole many times
// one after another, as a screen that polls parses its replies: each
// document goes before the next is parsed. The rounds are fewer and shorter
// for the larger replies; the ratio is the best round's, as above.
const std::string& grandInstantane(int mo) {
    static std::string textes[4];
    const int i = mo == 0 ? 0 : mo == 1 ? 1 : mo == 10 ? 2 : 3;
    // A little over the size, so that "1 MB" is the first size that is packed.
    if (textes[i].empty())
        textes[i] = mo == 0 ? snapshot() : bench_ville::makeSnapshot((size_t(mo) << 20) + 1024);
    return textes[i];
}

//
// A screen hands the document the text the transport received
// (`ReponseServeur(std::move(resultat.text))`), which the document parses
// where it stands, as simdjson parses its padded copy where it stands; so
// each of our rounds is handed fresh copies of the text made before the
// round, outside its time ("ms", "vs simdjson"). "with copy" is the ratio
// when our round also copies the text (writing a fresh buffer's pages),
// which the client never does.
void BM_LargeReply_VsSimdjson(benchmark::State& state) {
    const int mo = static_cast<int>(state.range(0));
    const std::string& text = grandInstantane(mo);
    simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
    // Some 5 MB of reply a round, and fewer rounds from 10 MB (nine: at
    // 60 MB a round is a single reply, whose best of five moved by a
    // quarter from one run to the next on a shared machine).
    const int parRonde = static_cast<int>(std::max<size_t>(1, (size_t{5} << 20) / text.size()));
    const int rondes = mo >= 10 ? 9 : 15;
    std::vector<std::string> copies;
    auto theirs = [&] {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) == simdjson::SUCCESS)
            benchmark::DoNotOptimize(walk(root));
    };
    double mine = INFINITY, its = INFINITY, copiant = INFINITY;
    for (auto _ : state)
        for (int rep = 0; rep < rondes; ++rep)
            for (int who = 0; who < 3; ++who) {
                if (who == 0) copies.assign(static_cast<size_t>(parRonde), text);
                const double start = tempsProcesseur();
                for (int i = 0; i < parRonde; ++i) {
                    if (who == 1) {
                        theirs();
                        continue;
                    }
                    common::ReponseServeur r =
                        who == 0 ? common::ReponseServeur(std::move(copies[static_cast<size_t>(i)]))
                                 : common::ReponseServeur(text);
                    benchmark::DoNotOptimize(walk(r.racine()));
                }
                double& meilleur = who == 0 ? mine : who == 1 ? its : copiant;
                meilleur = std::min(meilleur, tempsProcesseur() - start);
                copies.clear();
            }
    state.counters["reply MB"] = static_cast<double>(text.size()) / (1 << 20);
    state.counters["ms"] = mine / parRonde * 1e3;
    state.counters["vs simdjson"] = mine / its;
    state.counters["with copy"] = copiant / its;
    state.counters["goal"] = mo == 0 ? 3 : 2.5;
}
BENCHMARK(BM_LargeReply_VsSimdjson)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The parse alone, beside simdjson's parse alone (no goal: the figure above
// is the one that counts; this one tells the parse's share from the reads').
void BM_Parse_VsSimdjson(benchmark::State& state) {
    versusSimdjson(
        state, [](const common::ReponseServeur& r) { return r.taille(); },
        [](simdjson::dom::element root) { return root.type(); });
}
BENCHMARK(BM_Parse_VsSimdjson)->Iterations(1)->Unit(benchmark::kMillisecond);

// simdjson's parse of the snapshot, then `read` on its root, in a loop.
template <class Read>
void simdjsonParseAnd(benchmark::State& state, Read read) {
    const std::string& text = snapshot();
    simdjson::dom::parser parser;
    // Padded once, as a caller that receives the bytes into its own buffer would.
    simdjson::padded_string padded(text);
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(read(root));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Simdjson_DomParse(benchmark::State& state) {
    simdjsonParseAnd(state, [](simdjson::dom::element root) { return root; });
}
BENCHMARK(BM_Simdjson_DomParse);

void BM_Simdjson_DomParseAndRead(benchmark::State& state) {
    simdjsonParseAnd(state, [](simdjson::dom::element root) { return readAll(root); });
}
BENCHMARK(BM_Simdjson_DomParseAndRead);

void BM_Simdjson_DomParseAndReadEveryValue(benchmark::State& state) {
    simdjsonParseAnd(state, [](simdjson::dom::element root) { return walk(root); });
}
BENCHMARK(BM_Simdjson_DomParseAndReadEveryValue);

#endif

// Both readers must see the same figures, or the comparison means nothing.
void BM_Checksums(benchmark::State& state) {
    common::ReponseServeur ours(snapshot());
    int64_t mine = readAll(ours);
    state.counters["checksum"] = static_cast<double>(mine);
#if EMPIRE_HAVE_SIMDJSON
    simdjson::dom::parser parser;
    simdjson::padded_string padded(snapshot());
    simdjson::dom::element root = parser.parse(padded);
    if (readAll(root) != mine) state.SkipWithError("the two readers disagree");
    if (walk(root) != walk(ours.racine())) state.SkipWithError("the two walks disagree");
#endif
    for (auto _ : state) benchmark::DoNotOptimize(mine);
}
BENCHMARK(BM_Checksums)->Iterations(1);

using bench_memoire::base;
using bench_memoire::statut;

void BM_ListReplyHeldInMemory(benchmark::State& state) {
    const size_t ko = static_cast<size_t>(state.range(0));
    const std::string text =
        state.range(1) ? bench_ville::makeSnapshot(ko << 10) : bench_liste::liste(ko << 10);
    state.SetLabel(state.range(1) ? "town" : "list");
    double held = 0, peak = 0;
    for (auto _ : state) {
        const size_t avant = base();
        // In a thread of its own, which keeps nothing of the replies parsed
        // before (the chunks a thread keeps for its next reply).
        std::thread([&] {
            common::ReponseServeur r(text);
            const size_t apres = statut("VmRSS");
            benchmark::DoNotOptimize(r.taille());
            held = (static_cast<double>(apres) - static_cast<double>(avant)) /
                   static_cast<double>(text.size());
            peak = static_cast<double>(std::max(statut("VmHWM"), apres) - avant) /
                   static_cast<double>(text.size());
        }).join();
    }
    state.counters["reply MB"] = static_cast<double>(text.size()) / (1 << 20);
    state.counters["held x"] = held;
    state.counters["peak x"] = peak;
    state.counters["goal x"] = 3;
}
// Sizes in KB: a list and a town-shaped reply (more plot records) of 10 and
// 60 MB, and of just under 1 MiB.
BENCHMARK(BM_ListReplyHeldInMemory)
    ->Args({10 << 10, 0})
    ->Args({60 << 10, 0})
    ->Args({1000, 0})
    ->Args({10 << 10, 1})
    ->Args({60 << 10, 1})
    ->Args({1000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
