// A later login as another player, in the assembled client against the
// stand-in: demo has raised its warehouse and granary and built a barracks on
// plot 80, and spent diamonds; logged out, a new player signs up and founds
// its empire, and the town, the level decoration and the header show that
// player's town and diamonds as soon as its first replies come, not demo's;
// logged in again, demo finds its own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shell/header.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "town/empire.hpp"
#include "town/extended_flycam.hpp"
#include "town/objets_ville.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::pressButton;
using testing_support::replaceText;
using testing_support::textAt;
using testing_support::typeInto;

// What the client shows of one player's town and header.
struct Vu {
    std::string entrepot58, grenier47, caserne80;  // the buildings' level labels
    bool marqueur80 = false;                        // plot 80's free-plot marker
    int decorEntrepot = 0, decorGrenier = 0;        // the decoration's models shown
    std::string diamants;
    bool operator==(const Vu&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Vu& v) {
    return out << "entrepot " << v.entrepot58 << ", grenier " << v.grenier47 << ", caserne on 80 "
               << v.caserne80 << ", marker on 80 " << v.marqueur80 << ", decoration " << v.decorEntrepot
               << "/" << v.decorGrenier << ", diamonds " << v.diamants;
}

class JoueurSuivant : public ClientOnStandin {
  protected:
    // Demo's own town on the server before the client starts: the warehouse
    // on 58 raised to 3, the granary on 47 at the end of its start countdown
    // (4), a barracks on the free plot 80, and 10 diamonds spent on an
    // alliance.
    void SetUp() override {
        ClientOnStandin::SetUp();
        for (const char* cible : {"/batiments/detailbatiments?id=demo&action=construction&emplacement=58",
                                  "/batiments/choixbatiment?id=demo&nom=caserne&emplacement=80",
                                  "/alliance?id=demo&creer&nom=Les%20Lions"}) {
            standin::Incoming requete;
            requete.method = "POST";
            requete.target = cible;
            server->responder().answer(requete);
        }
        server->responder().advanceClock(std::chrono::seconds(241));
        ASSERT_EQ(server->responder().document("ville/58/emplacementniveau").dump(), "3");
        ASSERT_EQ(server->responder().document("ville/47/emplacementniveau").dump(), "4");
        ASSERT_EQ(server->responder().document("ville/80/emplacementniveau").dump(), "1");
    }

    std::string etiquette(int plot) {
        engine::Object* b = maisons() ? maisons()->find("B" + std::to_string(plot)) : nullptr;
        auto* maison = b ? b->getComponent<town::MaisonRoyalBehaviourScript>() : nullptr;
        if (!maison) return "none";
        return maison->niveaubatiementScript ? maison->niveaubatiementScript->texte() : "no label";
    }
    static int montres(const town::Empire::Liste& liste) {
        int n = 0;
        for (const auto& o : liste) n += o && o->activeSelf();
        return n;
    }
    Vu vu() {
        auto* vue = h.scene().root().getComponentInChildren<town::ExtendedFlycam>(true);
        auto* decor = h.scene().root().getComponentInChildren<town::Empire>(true);
        auto* header = h.scene().root().getComponentInChildren<shell::Header>(true);
        Vu v;
        v.entrepot58 = etiquette(58);
        v.grenier47 = etiquette(47);
        v.caserne80 = etiquette(80);
        v.marqueur80 = vue && vue->Indicateur.size() >= 80 && vue->Indicateur[79] && vue->Indicateur[79]->activeSelf();
        if (decor) {
            v.decorEntrepot = montres(decor->entrepot);
            v.decorGrenier = montres(decor->grenier);
        }
        v.diamants = header ? header->NombreDeDiamantText->text : "no header";
        return v;
    }

    // Demo's finished constructions' gift collected and the first home
    // reply's prompts closed, so that nothing covers the header's menu.
    ::testing::AssertionResult degager() {
        for (int i = 0; i < 10; ++i) {
            const char* fermer = nullptr;
            for (const char* bouton : {"Canvas/FinirConctruction/collecter",
                                       "Canvas/Header/MessagePrediction/fermerMessagePrediction",
                                       "Canvas/Header/MessageDeSofas/fermerSofas",
                                       "Canvas/Header/MessageZimor/FermerBataille"})
                if (!fermer && isShown(h, bouton)) fermer = bouton;
            if (!fermer) return ::testing::AssertionSuccess();
            if (!pressButton(h, fermer)) return ::testing::AssertionFailure() << fermer << " did not close";
            if (!attendre([&] { return curl.inFlight() == 0; }))
                return ::testing::AssertionFailure() << "no answer after " << fermer;
        }
        return ::testing::AssertionFailure() << "still covered";
    }

