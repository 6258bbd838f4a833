// The mailbox in the assembled client, against the stand-in with the demo
// scenario, driven by replayed scripts: the mailbox button, the five tabs,
// a message opened, answered and deleted, a delete the server refuses, a
// message written from the mailbox and one from a player's card.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/screens.hpp"
#include "app/script.hpp"
#include "shell/popup_requete.hpp"
#include "social/messagerie.hpp"
#include "social/new_message.hpp"
#include "social/view_message.hpp"
#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::objectAt;
using testing_support::textAt;

constexpr const char* kMailbox = "Canvas/Ecrans/MessagerieParent";
constexpr const char* kVue = "Canvas/Popups/ViewMessage";

class MailOnDemo : public ClientOnStandin {
  protected:
    bool recu(const std::string& cible) const {
        for (const auto& r : server->requests())
            if (r.target == cible) return true;
        return false;
    }
    std::string liste(std::size_t k) const {
        const social::TypeRapport& t = social::kTypesRapport[k];
        return std::string(kMailbox) + "/" + t.panneau + "/" + t.parent;
    }
    std::string ligne(std::size_t k, int n) const {
        return liste(k) + "/" + social::kTypesRapport[k].modele + "/Table View Content/Cell " + std::to_string(n);
    }
    static std::string cite(const std::string& chemin) { return "\"" + chemin + "\""; }
};

