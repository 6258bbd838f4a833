// Parsing and reading a whole town snapshot (the largest reply the client
// polls, every 5 seconds): 113 plot records first, then the four resource-field
// groups, the tutorial and the building levels. Beside it, when it is
// installed, simdjson's DOM parse of the same bytes read the same way, as a
// yardstick for what a fast parser costs on this machine.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "bench/instantane_ville.hpp"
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

void BM_Simdjson_DomParse(benchmark::State& state) {
    const std::string& text = snapshot();
    simdjson::dom::parser parser;
    // Padded once, as a caller that receives the bytes into its own buffer would.
    simdjson::padded_string padded(text);
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Simdjson_DomParse);

void BM_Simdjson_DomParseAndRead(benchmark::State& state) {
    const std::string& text = snapshot();
    simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(readAll(root));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Simdjson_DomParseAndRead);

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
#endif
    for (auto _ : state) benchmark::DoNotOptimize(mine);
}
BENCHMARK(BM_Checksums)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
