// A whole battle against a frame's budget: 84 fighters (the seven bands, six
// figures each, on both sides) spawned by the battle from its power reply,
// then 20 s of the fight at 60 frames a second: the fighters' rules, their
// animators, contacts and pushes in fixed steps. The cost of one frame is
// measured against 1 % of a 16.7 ms frame ("budget share" 1.0 is that 1 %).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bench_support.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scripted_transport.hpp"
#include "warfare/combat.hpp"
#include "warfare/combat_prefab.hpp"
#include "warfare/combattants.hpp"

namespace {

std::string parBande(int v) {
    std::string s = "{";
    const char* bandes[] = {"soldate", "fugasse", "feu",  "concierge",
                            "tueuse",  "barbare", "tank", "artilleuse"};
    for (int i = 0; i < 8; ++i)
        s += std::string(i ? "," : "") + "\"" + bandes[i] + "\":" + std::to_string(v);
    return s + "}";
}

std::string camp(const char* puissance, int attaque, int defense) {
    return std::string("{") + puissance +
           ":6000,\"nom\":\"x\",\"troupes\":42,\"attaque\":" + parBande(attaque) +
           ",\"defense\":" + parBande(defense) +
           ",\"soldate\":6,\"fugasse\":6,\"feu\":6,\"concierge\":6," +
           "\"tueuse\":6,\"barbare\":6,\"tank\":6}";
}

void BM_BattleOf84FightersPerFrame(benchmark::State& state) {
    bench_support::Bed bed;
    engine::ScriptedTransport transport;
    engine::Resources resources;
    resources.set("paramettre", "http://jeu.test");
    bed.scene->mutableServices().transport = &transport;
    bed.scene->mutableServices().resources = &resources;
    engine::Scene& scene = *bed.scene;
    warfare::CombatLiens liens;
    liens.parents = scene.create("CombatsParent");
    warfare::Combat* combat = warfare::demarrerCombat(scene, warfare::combatPrefab(liens), liens);
    combat->login = "demo";
    combat->idcolonie = "17";
    scene.frame(1.0 / 60);
    combat->id_attaque = 1;
    combat->ok = true;
    scene.frame(1.0 / 60);
    transport.reply("http://jeu.test/conquerants/Puisasances",
                    "{\"joueur\":" + camp("\"puissance\"", 40, 120) +
                        ",\"puissanceennemi\":" + camp("\"puissanceDefense\"", 40, 120) + "}");
    while (!combat->tableauRecu()) scene.frame(1.0 / 60);
    const auto figures = scene.findComponents<warfare::ScriptTourabouMassa>().size();
    double total = 0;
    for (auto _ : state) {
        const auto debut = std::chrono::steady_clock::now();
        scene.frame(1.0 / 60);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut)
                     .count();
    }
    state.counters["fighters"] = static_cast<double>(figures);
    // 1 % of a 16.7 ms frame is 167 µs.
    state.counters["budget share"] = total / static_cast<double>(state.iterations()) / 167.0;
}
// 20 s at 60 frames a second.
BENCHMARK(BM_BattleOf84FightersPerFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