    // From the game open: the settings' logout, then back to the login form.
    ::testing::AssertionResult deconnecter() {
        const std::string parametres = "Canvas/Ecrans/ParametreParent";
        if (!pressButton(h, std::string(kHeaderMenu) + "/ParametreButton"))
            return ::testing::AssertionFailure() << "no settings button";
        if (!attendre([&] { return !isShown(h, parametres + "/Chargement") && curl.inFlight() == 0; }))
            return ::testing::AssertionFailure() << "the settings did not open";
        if (isShown(h, parametres + "/MessageSuccessPanel") &&
            !pressButton(h, parametres + "/MessageSuccessPanel/Fermer"))
            return ::testing::AssertionFailure() << "the settings' message did not close";
        if (!pressButton(h, parametres + "/Deconnexion") || gameOpen())
            return ::testing::AssertionFailure() << "the logout did not close the game";
        if (!pressButton(h, "CanvasLogin/LoginParent/HistoirePanel/RetourConnexion"))
            return ::testing::AssertionFailure() << "no way back to the login form";
        return ::testing::AssertionSuccess();
    }

    // `fait()` holds within the engine's first 5 seconds from now: before
    // the town's refresh or the header's poll falls due, so from the
    // requests a new player's first frames send.
    template <class F>
    ::testing::AssertionResult aussitot(F&& fait) {
        const double debut = h.time();
        if (auto r = attendre(fait); !r) return r;
        if (h.time() - debut >= 5.0)
            return ::testing::AssertionFailure() << "only after " << h.time() - debut << " engine seconds";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(JoueurSuivant, ALaterLoginShowsThatPlayersTownAndDiamondsAndDemoFindsItsOwnAgain) {
    const Vu demo{"3", "4", "1", false, 2, 3, "340"};
    // The new player's town is demo's as the stand-in started; its tutorial
    // runs, and the header shows the diamonds the server answers for it.
    const Vu kandia{"2", "3", "none", true, 1, 2, "350"};

    ASSERT_TRUE(loginAsDemo());
    ASSERT_TRUE(attendre([&] { return gameOpen() && vu() == demo && curl.inFlight() == 0; })) << vu();
    ASSERT_TRUE(degager());

    // Logged out, kandia signs up and founds its empire.
    ASSERT_TRUE(deconnecter());
    const std::string inscription = kRegisterPanel, creation = kCreationPanel;
    ASSERT_TRUE(pressButton(h, std::string(kLoginPanel) + "/Btnregister"));
    ASSERT_TRUE(attendre([&] { return textAt(h, inscription + "/RegisterTitle") == "Inscription"; }));
    ASSERT_TRUE(typeInto(h, inscription + "/RegisterUsernameInput", "kandia"));
    ASSERT_TRUE(typeInto(h, inscription + "/RegisterMailInput", "kandia@exemple.ml"));
    ASSERT_TRUE(typeInto(h, inscription + "/RegisterNewPasswordInput", "s3cret"));
    ASSERT_TRUE(typeInto(h, inscription + "/RegisterConfirmPasswordInput", "s3cret"));
    ASSERT_TRUE(pressButton(h, inscription + "/RegisterRegisterButton"));
    ASSERT_TRUE(attendre([&] { return isShown(h, creation) && textAt(h, kPseudo) == "kandia" && curl.inFlight() == 0; }));
    ASSERT_TRUE(typeInto(h, creation + "/CreerEmpireInput", "Empire de Kandia"));
    ASSERT_TRUE(pressButton(h, creation + "/CreerEmpireButton"));
    ASSERT_TRUE(attendre([&] { return gameOpen(); }));
    ASSERT_TRUE(aussitot([&] { return vu() == kandia && curl.inFlight() == 0; })) << vu();
    EXPECT_EQ(server->responder().document("ville/58/emplacementniveau", "kandia").dump(), "2");
    // Nothing was asked for demo since.
    const size_t avant = server->requests().size();
    // The town's refreshes and the header's polls keep it so.
    h.runFor(12.0);
    ASSERT_TRUE(attendre([&] { return curl.inFlight() == 0; }));
    EXPECT_EQ(vu(), kandia);
    const auto& requetes = server->requests();
    for (size_t i = avant; i < requetes.size(); ++i)
        EXPECT_EQ(requetes[i].target.find("id=demo"), std::string::npos) << requetes[i].target;
    EXPECT_GE(recus("/empire?id=kandia"), 3u);

    // Logged out again, demo logs in: demo's town and diamonds.
    ASSERT_TRUE(deconnecter());
    ASSERT_TRUE(pressButton(h, std::string(kLoginPanel) + "/connexionButton"));
    ASSERT_TRUE(replaceText(h, std::string(kLoginForm) + "/LoginUsernameInput", "demo"));
    ASSERT_TRUE(replaceText(h, std::string(kLoginForm) + "/LoginPasswordInput", "demo"));
    ASSERT_TRUE(pressButton(h, std::string(kLoginForm) + "/LoginLoginButton"));
    ASSERT_TRUE(attendre([&] { return gameOpen() && textAt(h, kPseudo) == "demo"; }));
    ASSERT_TRUE(aussitot([&] { return vu() == demo && curl.inFlight() == 0; })) << vu();
}

}  // namespace
}  // namespace app_test
