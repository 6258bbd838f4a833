#pragma once
// The town prefab on a scripted transport, with snapshots written from a few
// plot and field records over a default of open, free plots and fields.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/screens.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/builder.hpp"
#include "engine/world/transform.hpp"
#include "tests/support/harness.hpp"
#include "town/extended_flycam.hpp"
#include "town/objets_ville.hpp"
#include "town/ville_prefab.hpp"

namespace town_tests {

inline constexpr const char* kAdresse = "http://jeu.test/empire";

// A snapshot: plot records by plot (JSON object text), 113 in plot order,
// open free plots elsewhere; field records by field name ("C2"), open
// empty slots elsewhere; then `suite`, more members (",\"tutoriel\":{...}").
inline std::string instantane(const std::map<int, std::string>& plots,
                              const std::map<std::string, std::string>& champs = {},
                              const std::string& suite = "") {
    std::string s = "{";
    for (int p = 1; p <= 113; ++p) {
        auto it = plots.find(p);
        s += "\"" + std::to_string(p) + "\":" +
             (it != plots.end()
                  ? it->second
                  : std::string(R"({"emplacement":"","emplacementniveau":0,"TempsEncours":0,)"
                                R"("executer":0,"possible":1,"entr_type":null})")) +
             ",";
    }
    const char* groupes[][2] = {{"cauris", "C"}, {"or", "m"}, {"fer", "f"}, {"nourriture", "n"}};
    for (int g = 0; g < 4; ++g) {
        s += std::string(g ? "," : "") + "\"" + groupes[g][0] + "\":{";
        for (int slot = 1; slot <= 6; ++slot) {
            const std::string nom = groupes[g][1] + std::to_string(slot);
            auto it = champs.find(nom);
            s += std::string(slot > 1 ? "," : "") + "\"" + nom + "\":" +
                 (it != champs.end()
                      ? it->second
                      : R"({"executer":0,"possible":1,"niveau":"","ressource_trouve":0})");
        }
        s += "}";
    }
    return s + ",\"tutoriel\":{\"en_cours\":0,\"stade\":0}" + suite + "}";
}

// A plot record of a kind and level; `plus` (",\"TempsEncours\":300")
// comes first, so that it wins over the defaults (the first member of a name
// is the one read).
inline std::string batiment(const std::string& kind, int niveau, const std::string& plus = "") {
    return "{" + (plus.empty() ? std::string() : plus.substr(1) + ",") + R"("emplacement":")" +
           kind + R"(","emplacementniveau":)" + std::to_string(niveau) +
           R"(,"TempsEncours":0,"executer":1,"possible":1,"entr_type":null})";
}

struct VilleSeule {
    testing_support::Harness h;
    engine::Object* monde = nullptr;
    town::VillePrefab v;

    VilleSeule() {
        auto& canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas");
        engine::Ref<engine::Text> pseudo = engine::ui::text(h.scene(), canvas.object(), "Pseudo",
                                                            engine::ui::at(0, 0, 100, 20), "zoé");
        monde = &h.scene().create("Monde");
        // Built through its registry row, as the main scene builds it.
        app::Contexte contexte;
        contexte.pseudo = pseudo;
        const app::Construit b = app::construireEcran(app::ecran("ExtendedFlycam"), h.scene(), *monde, contexte);
        v = town::VillePrefab{b.racine, engine::Ref<town::ExtendedFlycam>(
                                            dynamic_cast<town::ExtendedFlycam*>(b.composant.get()))};
    }
    town::ExtendedFlycam& vue() { return *v.vue; }
    engine::Object& maisons() { return *vue().MaisonParent; }
    // Starts the town view and answers its start request with `json`.
    void construire(const std::string& json) {
        h.frame();
        ASSERT_TRUE(h.transport.reply(kAdresse, json));
        h.frame();
        h.frame();  // the placed objects' start steps
    }
    glm::vec3 ancre(int plot) {
        return vue().Batiment[static_cast<size_t>(plot - 1)]->transform().position();
    }
    glm::vec3 ancreChamp(int kind, int slot) {
        const std::vector<engine::Ref<engine::Object>>* a[] = {&vue().Cauris, &vue().Or, &vue().Fer,
                                                               &vue().Nourriture};
        return (*a[kind])[static_cast<size_t>(slot - 1)]->transform().position();
    }
    engine::Object* objet(const std::string& nom) { return maisons().find(nom); }
    template <class T>
    std::vector<T*> tous() {
        std::vector<T*> out;
        for (size_t i = 0; i < maisons().childCount(); ++i)
            if (auto* t = maisons().child(i)->getComponent<T>()) out.push_back(t);
        return out;
    }
    size_t copies() { return maisons().childCount() + vue().RessourceParent->childCount(); }
};

struct Ville : ::testing::Test, VilleSeule {};

inline void proche(glm::vec3 vu, glm::vec3 attendu) {
    EXPECT_NEAR(vu.x, attendu.x, 1e-3f);
    EXPECT_NEAR(vu.y, attendu.y, 1e-3f);
    EXPECT_NEAR(vu.z, attendu.z, 1e-3f);
}

}  // namespace town_tests
