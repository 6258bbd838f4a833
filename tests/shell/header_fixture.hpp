#pragma once
// The header bar built by its prefab inside a scene that has what the main
// scene would wire into it: the pseudo text, a loading overlay, the gift
// popup (an empty object), the description popup template, the screens its
// close buttons hide and the tutorial's upgrade button.
#include <gtest/gtest.h>

#include "app/main_scene.hpp"
#include "app/screens.hpp"

#include <functional>
#include <string>
#include <utility>

#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "shell/header.hpp"
#include "shell/informations.hpp"
#include "tests/support/harness.hpp"

namespace header_test {

inline constexpr double kPas = 0.25;  // lands exactly on whole seconds

// Runs a callback when its object is shown or hidden, to see what the header
// had already done at that moment.
struct Sonde : engine::Component {
    std::function<void()> affichee;
    std::function<void()> masquee;
    void onEnable() override {
        if (affichee) affichee();
    }
    void onDisable() override {
        if (masquee) masquee();
    }
};

class HeaderFixture : public ::testing::Test {
  protected:
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = h.scene().create("Canvas");
    engine::Ref<engine::Text> pseudo =
        h.scene().create("Pseudo", canvas.get()).addComponent<engine::Text>("moi");
    engine::Ref<engine::Object> chargement = h.scene().create("Chargement", canvas.get());
    engine::Ref<engine::Object> cadeau = h.scene().create("FinirConctruction", canvas.get());
    engine::Ref<engine::Object> popups = h.scene().create("Popups", canvas.get());
    engine::Ref<engine::Button> ameliorer =
        h.scene().create("CaurisButtonAmeliorer", canvas.get()).addComponent<engine::Button>();
    shell::HeaderPrefab bar = shell::buildHeader(h.scene(), *canvas);
    engine::Ref<shell::Header> x = bar.header;

    static std::string adresse(const std::string& suite) {
        return std::string(testing_support::Harness::kBase) + suite;
    }

    void SetUp() override {
        cadeau->setActive(false);
        x->Chargement = chargement;
        x->CaurisButtonAmeliorer = ameliorer;
        // Wired as the main scene wires the bar, on stand-ins of the screens.
        app::Contexte contexte;
        contexte.pseudo = pseudo;
        contexte.finirConstruction = cadeau;
        contexte.popups = popups;
        app::construireModeles(contexte);
        for (const char* n : {"ColonisationParent", "MesColoniesParent", "InfColonisationParent", "TchatParent"})
            contexte.enregistrer(n, h.scene().create(n, canvas.get()));
        app::cablerEntete(*x, contexte);
    }

    // Probes may hold callbacks into a test's locals: silence them before the
    // scene goes down.
    void TearDown() override {
        for (Sonde* s : h.scene().root().getComponentsInChildren<Sonde>(true)) {
            s->affichee = nullptr;
            s->masquee = nullptr;
        }
    }

    // The first frame starts the bar and sends the opening poll.
    void demarrer() { h.frame(kPas); }

    size_t polls() const { return h.transport.countTo(adresse("/connexion/Accueil?id=")); }

    // Frames until the bar sends its next poll.
    void attendrePoll() {
        const size_t avant = polls();
        while (polls() == avant) h.frame(kPas);
    }

    // Answers the oldest home request held and applies it in that frame.
    void repondre(const std::string& json) {
        ASSERT_TRUE(h.transport.reply(adresse("/connexion/Accueil"), json));
        h.frame(kPas);
    }
    // Starts the bar and applies one reply to its opening poll.
    void appliquer(const std::string& json) {
        if (!x->started()) demarrer();
        repondre(json);
    }
};

}  // namespace header_test
