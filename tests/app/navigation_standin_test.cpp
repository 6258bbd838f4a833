// Navigation on the demo, in the assembled client against the stand-in.
//
// Every panel that an opener leaves open goes with a navigation button:
// each opener of the area lists (the hub's screens, the rings' panels, the
// screens' and the rows' popups) is walked, then each navigation button of
// the bar and the hub's column is pressed, and nothing that the opener
// showed is left shown beside what the button shows itself.
//
// A message box is modal for the whole window: a tap on the bar lands on
// the box, Enter presses its OK, and one text never stands in two boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "social/new_message.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "town/settings_detail_batiment.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::objectAt;

constexpr const char* kCompose = "Canvas/Ecrans/NouveauMessageParent";
constexpr const char* kRecherches = "Canvas/Ecrans/SettingsServicesAssemble";
constexpr const char* kParametres = "Canvas/Ecrans/ParametreParent";

// The shown message boxes with their texts, by path.
std::map<std::string, std::string> boites(engine::Object& o) {
    std::map<std::string, std::string> out;
    for (size_t i = 0; i < o.childCount(); ++i) {
        engine::Object* c = o.child(i);
        if (!c->activeInHierarchy()) continue;
        if (c->find("Boite") && c->find("Fermer"))
            for (size_t j = 0; j < c->childCount(); ++j)
                if (auto* t = c->child(j)->getComponent<engine::Text>()) out[c->path()] = t->text;
        out.merge(boites(*c));
    }
    return out;
}

