#pragma once
// A battle copy on the test harness, with what it hides (the map root, the
// interface canvas, the town and map cameras) and the battles' parent, and
// helpers to walk it through its stages.
#include <gtest/gtest.h>

#include <string>

#include "common/requete_serveur.hpp"
#include "engine/ui/builder.hpp"
#include "tests/support/harness.hpp"
#include "warfare/attaquer_behaviour.hpp"
#include "warfare/combat.hpp"
#include "warfare/combat_prefab.hpp"
#include "warfare/combattants.hpp"

namespace testing_support {

inline std::string adresse(const std::string& chemin) {
    return std::string(Harness::kBase) + chemin;
}

struct Bataille : ::testing::Test {
    Harness h;
    engine::Ref<engine::Object> carte, canvas, camera1, camera2, parents;
    warfare::CombatLiens liens;
    engine::Ref<warfare::Combat> combat;

    void SetUp() override {
        auto& s = h.scene();
        carte = s.create("ConquerantCarte");
        canvas = engine::ui::canvas(s, nullptr, "Canvas").object();
        camera1 = s.create("Main Camera");
        camera2 = s.create("CameraCarte");
        parents = s.create("ParentCombats");
        liens = {carte, canvas, camera1, camera2, parents, {}};
    }

    // A battle of that purpose for "zoe" against colony "C7", after its first frame.
    warfare::Combat& lancer(int type = warfare::kAttaqueEmpire, long long idAttaque = 0) {
        combat = warfare::demarrerCombat(h.scene(), warfare::combatPrefab(liens), liens);
        combat->login = "zoe";
        combat->idcolonie = "C7";
        combat->typecombat = type;
        combat->id_attaque = idAttaque;
        h.frame();
        return *combat;
    }
    warfare::AttaquerBehaviour& panneau() {
        return *combat->object().getComponent<warfare::AttaquerBehaviour>();
    }
    warfare::Ennemi& ennemi() { return *combat->object().getComponent<warfare::Ennemi>(); }

    // The server accepted attack 77: the power request leaves in the next frame.
    void accepter(long long id = 77) {
        combat->id_attaque = id;
        combat->ok = true;
        h.frame();
    }
    // The power reply, applied at the first fixed step after it arrives.
    void puissances(const std::string& json) {
        ASSERT_TRUE(h.transport.reply(adresse("/conquerants/Puisasances"), json));
        for (int i = 0; i < 10 && !combat->tableauRecu(); ++i) h.frame();
        ASSERT_TRUE(combat->tableauRecu());
    }
    std::vector<warfare::ScriptTourabouMassa*> combattants(const char* tag) {
        std::vector<warfare::ScriptTourabouMassa*> out;
        for (auto* f : h.scene().findComponents<warfare::ScriptTourabouMassa>())
            if (f->object().tag == tag) out.push_back(f);
        return out;
    }
    // Steps until every fighter has had its first step.
    void premiersPas() {
        for (int i = 0; i < 10; ++i) {
            bool tous = true;
            for (auto* f : h.scene().findComponents<warfare::ScriptTourabouMassa>())
                tous = tous && f->premierPasFait();
            if (tous) return;
            h.frame();
        }
    }
    // The result requests sent, oldest first.
    std::vector<const engine::ScriptedTransport::Record*> resultats() {
        std::vector<const engine::ScriptedTransport::Record*> out;
        for (auto* r : h.transport.sentTo(adresse("/conquerants/")))
            if (r->url.find("alidercombat") != std::string::npos) out.push_back(r);
        return out;
    }
    const engine::ScriptedTransport::Record* resultat() {
        auto v = resultats();
        return v.empty() ? nullptr : v.back();
    }
};

// A power reply: the player's and the enemy's powers, counts as JSON members
// ("\"soldate\":2"), strike and defence of every band the same.
inline std::string reponsePuissances(float joueur, float ennemi, const std::string& comptesJoueur,
                                     const std::string& comptesEnnemi, long long troupes = 5,
                                     int attaqueJ = 40, int defenseJ = 100, int attaqueE = 10,
                                     int defenseE = 30) {
    auto parBande = [](int v) {
        std::string s = "{";
        const char* bandes[] = {"soldate", "fugasse", "feu",  "concierge",
                                "tueuse",  "barbare", "tank", "artilleuse"};
        for (int i = 0; i < 8; ++i)
            s += std::string(i ? "," : "") + "\"" + bandes[i] + "\":" + std::to_string(v);
        return s + "}";
    };
    std::string j = "{\"puissance\":" + common::texteFlottant(joueur) +
                    ",\"nom\":\"Zoe\",\"troupes\":12,\"attaque\":" + parBande(attaqueJ) +
                    ",\"defense\":" + parBande(defenseJ) +
                    (comptesJoueur.empty() ? "" : "," + comptesJoueur) + "}";
    std::string e = "{\"puissanceDefense\":" + common::texteFlottant(ennemi) +
                    ",\"nom\":\"Vorkhal\",\"troupes\":" + std::to_string(troupes) +
                    ",\"attaque\":" + parBande(attaqueE) + ",\"defense\":" + parBande(defenseE) +
                    (comptesEnnemi.empty() ? "" : "," + comptesEnnemi) + "}";
    return "{\"joueur\":" + j + ",\"puissanceennemi\":" + e + "}";
}

}  // namespace testing_support