TEST_F(MailOnDemo, TabsAnEntryItsReplyAndDeleteAndMessagesFromTheMailboxAndAProfile) {
    ASSERT_TRUE(loginAsDemo());
    ASSERT_TRUE(attendre([&] { return gameOpen(); }));
    // The first home reply brings the header's prompts: the player answers
    // them first, as they lie over the screens.
    ASSERT_TRUE(attendre([&] { return textAt(h, "Canvas/Header/Stocks/CaurisText") == "1200"; }));
    for (const char* fermer : {"Canvas/Header/MessageZimor/FermerBataille", "Canvas/Header/MessageDeSofas/fermerSofas",
                               "Canvas/Header/MessagePrediction/fermerMessagePrediction"})
        if (isShown(h, fermer)) {
            ASSERT_TRUE(joue(std::string("press ") + fermer + "\nframes 1\n"));
        }

    // The mailbox button: the counters, and the messages tab's rows.
    ASSERT_TRUE(joue("press Canvas/Header/Menu/MessagerieButton\nframes 2\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, std::string(kMailbox) + "/Messagerir/MessagerieMessageHeader") == "Messages" &&
               objectAt(h, ligne(social::kMessages, 2));
    }));
    EXPECT_TRUE(recu("/messagerie?id=demo"));
    EXPECT_TRUE(recu("/messagerie/messages?id=demo"));
    for (std::size_t k = 0; k < 5; ++k) {
        const social::TypeRapport& t = social::kTypesRapport[k];
        EXPECT_EQ(isShown(h, std::string(kMailbox) + "/" + t.bouton + "/" + t.badge), k != social::kCommerce)
            << t.badge;
    }
    const std::string premiere = ligne(social::kMessages, 0) + "/MessagePanel";
    EXPECT_EQ(textAt(h, premiere + "/TitreMessageDataButton/TitreMessage"), " Alliance contre Sosso ?");
    EXPECT_TRUE(isShown(h, premiere + "/TitreMessageDataButton"));
    EXPECT_TRUE(isShown(h, ligne(social::kMessages, 1) + "/MessagePanel/TitreMessageDataButtonLu"));

    // Each report tab downloads its list; the trade reports are empty.
    for (std::size_t k : {social::kCombat, social::kChasse, social::kCommerce, social::kEspionnage}) {
        const social::TypeRapport& t = social::kTypesRapport[k];
        SCOPED_TRACE(t.bouton);
        ASSERT_TRUE(joue(std::string("press ") + kMailbox + "/" + t.bouton + "\nframes 1\n"));
        ASSERT_TRUE(attendre([&] { return objectAt(h, ligne(k, 0)) != nullptr; }));
        EXPECT_TRUE(recu(std::string("/") + t.lien + "?id=demo"));
        EXPECT_TRUE(isShown(h, liste(k)));
    }
    EXPECT_EQ(textAt(h, ligne(social::kCommerce, 0) + "/AucunRapportCommercePanel/AucunRapportCommerceText"),
              " Aucun rapport de commerce");
    EXPECT_FALSE(isShown(h, ligne(social::kCommerce, 0) + "/RapportCommercePanel"));

    // Back to the messages, once the opening's copy has gone, so that one
    // list lies there.
    ASSERT_TRUE(joue(std::string("press ") + kMailbox + "/Messagerir\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return objectAt(h, liste(social::kMessages))->childCount() == 1 && objectAt(h, ligne(social::kMessages, 0)); }, 0.25));

    // The first message: another player's, so it can be answered.
    ASSERT_TRUE(joue("press " + cite(premiere + "/TitreMessageDataButton") + "\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, std::string(kVue) + "/MessageTitreText") == "Alliance contre Sosso ? (Soundjata)"; }));
    EXPECT_TRUE(recu("/messagerie/contenu?id=m1&fil=f1"));
    EXPECT_TRUE(isShown(h, std::string(kVue) + "/RepondrePanel"));
    ASSERT_TRUE(joue(std::string("type ") + kVue + "/RepondrePanel/ReponseInputText Oui, marchons ensemble\n" +
                     "press " + kVue + "/RepondrePanel/RepondreButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, std::string(kVue) + "/MessageSuccessPanel/MessageSuccessText") == "Réponse envoyée."; }));
    EXPECT_TRUE(recu("/messagerie/contenu?id=demo&repondre&destinataire=Soundjata&titre=Alliance%20contre%20Sosso%20%3F"
                     "&contenu=Oui%2C%20marchons%20ensemble&fil=f1"));
    // Deleted: the view goes once the server has accepted.
    ASSERT_TRUE(joue(std::string("press ") + kVue + "/MessageSuccessPanel/Fermer\npress " + kVue +
                     "/SupprimerButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return objectAt(h, kVue) == nullptr; }));
    EXPECT_TRUE(recu("/messagerie/contenu?id=demo&supprimer=f1"));

    // The welcome message cannot be deleted: the view stays with the refusal.
    ASSERT_TRUE(joue("press " + cite(ligne(social::kMessages, 2) + "/MessagePanel/TitreMessageDataButtonLu") +
                     "\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, std::string(kVue) + "/SupprimerButton/Text") == "Supprimer"; }));
    ASSERT_TRUE(joue(std::string("press ") + kVue + "/SupprimerButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return recu("/messagerie/contenu?id=demo&supprimer=f-garde"); }));
    ASSERT_TRUE(attendre([&] { return isShown(h, std::string(kVue) + "/MessageSuccessPanel"); }));
    EXPECT_EQ(textAt(h, std::string(kVue) + "/MessageSuccessPanel/MessageSuccessText"), "Ce message ne peut pas être supprimé.");
    EXPECT_EQ(textAt(h, std::string(kVue) + "/MessageTitreText"), "Bienvenue dans le Mandé (Le griot)");
    ASSERT_TRUE(joue(std::string("press ") + kVue + "/MessageSuccessPanel/Fermer\npress " + kVue +
                     "/ClosViewParent\nframes 1\n"));
    EXPECT_EQ(objectAt(h, kVue), nullptr);

    // A message written from the mailbox, in the compose screen's root.
    const std::string compose = "Canvas/Ecrans/NouveauMessageParent/NewMessage";
    ASSERT_TRUE(joue(std::string("press ") + kMailbox + "/NouveauM\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, compose + "/EnvoyerNouveauMessageButton/Text") == "Envoyer"; }));
    ASSERT_TRUE(joue("type " + compose + "/DestinateurNouveauMessageInput Soumaoro\n" + "type " + compose +
                     "/SujetNouveauMessageInput Trêve\n" + "type " + compose + "/NouveauMessageInput Parlons-en.\n" +
                     "press " + compose + "/EnvoyerNouveauMessageButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, compose + "/MessageSuccessPanel/MessageSuccessText") == "Votre message a été envoyé."; }));
    EXPECT_TRUE(recu("/messagerie?id=demo&ecrire&destinataire=Soumaoro&titre=Tr%C3%AAve&contenu=Parlons-en."));
    ASSERT_TRUE(joue("press " + compose + "/MessageSuccessPanel/Fermer\npress " + compose +
                     "/Fermer\nframes 1\n"));
    EXPECT_EQ(objectAt(h, compose), nullptr);

    // One from a player's card, opened as a list row opens it.
    app::Contexte contexte;
    contexte.pseudo = objectAt(h, kPseudo)->getComponent<engine::Text>();
    contexte.popups = objectAt(h, "Canvas/Popups");
    app::construireModeles(contexte);
    auto* mailbox = objectAt(h, kMailbox)->getComponent<social::Messagerie>();
    ASSERT_NE(shell::ouvrirPopup(*mailbox, contexte.modeles.profil, contexte.popups.get(),
                                 server->baseUrl() + "/membres?id=demo&nom=Soundjata"),
              nullptr);
    ASSERT_TRUE(attendre([&] { return textAt(h, "Canvas/Popups/Profil/ProfilNomJoueurText") == "Soundjata"; }));
    ASSERT_TRUE(joue("press Canvas/Popups/Profil/Actions/ProfilLuiEcrireButton\nframes 1\n"));
    const std::string carte = "Canvas/Popups/NewMessage";
    ASSERT_TRUE(attendre([&] {
        auto* f = objectAt(h, carte + "/DestinateurNouveauMessageInput");
        return f && f->getComponent<engine::InputField>()->text == "Soundjata";
    }));
    EXPECT_TRUE(recu("/messagerie?id=demo&destinataire=Soundjata"));
    ASSERT_TRUE(joue("type " + carte + "/SujetNouveauMessageInput Sosso\n" + "press " + carte +
                     "/EnvoyerNouveauMessageButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, carte + "/MessageSuccessPanel/MessageSuccessText") == "Votre message a été envoyé."; }));
    EXPECT_TRUE(recu("/messagerie?id=demo&ecrire&destinataire=Soundjata&titre=Sosso&contenu="));

    // Home hides the compose screen's root, once the sent message's box,
    // which takes the whole window, is closed.
    ASSERT_TRUE(joue("press " + carte + "/MessageSuccessPanel/Fermer\nframes 1\n"));
    ASSERT_TRUE(joue(std::string("press ") + kHubButtons + "/BtnMenu\nframes 1\n"));
    EXPECT_FALSE(objectAt(h, "Canvas/Ecrans/NouveauMessageParent")->activeSelf());
    EXPECT_FALSE(isShown(h, kMailbox));
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
}

}  // namespace
}  // namespace app_test