class Navigation : public ClientOnStandin {
  protected:
    // What is shown where openers put what they open: the scene's top level
    // (the rings, the map's popups), the interface canvas, its screens' area
    // and the compose's holder, and the popups' parent; the construction
    // gift and the battles, which the Parts keep, aside.
    std::set<std::string> montres() {
        std::set<std::string> out;
        auto ajouter = [&](const std::string& chemin) {
            engine::Object* o = h.scene().findPath(chemin);
            if (!o) return;
            for (size_t i = 0; i < o->childCount(); ++i) {
                engine::Object* c = o->child(i);
                // The compose's holder is a plain container: its copies count.
                if (c->activeInHierarchy() && !c->destroyPending() && c->path() != kCompose)
                    out.insert(c->path());
            }
        };
        for (engine::Object* r : h.scene().roots())
            if (r->activeInHierarchy() && r->name() != "Combats") out.insert(r->path());
        for (const char* chemin : {kInterface, kScreens, kCompose, "Canvas/Popups"}) ajouter(chemin);
        out.erase("Canvas/FinirConctruction");
        return out;
    }
    // The navigation buttons shown now: the bar's menu and diamonds, the
    // hub's column but the map's close and the advisor's.
    std::vector<std::string> boutonsNavigation() {
        std::vector<std::string> out;
        for (const char* parent : {kHeaderMenu, kHubButtons})
            if (engine::Object* p = h.scene().findPath(parent))
                for (size_t i = 0; i < p->childCount(); ++i) {
                    engine::Object* c = p->child(i);
                    if (!c->activeInHierarchy() || !c->getComponent<engine::Button>()) continue;
                    if (c->name() == "DestroyScriptInstance" || c->name() == "FermerPanelZimor") continue;
                    out.push_back(c->path());
                }
        out.push_back("Canvas/Header/Stocks/DiamantButton");
        return out;
    }
    // A press as the script's, which reaches the rings' buttons too, and
    // every reply it brings in; then, unless `garder`, the OK of each box
    // those replies showed, as the player would press it.
    ::testing::AssertionResult presser(const std::string& chemin, bool garder = false) {
        if (auto r = rejouer("press \"" + chemin + "\"\nframes 2\n"); !r) return r;
        if (!attendre([&] { return curl.inFlight() == 0; }))
            return ::testing::AssertionFailure() << "the replies after " << chemin << " did not come";
        for (int i = 0; i < 8 && !garder; ++i) {
            const auto b = boites(h.scene().root());
            if (b.empty()) break;
            if (auto r = rejouer("press \"" + b.rbegin()->first + "/Fermer\"\nframes 2\n"); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult anneau(int plot) {
        viser(plot);
        return rejouer("tapworld Empire/Ville/Emplacements/" + std::to_string(plot) + "\nframes 2\n");
    }
};

// An opener: what it does from the open town, home pressed before it.
struct OuvreurPanneau {
    const char* nom;
    // Its plot's ring first, when it has one (0: none).
    int plot;
    std::vector<std::string> boutons;
    // Whether it shows something (a resource view or home shows no panel).
    bool ouvre = true;
};

TEST_F(Navigation, EveryPanelAnOpenerLeftIsClosedByEveryNavigationButton) {
    ASSERT_TRUE(enVille());
    const std::string anneau = "SettingsDetailBatimentMin/Canvas2/PanelBouton/";
    const std::string messagerie = "Canvas/Ecrans/MessagerieParent";
    const std::vector<OuvreurPanneau> ouvreurs = {
        {"the laboratory's ring", 112, {}},
        {"its research list", 112, {anneau + "RechercheButton"}},
        {"a discipline's service panel", 112, {anneau + "RechercheButton", std::string(kRecherches) + "/genetique"}},
        {"the market from its ring", 59,
         {anneau + "MarcheButton/BtnMarcheEchanges",
          "Canvas/Popups/SettingsDetailBatiment/RecherchePanel/MarcheBachgrand/BtnMarcheEchanges"}},
        {"the stable's breeding panel", 35, {anneau + "ElevageButton"}},
        {"a free plot's build menu", 25, {}},
        {"a building's detail panel", 35, {anneau + "AmeliorerButton"}},
        {"the mailbox's compose", 0, {std::string(kHeaderMenu) + "/MessagerieButton", messagerie + "/NouveauM"}},
        {"the weekly bonuses", 0,
         {std::string(kHubButtons) + "/BtnAbonnement", "Canvas/Ecrans/AbonnementParent/Abonnement/BonusHebdomadairesButton"}},
    };

    // What each button shows from the town, nothing open.
    const std::vector<std::string> boutons = boutonsNavigation();
    ASSERT_GE(boutons.size(), 25u);
    const std::string accueil = std::string(kHubButtons) + "/BtnMenu";
    std::map<std::string, std::set<std::string>> propre;
    for (const std::string& b : boutons) {
        ASSERT_TRUE(presser(accueil));
        ASSERT_TRUE(presser(b));
        propre[b] = montres();
    }
    ASSERT_TRUE(presser(accueil));
    const std::set<std::string> repos = montres();

    auto essayer = [&](const OuvreurPanneau& o, const std::string& b) {
        SCOPED_TRACE(std::string(o.nom) + " (" + (o.boutons.empty() ? "" : o.boutons.back()) + "), then " + b);
        ASSERT_TRUE(presser(accueil));
        ASSERT_EQ(montres(), repos);
        if (o.plot) {
            ASSERT_TRUE(this->anneau(o.plot));
        }
        for (const std::string& etape : o.boutons) ASSERT_TRUE(presser(etape));
        if (o.ouvre) {
            ASSERT_NE(montres(), repos) << "the opener showed nothing";
        }
        ASSERT_TRUE(presser(b));
        std::vector<std::string> restes;
        const std::set<std::string> apres = montres();
        std::set_difference(apres.begin(), apres.end(), propre[b].begin(), propre[b].end(),
                            std::back_inserter(restes));
        // Back to the town leaves the compose, and only it, over the town.
        if (b == std::string(kHubButtons) + "/BtnMonArmee" &&
            std::string(o.nom) == "the mailbox's compose") {
            EXPECT_EQ(restes, std::vector<std::string>{std::string(kCompose) + "/NewMessage"});
            ASSERT_TRUE(presser(std::string(kCompose) + "/NewMessage/Fermer"));
            return;
        }
        EXPECT_TRUE(restes.empty()) << ::testing::PrintToString(restes);
    };
    // Each opener left by each button; each screen the hub opens left by the
    // three that close the screens and by the next switch in the column.
    for (const OuvreurPanneau& o : ouvreurs)
        for (const std::string& b : boutons) ASSERT_NO_FATAL_FAILURE(essayer(o, b));
    const std::string fermer = std::string(kHubButtons) + "/Btnfermer";
    const std::string ville = std::string(kHubButtons) + "/BtnMonArmee";
    for (size_t i = 0; i < boutons.size(); ++i)
        for (const std::string& b : {accueil, ville, fermer, boutons[(i + 1) % boutons.size()]})
            ASSERT_NO_FATAL_FAILURE(essayer({"a hub button", 0, {boutons[i]}, false}, b));
}

// The mailbox's compose, typed into, then left for the chat and its close,
// and for home: neither brings it back, and the next compose is the only
// copy, empty.
TEST_F(Navigation, TheNextComposeAfterTheChatOrHomeIsTheOnlyOneAndEmpty) {
    ASSERT_TRUE(ouvrirJeuDemo());
    const std::string messagerie = std::string(kHeaderMenu) + "/MessagerieButton";
    const std::string nouveau = "Canvas/Ecrans/MessagerieParent/NouveauM";
    const std::string destinataire = std::string(kCompose) + "/NewMessage/DestinateurNouveauMessageInput";
    auto copies = [&] {
        std::vector<social::NewMessage*> out;
        for (social::NewMessage* m : h.scene().findComponents<social::NewMessage>())
            if (!m->object().destroyPending()) out.push_back(m);
        return out;
    };
    for (const char* quitter : {"Canvas/Header/Menu/TchatButton", "Canvas/Navigation/BtnMenu"}) {
        SCOPED_TRACE(quitter);
        ASSERT_TRUE(presser(messagerie));
        ASSERT_TRUE(presser(nouveau));
        ASSERT_TRUE(testing_support::typeInto(h, destinataire, "Soumaoro"));
        ASSERT_TRUE(presser(quitter));
        EXPECT_TRUE(copies().empty()) << "the compose waits to come back";
        if (std::string(quitter) == "Canvas/Header/Menu/TchatButton") {
            ASSERT_TRUE(presser("Canvas/Ecrans/TchatParent/DestroyScriptInstance"));
            EXPECT_FALSE(isShown(h, std::string(kCompose) + "/NewMessage"));
        }
        ASSERT_TRUE(presser(messagerie));
        ASSERT_TRUE(presser(nouveau));
        const auto apres = copies();
        ASSERT_EQ(apres.size(), 1u);
        EXPECT_TRUE(apres[0]->object().activeInHierarchy());
        EXPECT_EQ(apres[0]->DestinateurNouveauMessageInput->text, "");
        ASSERT_TRUE(presser(std::string(kCompose) + "/NewMessage/Fermer"));
    }
}

// The mailbox's compose, typed into, then back to the town: the compose
// stays over the town, the mailbox gone, with what was typed, and its send
// carries it; home then takes it away.
TEST_F(Navigation, BackToTheTownLeavesTheComposeWithItsTypingAndItsSend) {
    ASSERT_TRUE(ouvrirJeuDemo());
    const std::string compose = std::string(kCompose) + "/NewMessage";
    ASSERT_TRUE(presser(std::string(kHeaderMenu) + "/MessagerieButton"));
    ASSERT_TRUE(presser("Canvas/Ecrans/MessagerieParent/NouveauM"));
    ASSERT_TRUE(
        testing_support::typeInto(h, compose + "/DestinateurNouveauMessageInput", "Soumaoro"));
    ASSERT_TRUE(testing_support::typeInto(h, compose + "/SujetNouveauMessageInput", "Trêve"));
    ASSERT_TRUE(presser(std::string(kHubButtons) + "/BtnMonArmee"));
    EXPECT_FALSE(isShown(h, "Canvas/Ecrans/MessagerieParent"));
    ASSERT_TRUE(isShown(h, compose));
    EXPECT_TRUE(isShown(h, "Empire"));
    EXPECT_EQ(h.scene().findComponents<social::NewMessage>().size(), 1u);
    EXPECT_EQ(objectAt(h, compose + "/SujetNouveauMessageInput")
                  ->getComponent<engine::InputField>()
                  ->text,
              "Trêve");

    ASSERT_TRUE(testing_support::typeInto(h, compose + "/NouveauMessageInput", "Parlons-en."));
    ASSERT_TRUE(presser(compose + "/EnvoyerNouveauMessageButton", true));
    EXPECT_EQ(recus("/messagerie?id=demo&ecrire&destinataire=Soumaoro&titre=Tr%C3%AAve&contenu="
                    "Parlons-en."),
              1u);
    EXPECT_EQ(testing_support::textAt(h, compose + "/MessageSuccessPanel/MessageSuccessText"),
              "Votre message a été envoyé.");
    ASSERT_TRUE(presser(compose + "/MessageSuccessPanel/Fermer"));

    ASSERT_TRUE(presser(std::string(kHubButtons) + "/BtnMenu"));
    EXPECT_TRUE(h.scene().findComponents<social::NewMessage>().empty());
    EXPECT_FALSE(isShown(h, kCompose));
}

// The warehouse's upgrade, from its detail panel: the box that answers it
// lies over the panel's close button, which a tap no longer reaches, so
// that the panel and its box do not close unread; Escape closes the box
// alone, then the panel. On the running actions, Escape closes the open
// list, and leaves the screen, which only the hub's buttons close.
TEST_F(Navigation, TheUpgradesBoxTakesThePressOnItsPanelsCloseButtonAndEscapeClosesItFirst) {
    ASSERT_TRUE(enVille());
    const std::string detail = "Canvas/Popups/SettingsDetailBatiment";
    ASSERT_TRUE(anneau(58));
    ASSERT_TRUE(presser("SettingsDetailBatimentMin/Canvas2/PanelBouton/AmeliorerButton"));
    ASSERT_EQ(testing_support::textAt(h, detail + "/BatimentBachgrand/BatimentButton/Text"),
              "Améliorer au niveau 3");
    ASSERT_TRUE(presser(detail + "/BatimentBachgrand/BatimentButton", true));
    EXPECT_EQ(recus("/batiments/detailbatiments?id=demo&action=construction&emplacement=58"), 1u);
    const std::string boite = detail + "/MessageSuccessPanel";
    ASSERT_TRUE(isShown(h, boite));
    EXPECT_EQ(testing_support::textAt(h, boite + "/MessageSuccessTexts"), "Construction lancée.");

    const std::string x = detail + "/DestroyScriptInstance";
    EXPECT_FALSE(h.events().aimAt(h.scene(), *objectAt(h, x)).point);
    engine::RectTransform* rt = engine::rectOf(*objectAt(h, x));
    const glm::vec2 centre = rt->rootCanvas()->canvasToScreen(rt->rect().center());
    engine::Object* sous = h.events().hitObject(h.scene(), centre);
    EXPECT_TRUE(sous && (sous == objectAt(h, boite) || sous->isChildOf(*objectAt(h, boite))))
        << (sous ? sous->path() : "nothing");
    ASSERT_TRUE(joue("tap " + std::to_string(static_cast<int>(centre.x)) + " " +
                     std::to_string(static_cast<int>(centre.y)) + "\nframes 2\n"));
    EXPECT_TRUE(isShown(h, boite)) << "the tap on the panel's X took the box away";
    EXPECT_TRUE(isShown(h, detail));

    ASSERT_TRUE(joue("key escape\nframes 1\n"));
    EXPECT_FALSE(isShown(h, boite));
    EXPECT_TRUE(isShown(h, detail));
    EXPECT_TRUE(h.events().aimAt(h.scene(), *objectAt(h, x)).point);
    ASSERT_TRUE(joue("key escape\nframes 1\n"));
    EXPECT_EQ(h.scene().findComponent<town::SettingsDetailBatiment>(), nullptr);

    const std::string actions = "Canvas/Ecrans/ActionEnCoursParent";
    ASSERT_TRUE(presser(std::string(kHubButtons) + "/BtnActionEnCours"));
    ASSERT_TRUE(presser(actions + "/BoutonsEnCours/BtnLivraisonEnCours"));
    ASSERT_TRUE(isShown(h, actions + "/LesActionsEnCoursPanel"));
    ASSERT_TRUE(joue("key escape\nframes 1\n"));
    EXPECT_FALSE(isShown(h, actions + "/LesActionsEnCoursPanel"));
    ASSERT_TRUE(joue("key escape\nframes 1\n"));
    EXPECT_TRUE(isShown(h, actions));
}

// The settings' opening warning, then the breeding panel's message over the
// stable's ring: each box dims and takes the whole window, the bar, the
// hub's column and the ring included, stands alone with its text, and goes
// with Enter.
TEST_F(Navigation, AMessageBoxTakesTheWholeWindowAndEnterClosesIt) {
    ASSERT_TRUE(enVille());
    const std::string boite = std::string(kParametres) + "/MessageSuccessPanel";
    const std::string tchat = std::string(kHeaderMenu) + "/TchatButton";
    glm::vec2 bouton;
    ASSERT_TRUE(testing_support::screenCentre(h, tchat, bouton));
    ASSERT_TRUE(presser(std::string(kHeaderMenu) + "/ParametreButton", true));
    // The settings poll again 10 s later, and show the same warning again.
    ASSERT_TRUE(attendre([&] { return recus("/globals/delocalisation?id=demo") >= 2; }, 0.05));
    ASSERT_TRUE(attendre([&] { return curl.inFlight() == 0; }));
    h.frame();
    const std::string avertissement = "Une délocalisation de votre empire est possible une fois par mois.";
    EXPECT_EQ(boites(h.scene().root()), (std::map<std::string, std::string>{{boite, avertissement}}));

    // The veil covers the window: the bar's buttons, the hub's column and the
    // corners all land on the box.
    engine::Object* voile = objectAt(h, boite);
    ASSERT_NE(voile, nullptr);
    const glm::vec2 ecran = h.scene().input().screenSize;
    for (glm::vec2 p : {bouton, glm::vec2{2, 2}, ecran - glm::vec2{2, 2}, glm::vec2{ecran.x - 60, ecran.y / 2}}) {
        engine::Object* sous = h.events().hitObject(h.scene(), p);
        EXPECT_TRUE(sous == voile || (sous && sous->isChildOf(*voile)))
            << p.x << "," << p.y << ": " << (sous ? sous->path() : "nothing");
    }
    EXPECT_FALSE(h.events().aimAt(h.scene(), *objectAt(h, tchat)).point);
    ASSERT_TRUE(joue("tap " + std::to_string(static_cast<int>(bouton.x)) + " " +
                     std::to_string(static_cast<int>(bouton.y)) + "\n"));
    EXPECT_TRUE(isShown(h, boite)) << "the tap on the bar took the box away";
    EXPECT_TRUE(isShown(h, kParametres));
    EXPECT_FALSE(isShown(h, "Canvas/Ecrans/TchatParent"));

    // Enter presses the OK, wherever the selection is; the bar answers again.
    ASSERT_TRUE(joue("key enter\n"));
    EXPECT_FALSE(isShown(h, boite));
    EXPECT_TRUE(isShown(h, kParametres));
    ASSERT_TRUE(presser(tchat));
    EXPECT_TRUE(isShown(h, "Canvas/Ecrans/TchatParent"));

    // The stable's ring and its goats: the slaughter's message, in the
    // popup, veils the whole canvas, which the interface draws over the ring.
    ASSERT_TRUE(presser(std::string(kHubButtons) + "/BtnMenu"));
    ASSERT_TRUE(anneau(35));
    ASSERT_TRUE(presser("SettingsDetailBatimentMin/Canvas2/PanelBouton/ElevageButton"));
    ASSERT_TRUE(presser("Canvas/Popups/Elevage/BtEgorger", true));
    const std::string egorgee = "Canvas/Popups/Elevage/MessageSuccessPanel";
    ASSERT_TRUE(isShown(h, egorgee));
    EXPECT_EQ(boites(h.scene().root()), (std::map<std::string, std::string>{{egorgee, "Une chèvre égorgée."}}));
    const engine::Rect r = engine::rectOf(*objectAt(h, egorgee))->rect();
    const glm::vec2 toile = engine::rectOf(*objectAt(h, egorgee))->rootCanvas()->canvasSize();
    EXPECT_EQ(r, (engine::Rect{0, 0, toile.x, toile.y}));
    ASSERT_TRUE(joue("key enter\n"));
    EXPECT_FALSE(isShown(h, egorgee));
    EXPECT_TRUE(isShown(h, "Canvas/Popups/Elevage"));
}

}  // namespace
}  // namespace app_test
