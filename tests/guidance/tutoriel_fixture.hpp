#pragma once
// The tutorial built from its registry row inside the part of the game
// interface it works on: the header bar (menu buttons, advisor panel), the
// hub with its column of buttons, the army and territory screens' roots and
// the town root, all wired as the main scene wires them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/ui/builder.hpp"
#include "guidance/tutoriel.hpp"
#include "shell/coquille.hpp"
#include "shell/header.hpp"
#include "shell/screen_manager.hpp"
#include "shell/zone_ecrans.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace tutoriel_test {

inline constexpr const char* kRacine = "Canvas/Ecrans/TutoParent";

inline std::string adresse(const std::string& suite) {
    return std::string(testing_support::Harness::kBase) + suite;
}

struct Banc {
    testing_support::Harness h;
    engine::Object& canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas").object();
    engine::Object& ecrans = engine::ui::element(h.scene(), canvas, "Ecrans", shell::zoneEcrans());
    engine::Object& ville = h.scene().create("Empire");
    shell::HeaderPrefab bar = shell::buildHeader(h.scene(), canvas);
    shell::HubPrefab hub = shell::buildScreenManager(h.scene(), canvas, canvas);
    engine::Ref<engine::Object> armee = engine::ui::element(h.scene(), ecrans, "armeeParent", engine::ui::fill());
    engine::Ref<engine::Object> territoire =
        engine::ui::element(h.scene(), ecrans, "TerritoireParent", engine::ui::fill());
    app::Construit ecran;
    engine::Ref<guidance::Tutoriel> t;

    Banc() {
        app::Contexte contexte;
        contexte.pseudo = engine::ui::text(h.scene(), canvas, "Pseudo", engine::ui::at(0, 300, 200, 20), "awa k");
        ecran = app::construireEcran(app::ecran("Tutoriel"), h.scene(), ecrans, contexte);
        t = static_cast<guidance::Tutoriel*>(ecran.composant.get());
        armee->setActive(false);
        territoire->setActive(false);
        shell::ScreenManager& x = *hub.hub;
        x.armeeParent = armee;
        x.TerritoireParent = territoire;
        x.TutoParent = ecran.racine;
        x.Empire = ville;
        shell::lierBoutonsHeader(bar, x, hub.camera.get());
        // Wired by its row's step, as the main scene wires it.
        auto coquille = std::make_shared<shell::Coquille>();
        coquille->entete = bar.header;
        coquille->menu = bar.menu;
        coquille->colonne = hub.colonne;
        contexte.coquille = coquille;
        contexte.hub = hub.hub;
        contexte.monde->empire = ville;
        app::ecran("Tutoriel").cabler(contexte, ecran);
    }

    // The hub's tutorial button: the screen shows and sends its opening request.
    void ouvrir() {
        hub.hub->BtnTuto();
        h.frame();
    }

    std::vector<std::string> envoyees() const {
        std::vector<std::string> out;
        for (const auto* r : h.transport.sentTo(adresse("/tutoriel"))) out.push_back(r->url);
        return out;
    }

    // Answers the oldest request of the tutorial still waiting.
    bool repondre(const std::string& reponse) {
        bool ok = h.transport.reply(adresse("/tutoriel"), reponse);
        h.frame();
        return ok;
    }

    // The names of the pointer objects shown.
    std::vector<std::string> pointeursMontres() {
        std::vector<std::string> out;
        for (auto* p : t->pointeurs())
            if (*p && (*p)->activeSelf()) out.push_back((*p)->name());
        return out;
    }

    // The interactable flag of the nineteen buttons, in the order of boutons().
    std::vector<bool> drapeaux() {
        std::vector<bool> out;
        for (auto* b : t->boutons()) out.push_back(*b && (*b)->interactable);
        return out;
    }
};

class TutorielFixture : public ::testing::Test, public Banc {};

// A reply of "/tutoriel": `tuto` holds the members of its "tuto".
inline std::string reponse(const std::string& tuto) {
    return R"({"tuto":{)" + tuto +
           R"(},"message":{"messageCadeau1":"+10 bois","messageCadeau2":"+20 terre",)"
           R"("messageCadeau3":"+30 pierre","messageCadeau4":"+40 nourriture"}})";
}

}  // namespace tutoriel_test
