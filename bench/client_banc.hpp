#pragma once
// The assembled client as a player sees it, for the benchmarks: the main
// scene loaded by the loading scene, the game interface open from the stored
// login, the town built from its 50 KB snapshot with its navigation mesh
// carved, and, unless asked otherwise, the rankings showing their players'
// attack list. The server is a scripted transport answering by rules, so
// the cost is the client's alone.
#include <memory>
#include <string>

#include "app/main_scene.hpp"
#include "bench/bench_support.hpp"
#include "bench/instantane_ville.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/files.hpp"
#include "engine/services/random.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scene_loader.hpp"
#include "engine/services/scripted_transport.hpp"
#include "engine/ui/button.hpp"
#include "engine/world/navigation.hpp"
#include "shell/list_view/table_view.hpp"

namespace bench_client {

inline constexpr const char* kBase = "http://jeu.test";
inline constexpr double kDt = 1.0 / 60.0;

using bench_support::SilentLog;

inline std::string rows(long n) {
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
inline constexpr const char* kHome =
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

    // `listRows`: the rankings open on that many rows; 0 leaves the town in
    // view.
    explicit Client(long listRows = 100) {
        resources.set("paramettre", kBase);
        files.writeText("login.txt", "zoé");
        transport.on(std::string(kBase) + "/connexion/Accueil", kHome);
        transport.on(std::string(kBase) + "/empire?id=", bench_ville::snapshot());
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
        // The town built, and its navigation mesh carved around the buildings
        // (two tiles a frame): the town as it then stays.
        for (int i = 0; i < 600 && !scene->find("B1"); ++i) scene->frame(kDt);
        if (!scene->find("B1")) {
            error = "the town was not built";
            return;
        }
        for (int i = 0; i < 2000 && engine::Navigation::of(*scene).tilesPending() > 0; ++i)
            scene->frame(kDt);
        if (listRows == 0) return;
        classement->getComponent<engine::Button>()->click();
        for (int i = 0; i < 5; ++i) scene->frame(kDt);
        engine::Object* liste = scene->findPath(
            "Canvas/Ecrans/ClassementParent/ClassementJoueur/ClassementJoueurAttaquantParent/TableView");
        list = liste ? liste->getComponent<shell::TableView>() : nullptr;
        if (!list || list->isEmpty || !liste->activeInHierarchy()) error = "the list did not load";
    }
};

}  // namespace bench_client
