// One frame of the whole client as a player sees it most of the time: the main
// scene loaded by the loading scene, the game interface open from the stored
// login, the header bar polling its home request every 10 seconds, and the
// rankings showing their players' attack list of 100 rows. The server is a
// scripted transport answering by rules, so the cost is the client's alone.
//
// Besides the mean that the library reports, the counter "median_us" is the
// median of the frames' own times: the header's poll reply lands in one frame
// out of 600 and should not hide what an ordinary frame costs.
//
// The same list scrolled 37 px a frame inside the client (100 and 1,000,000
// rows) is set beside the list alone (bench_list_view) and the idle frame.
// A label that moves every frame, as one that follows a figure in the world
// does, makes every frame's layout pass a dirty one.
#include "bench/bench_support.hpp"
#include "app/main_scene.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/files.hpp"
#include "engine/services/random.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scene_loader.hpp"
#include "engine/services/scripted_transport.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view.hpp"

namespace {

constexpr const char* kBase = "http://jeu.test";
constexpr double kDt = 1.0 / 60.0;

using bench_support::SilentLog;

std::string rows(long n) {
    std::string out = "[";
    out.reserve(static_cast<size_t>(n) * 48);
    for (int i = 0; i < n; ++i) {
        if (i) out += ",";
        out += R"({"place_classement":")" + std::to_string(i + 1) + R"(","pseudo":"joueur )" +
               std::to_string(i) + R"("})";
    }
    return out + "]";
}

// A player with stocks, captions and every hero of the six bands.
const char* kHome =
    R"({"accueil":{"conso":"48","sommes":"120","message":"3","MonEmpire":"Empire du Mandé","rubis":"35",)"
    R"("tutorielEnCours":0,"NombreColonisation":0,"avatar":2},)"
    R"("Stock":{"bois":"1200","terre":"950","pierre":"800","nourriture":"1500"},)"
    R"("libelle":{"armee":"Armée","territoire":"Territoire","alliance":"Alliance","classement":"Classement",)"
    R"("conquerant":"Conquérants","messagerie":"Messagerie","tchat":"Tchat","manding":"Manding",)"
    R"("parametre":"Paramètres"},"quiz":{"nombre":0},"construction":{"id":0},)"
    R"("fugasse_type":{"existe":1},"feu_type":{"existe":1},"concierge_type":{"existe":1},)"
    R"("barbare_type":{"existe":1},"tueuse_type":{"existe":1},"soldate_type":{"existe":1}})";

struct Client {
    SilentLog log;
    engine::ScriptedTransport transport;
    engine::TempFiles files;
    engine::Resources resources;
    engine::Random random{7};
    engine::SceneLoader loader;
    std::unique_ptr<engine::Scene> scene;
    shell::TableView* list = nullptr;
    std::string error;

    explicit Client(long listRows = 100) {
        resources.set("paramettre", kBase);
        files.writeText("login.txt", "zoé");
        transport.on(std::string(kBase) + "/connexion/Accueil", kHome);
        transport.on(std::string(kBase) + "/classements", R"({"classer":{}})");
        transport.on(std::string(kBase) + "/classements/", rows(listRows));
        engine::Services s;
        s.log = &log;
        s.transport = &transport;
        s.files = &files;
        s.resources = &resources;
        s.random = &random;
        s.sceneLoader = &loader;
        scene = std::make_unique<engine::Scene>(s);
        app::installSystems(*scene);
        app::buildClient(*scene, loader);
        for (int i = 0; i < 30 && !scene->findPath("Canvas/Header"); ++i) scene->frame(kDt);

        engine::Object* interface = scene->findPath("Canvas");
        engine::Object* classement = scene->findPath("Canvas/Header/Menu/ClassementButton");
        if (!interface || !interface->activeInHierarchy() || !classement) {
            error = "the game interface did not open";
            return;
        }
        classement->getComponent<engine::Button>()->click();
        for (int i = 0; i < 5; ++i) scene->frame(kDt);
        engine::Object* liste = scene->findPath(
            "Canvas/Ecrans/ClassementParent/ClassementJoueur/ClassementJoueurAttaquantParent/TableView");
        list = liste ? liste->getComponent<shell::TableView>() : nullptr;
        if (!list || list->isEmpty || !liste->activeInHierarchy()) error = "the list did not load";
    }
};

void BM_MainSceneFrame(benchmark::State& state) {
    Client client;
    if (!client.error.empty()) {
        state.SkipWithError(client.error.c_str());
        return;
    }
    const size_t homeBefore = client.transport.countTo(std::string(kBase) + "/connexion/Accueil");
    std::vector<double> frames;
    frames.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        client.scene->frame(kDt);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["home_polls"] = static_cast<double>(
        client.transport.countTo(std::string(kBase) + "/connexion/Accueil") - homeBefore);
    state.counters["rows"] = client.list->cellSizes.RowsCount();
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_MainSceneListScroll(benchmark::State& state) {
    const long n = state.range(0);
    Client client(n);
    if (!client.error.empty()) {
        state.SkipWithError(client.error.c_str());
        return;
    }
    shell::TableView& tv = *client.list;
    // As the list alone is measured: back and forth over 3000 pixels around
    // the middle.
    const float middle = tv.ContentSize() / 2;
    const float reach = 1500;
    float offset = -reach;
    float step = 37;
    std::vector<double> frames;
    frames.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        tv.SetPosition(middle + offset);
        client.scene->frame(kDt);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        offset += step;
        if (offset > reach || offset < -reach) step = -step;
    }
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["rows"] = client.list->cellSizes.RowsCount();
}
BENCHMARK(BM_MainSceneListScroll)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_MainSceneMovingLabel(benchmark::State& state) {
    Client client;
    if (!client.error.empty()) {
        state.SkipWithError(client.error.c_str());
        return;
    }
    engine::Object& label = client.scene->create("Etiquette", client.scene->findPath("Canvas"));
    auto& rect = label.addComponent<engine::RectTransform>();
    rect.setSizeDelta({120.0f, 24.0f});
    label.addComponent<engine::Text>("12:34");
    client.scene->frame(kDt);
    float x = 0;
    for (auto _ : state) {
        x = x > 600 ? 0 : x + 1;
        rect.setAnchoredPosition({x, 40.0f});
        client.scene->frame(kDt);
    }
}
BENCHMARK(BM_MainSceneMovingLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
