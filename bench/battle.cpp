// A whole battle against a frame's budget: 84 fighters (the seven bands, six
// figures each, on both sides) spawned by the battle from its power reply,
// and larger battles of about 400, 1,000 and 2,000 (more rounds of both
// sides, so that the cost's growth with the fighters shows), then
// 20 s of the fight at 60 frames a second: the fighters' rules, their
// animators, contacts and pushes in fixed steps. The cost of one frame is
// measured against 1 % of a 16.7 ms frame ("budget share" 1.0 is that 1 %);
// "fighters" are those at the start, "alive at the end" those left after.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// The battle's own spawn, then as many more rounds of both sides as it takes
// to reach `figures`, each round standing behind the last, a few units
// apart, as a larger army would. The anchors move before each round, so
// that its figures are made where they stand: figures made on one spot and
// moved away after would leave the physics world with every pair of copies
// to undo in its first steps.
void BM_BattlePerFrame(benchmark::State& state) {
    const auto voulus = static_cast<size_t>(state.range(0));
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
    auto compter = [&] { return scene.findComponents<warfare::ScriptTourabouMassa>().size(); };
    std::vector<std::pair<engine::Transform*, glm::vec3>> ancres;
    for (auto& groupe : combat->position)
        for (auto& a : groupe) ancres.emplace_back(&a->transform(), a->transform().localPosition());
    if (combat->ennemiss)
        for (auto& groupe : combat->ennemiss->position)
            for (auto& a : groupe) ancres.emplace_back(&a->transform(), a->transform().localPosition());
    for (int tour = 1; compter() < voulus; ++tour) {
        // Two rows of a slot stand 2.5 apart: a round 5 behind keeps that.
        for (auto& [t, origine] : ancres) {
            const float recul = origine.z < 0 ? -5.0f : 5.0f;
            t->setLocalPosition(origine + glm::vec3(static_cast<float>(tour % 3) * 1.1f, 0,
                                                   recul * static_cast<float>(tour)));
        }
        const size_t avant = compter();
        for (const warfare::CodeSofas& c : warfare::kCodesSofas) combat->BtnQuorrinu(c.lettre);
        if (combat->ennemiss) combat->ennemiss->Ennemis();
        if (compter() == avant) break;
    }
    const auto figures = compter();
    double total = 0, pire = 0;
    for (auto _ : state) {
        const auto debut = std::chrono::steady_clock::now();
        scene.frame(1.0 / 60);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut)
                .count();
        total += us;
        pire = std::max(pire, us);
    }
    state.counters["fighters"] = static_cast<double>(figures);
    state.counters["alive at the end"] = static_cast<double>(compter());
    state.counters["worst frame us"] = pire;
    // Flat from one size to the next when the cost grows with the fighters alone.
    state.counters["frame us per fighter"] =
        total / static_cast<double>(state.iterations()) / static_cast<double>(figures);
    // 1 % of a 16.7 ms frame is 167 µs; the goal for 1,000 fighters is 1 ms a frame.
    state.counters["budget share"] = total / static_cast<double>(state.iterations()) / 167.0;
}
// 20 s at 60 frames a second.
BENCHMARK(BM_BattlePerFrame)
    ->ArgName("fighters")
    ->Arg(84)
    ->Arg(400)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
