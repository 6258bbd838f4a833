// The account settings through their registry row on the scripted transport:
// the opening and the poll, the three saves' addresses, what a reply writes
// (and what it leaves to the player), the passwords kept out of the log and
// off the inputs, and logout's panels, file and tutorial reset.
#include "guidance/parametrage.hpp"

#include <gtest/gtest.h>

#include "common/fichier_login.hpp"
#include "guidance/tutoriel.hpp"
#include "tests/guidance/guidance_fixture.hpp"

namespace guidance_test {
namespace {

using testing_support::pressButton;
using testing_support::replaceText;

// Runs the account settings component against a transport that holds requests until a test answers
// them. A test shows the screen and runs a frame so that the requests go out, hands over a reply
// named by its address without the query, then runs another frame before reading the widgets, the
// recorded addresses or the log. `Parametres` builds the component and its `ouvrir` does these
// steps for the two opening requests; `Deconnexion` adds the surrounding panels and a tutorial for
// logout. Saves and polls share one path, so a test must track which is waiting.
constexpr const char* kEcran = "Canvas/ParametreParent";
// The pseudo "zoé b" in percent-encoded UTF-8: é is the two bytes C3 A9, and the space becomes %20
// rather than a plus sign. The addresses of the saves are this one with more parameters appended.
const std::string kProfil = url("/profil?id=zo%C3%A9%20b");
const std::string kDelocalisation = url("/globals/delocalisation?id=zo%C3%A9%20b");

// A "/profil" reply: the demo's captions, the stored values, the messages.
std::string reponse(const std::string& valeurs =
                        R"("Mail":"moi@niani.ml","Age":"30","Lieu":"Niani","Description":"Roi")",
                    const std::string& message = "{}", const std::string& homme = "Homme") {
    // `valeurs` is spliced after a comma as the last members of "parametre", so it must be
    // non-empty, with no comma at its end, or the JSON breaks. `message` is a whole JSON object,
    // and `homme` is a plain caption that feeds the first named option of the sex list.
    return R"({"parametre":{"homme":")" + homme +
           R"(","femme":"Femme","Fuseau":"UTC","Langue":"Français","non":"Non","oui":"Oui",)"
           R"("touteModificationNecessiteLeMotDePasse":"Mot de passe requis","adresseMail":"E-mail",)"
           R"("enregister3":"Enregistrer","fuseauHoraire":"Fuseau","langue":"Langue","lieuDeResidence":"Lieu",)"
           R"("age":"Âge","enregistrer5":"Enregistrer 5","motDePasseActuel":"Actuel","nouveauMotDePasse":"Nouveau",)"
           R"("confirmerNouveauMotDePasse":"Confirmer","enregistrermotDePasse":"Changer",)" +
           valeurs + R"(},"message":)" + message + "}";
}

std::vector<std::string> options(const engine::Ref<engine::Dropdown>& d) {
    std::vector<std::string> out;
    for (const auto& o : d->options) out.push_back(o.text);
    return out;
}

struct Parametres : GuidanceFixture {
    guidance::Parametrage& p = construire<guidance::Parametrage>("Parametrage");

    size_t profils() const { return h.transport.countTo(url("/profil")); }
    size_t delocalisations() const { return h.transport.countTo(url("/globals/delocalisation")); }
    // Shown, with the opening's two replies applied.
    void ouvrir(const std::string& profil = reponse()) {
        // The frame after activation sends the two requests; without it there would be nothing to
        // answer. An ASSERT leaves only this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        p.object().setActive(true);
        h.frame();
        ASSERT_TRUE(h.transport.reply(url("/profil"), profil));
        ASSERT_TRUE(h.transport.reply(url("/globals/delocalisation"), "{}"));
        h.frame();
    }
    std::string chemin(const char* onglet, const char* nom) const {
        return std::string(kEcran) + "/" + onglet + "/" + nom;
    }
};

TEST_F(Parametres, OpensWithBothRequestsUnderTheOverlayThenPollsStrictlyEvery10sWhileShown) {
    constexpr double dt = 0.25;  // exact on the clock, so that 10 s is met exactly
    p.object().setActive(true);
    h.frame(dt);
    ASSERT_EQ(h.transport.urls(), (std::vector<std::string>{kProfil, kDelocalisation}));
    for (const auto& r : h.transport.requests()) {
        EXPECT_EQ(r.method, engine::HttpMethod::Post);
        EXPECT_EQ(r.body, "");
    }
    EXPECT_TRUE(shown(p.Chargement));
    EXPECT_DOUBLE_EQ(p.temps, 0.0);

    // The opening leaves `temps` at 0: the first frame past 10 s asks again.
    while (h.time() < 10.0) h.frame(dt);
    // At 10.0 the elapsed time is 10.0 - 0 = 10, which is not more than 10, so nothing goes out;
    // the next frame reaches 10.25 and does.
    EXPECT_EQ(profils(), 1u);
    h.frame(dt);
    EXPECT_EQ(profils(), 2u);
    EXPECT_EQ(delocalisations(), 2u);
    // The poll stores the time of the frame that sent it, 10.25, not the 10 s mark, so the
    // following one is measured from there: 20.25 is exactly 10 s later and waits, 20.5 is 10.25 s
    // later and asks.
    EXPECT_DOUBLE_EQ(p.temps, 10.25);
    EXPECT_FALSE(p.test);

    // Exactly 10 s later is not yet due.
    while (h.time() < 20.25) h.frame(dt);
    EXPECT_EQ(profils(), 2u);
    h.frame(dt);
    EXPECT_EQ(profils(), 3u);

    // Hidden, it asks nothing; shown again long after, it asks at once, and
    // its opening is not repeated.
    p.DestroyScriptInstance();
    // The stored time stays that of the poll at 20.5, so the first frame shown again finds more
    // than 30 s elapsed. It sends one request to each address, with no catching up for the
    // intervals missed while hidden.
    h.runFor(30, dt);
    EXPECT_EQ(profils(), 3u);
    p.object().setActive(true);
    h.frame(dt);
    EXPECT_EQ(profils(), 4u);
    EXPECT_EQ(delocalisations(), 4u);
    h.frame(dt);
    EXPECT_EQ(profils(), 4u);
}

TEST_F(Parametres, AReplyFillsCaptionsListsAndInputsAndShowsItsMessagesTheLastOneStaying) {
    ASSERT_NO_FATAL_FAILURE(ouvrir(reponse(
        R"("Mail":"moi@niani.ml","Age":"30","Lieu":"Niani","Description":"Roi")",
        R"({"messageWarning":"","messageSuccess":"Enregistré","messageDanger":"Refusé"})")));
    // Sex, time zone and language start with a blank option, so index 1 is the first real choice.
    // The two yes/no lists have no blank: 0 is "Non" and 1 is "Oui", the values a save sends for
    // `delete` and `vacances`.
    EXPECT_EQ(options(p.ParametreDescriptionSexeDropdown),
              (std::vector<std::string>{"", "Homme", "Femme"}));
    EXPECT_EQ(options(p.ParametreDescriptionFuseauHoraireDropdown),
              (std::vector<std::string>{"", "UTC"}));
    EXPECT_EQ(options(p.ParametreDescriptionLangueDropdown),
              (std::vector<std::string>{"", "Français"}));
    EXPECT_EQ(options(p.VacancesParametreSupprimerMonCompteDropdown),
              (std::vector<std::string>{"Non", "Oui"}));
    EXPECT_EQ(options(p.VacancesParametreVacancesDropdown),
              (std::vector<std::string>{"Non", "Oui"}));
    const std::pair<engine::Ref<engine::Text>, const char*> legendes[] = {
        {p.ParametreCompteMotDePasseText, "Mot de passe requis"},
        {p.ParametreCompteAdresseMailText, "E-mail"},
        {p.ParametreCompteEnregistrerButtonText, "Enregistrer"},
        {p.ParametreDescriptionFuseauHoraireText, "Fuseau"},
        {p.ParametreDescriptionLangueText, "Langue"},
        {p.ParametreDescriptionLieuResidenceText, "Lieu"},
        {p.ParametreDescriptionAgeText, "Âge"},
        {p.ParametreDescriptionButtonEnregistrerText, "Enregistrer 5"},
        {p.ParametreAccesMotdepasseactuelText, "Actuel"},
        {p.ParametreAccesNouveaumotdepasseText, "Nouveau"},
        {p.ParametreAccesConfirmationdunouveaumotdepasseText, "Confirmer"},
        {p.ParametreAccesEnregistrerMotdepasseButtonText, "Changer"},
    };
    for (const auto& [texte, attendu] : legendes) EXPECT_EQ(texte->text, attendu);
    EXPECT_EQ(p.ParametreCompteAdresseMailInput->text, "moi@niani.ml");
    EXPECT_EQ(p.ParametreDescriptionAgeInput->text, "30");
    EXPECT_EQ(p.ParametreDescriptionLieuResidenceInput->text, "Niani");
    EXPECT_EQ(p.ParametreDescriptionDescriptionInput->text, "Roi");
    EXPECT_TRUE(shown(p.MessageSuccessPanel));
    EXPECT_EQ(p.MessageSuccessTexts->text, "Refusé");
    EXPECT_FALSE(shown(p.Chargement));

    // A relocation notice shows in the same panel; a reply without keys
    // empties the captions, not the player's lists' choices beyond the reset.
    h.runFor(10.1);
    ASSERT_TRUE(h.transport.reply(url("/globals/delocalisation"),
                                  R"({"message":{"messageWarning":"Délocalisation possible"}})"));
    h.frame();
    EXPECT_EQ(p.MessageSuccessTexts->text, "Délocalisation possible");
    ASSERT_TRUE(h.transport.reply(url("/profil"), "{}"));
    h.frame();
    EXPECT_EQ(p.ParametreCompteAdresseMailText->text, "");
    EXPECT_EQ(options(p.VacancesParametreVacancesDropdown), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(p.MessageSuccessTexts->text, "Délocalisation possible");
}

TEST_F(Parametres, EachSaveSendsItsKeysInOrderWithEncodedValuesAndKeepsThePasswordsOutOfTheLog) {
    ASSERT_NO_FATAL_FAILURE(ouvrir());
    h.log.clear();
    h.transport.clearRecords();

    ASSERT_TRUE(replaceText(h, chemin("ParametreCompteParent", "ParametreCompteMotDePasseInput"),
                            "p&ss é"));
    ASSERT_TRUE(replaceText(h, chemin("ParametreCompteParent", "ParametreCompteAdresseMailInput"),
                            "a+b@x.fr"));
    p.VacancesParametreSupprimerMonCompteDropdown->setValue(1);
    p.VacancesParametreVacancesDropdown->setValue(1);
    ASSERT_TRUE(pressButton(h, chemin("ParametreCompteParent", "BtnEnregistrerCompte")));
    // The typed texts hold characters that would change the query if sent raw: & would start a new
    // parameter, and + can be read as a space. They are expected as %26 and %2B, with the space as
    // %20.
    EXPECT_EQ(h.transport.last()->url,
              kProfil + "&compte&password=p%26ss%20%C3%A9&email=a%2Bb%40x.fr&delete=1&vacances=1");
    EXPECT_TRUE(shown(p.Chargement));

    // The overlay covers the screen while the save is out: the tabs are
    // switched by their methods.
    p.BtnParametreDescription();
    // A save sends the index of the chosen option, not its text: 2 in {"", "Homme", "Femme"} gives
    // `sexe=2`, and 1 in {"", "UTC"} gives `timezone=1`.
    p.ParametreDescriptionSexeDropdown->setValue(2);
    ASSERT_TRUE(
        replaceText(h, chemin("ParametreDescriptionParent", "ParametreDescriptionAgeInput"), "30"));
    ASSERT_TRUE(replaceText(
        h, chemin("ParametreDescriptionParent", "ParametreDescriptionLieuResidenceInput"),
        "Ségou"));
    p.ParametreDescriptionFuseauHoraireDropdown->setValue(1);
    p.ParametreDescriptionLangueDropdown->setValue(1);
    ASSERT_TRUE(
        replaceText(h, chemin("ParametreDescriptionParent", "ParametreDescriptionDescriptionInput"),
                    "Fer & or é"));
    p.BtnEnregistrerDescription("description");
    EXPECT_EQ(h.transport.last()->url,
              kProfil +
                  "&description&sexe=2&age=30&lieu=S%C3%A9gou&timezone=1&language=1"
                  "&description=Fer%20%26%20or%20%C3%A9");

    p.BtnParametreAces();
    const char* acces[] = {"ParametreAccesMotdepasseactuelInput",
                           "ParametreAccesNouveaumotdepasseInput",
                           "ParametreAccesConfirmationdunouveaumotdepasseInput"};
    const char* tapes[] = {"vieux#1", "neuf 2", "neuf 2"};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(replaceText(h, chemin("ParametreAcesParent", acces[i]), tapes[i]));
    p.BtnAccees("acces");
    EXPECT_EQ(h.transport.last()->url,
              kProfil + "&clefs&ancien=vieux%231&nouveau=neuf%202&confirm=neuf%202");
    EXPECT_EQ(h.transport.requests().size(), 3u);

    // A transport that names the address in its error: the line keeps the
    // error, never the address or a password.
    for (const auto* r : h.transport.held())
        ASSERT_TRUE(h.transport.fail(r->url, "échec vers " + r->url + " (refusé)"));
    h.frame();
    // Two spaces remain after "vers" because the address between them is cut out and the rest of
    // the error is kept as it was.
    EXPECT_EQ(h.log.count("Error downloading: échec vers  (refusé)"), 3u);
    // Looks for the typed and the encoded forms, since either would give a password away, and for
    // the path, which would show that part of an address got through.
    for (const std::string& ligne : h.log.texts())
        for (const char* secret : {"p%26ss", "p&ss", "vieux", "neuf", "/profil"})
            EXPECT_EQ(ligne.find(secret), std::string::npos) << ligne;
    EXPECT_TRUE(shown(p.Chargement));  // until a later reply
    EXPECT_EQ(h.log.lines().size(), 3u);
}

TEST_F(Parametres, PasswordInputsAreMaskedAndNoReplyWritesThem) {
    ASSERT_NO_FATAL_FAILURE(ouvrir());
    const engine::Ref<engine::InputField> secrets[] = {
        p.ParametreCompteMotDePasseInput, p.ParametreAccesMotdepasseactuelInput,
        p.ParametreAccesNouveaumotdepasseInput,
        p.ParametreAccesConfirmationdunouveaumotdepasseInput};
    for (const auto& champ : secrets) {
        EXPECT_TRUE(champ->password);
        EXPECT_EQ(champ->text, "");
        champ->setText("tapé");
    }
    for (const auto& champ :
         {p.ParametreCompteAdresseMailInput, p.ParametreDescriptionAgeInput,
          p.ParametreDescriptionLieuResidenceInput, p.ParametreDescriptionDescriptionInput})
        EXPECT_FALSE(champ->password);
    h.runFor(10.1);
    // The reply carries "password" and "ancien", the same names the saves use in their queries, to
    // show that even matching keys are not written to the password inputs.
    ASSERT_TRUE(
        h.transport.reply(url("/profil"), reponse(R"("Mail":"m","password":"x","ancien":"y")")));
    h.frame();
    for (const auto& champ : secrets) EXPECT_EQ(champ->text, "tapé");
}

TEST_F(Parametres, TheReplyKeepsWhatThePlayerTypedOrChoseAndResetsTheAnsweredDeletion) {
    ASSERT_NO_FATAL_FAILURE(ouvrir());
    // Lets more than the 10 s interval pass so that a poll is waiting, answers it and applies the
    // reply. A poll and an earlier unanswered save would both match "/profil", so a save has to be
    // answered before this is called.
    auto poll = [&](const std::string& texte) {
        h.runFor(10.1);
        ASSERT_TRUE(h.transport.reply(url("/profil"), texte));
        h.frame();
    };

    // The second sex option survives a poll that offers the same options, and
    // a save then sends it; it goes back to the first when they change.
    p.ParametreDescriptionSexeDropdown->setValue(1);
    ASSERT_NO_FATAL_FAILURE(poll(reponse()));
    // The options are the same texts as before, so index 1 still means "Homme" and is kept. With
    // "Masculin" in its place below, the old index would select something the player did not
    // choose, and the list returns to the blank.
    EXPECT_EQ(p.ParametreDescriptionSexeDropdown->value(), 1);
    p.BtnEnregistrerDescription("description");
    EXPECT_NE(h.transport.last()->url.find("&sexe=1&"), std::string::npos);
    ASSERT_TRUE(h.transport.reply(url("/profil"), reponse()));
    h.frame();
    ASSERT_NO_FATAL_FAILURE(
        poll(reponse(R"("Mail":"moi@niani.ml","Age":"30","Lieu":"Niani","Description":"Roi")", "{}",
                     "Masculin")));
    EXPECT_EQ(p.ParametreDescriptionSexeDropdown->value(), 0);

    // An e-mail typed, and a poll 12 s later: the typing stays; the inputs
    // left alone take the server's values.
    ASSERT_TRUE(replaceText(h, chemin("ParametreCompteParent", "ParametreCompteAdresseMailInput"),
                            "neuf@x.fr"));
    h.runFor(12);
    ASSERT_TRUE(h.transport.reply(
        url("/profil"),
        reponse(R"("Mail":"autre@x.fr","Age":"31","Lieu":"Ségou","Description":"Reine")")));
    h.frame();
    EXPECT_EQ(p.ParametreCompteAdresseMailInput->text, "neuf@x.fr");
    EXPECT_EQ(p.ParametreDescriptionAgeInput->text, "31");
    EXPECT_EQ(p.ParametreDescriptionLieuResidenceInput->text, "Ségou");
    EXPECT_EQ(p.ParametreDescriptionDescriptionInput->text, "Reine");

    // The deletion choice goes back on "non" at its save's reply, and only
    // then; the holiday choice stays.
    p.VacancesParametreSupprimerMonCompteDropdown->setValue(1);
    p.VacancesParametreVacancesDropdown->setValue(1);
    ASSERT_NO_FATAL_FAILURE(poll(reponse()));
    // A poll's reply does not touch the choice, and the save's reply below has the same content:
    // what resets it is which request was answered, not what the reply says.
    EXPECT_EQ(p.VacancesParametreSupprimerMonCompteDropdown->value(), 1);
    p.BtnEnregistrerCompte("compte");
    EXPECT_NE(h.transport.last()->url.find("&delete=1&vacances=1"), std::string::npos);
    ASSERT_TRUE(h.transport.reply(url("/profil"), reponse()));
    h.frame();
    EXPECT_EQ(p.VacancesParametreSupprimerMonCompteDropdown->value(), 0);
    EXPECT_EQ(p.VacancesParametreVacancesDropdown->value(), 1);
    // With the list back on 0, a second save sends `delete=0`; without the reset it would ask for
    // the deletion again.
    p.BtnEnregistrerCompte("compte");
    EXPECT_NE(h.transport.last()->url.find("&delete=0&vacances=1"), std::string::npos);
}

TEST_F(Parametres, TabButtonsShowOneTabEach) {
    ASSERT_NO_FATAL_FAILURE(ouvrir());
    EXPECT_TRUE(shown(p.ParametreCompteParent));
    // The number is the tab expected to show: 0 account, 1 description, 2 access. The account tab
    // is showing at the start and comes last, so that each press has to change the tab.
    const std::pair<const char*, int> cas[] = {
        {"BtnParametreDescription", 1}, {"BtnParametreAces", 2}, {"BtnParametreCompte", 0}};
    for (auto [bouton, rang] : cas) {
        SCOPED_TRACE(bouton);
        ASSERT_TRUE(pressButton(h, std::string(kEcran) + "/" + bouton));
        EXPECT_EQ(shown(p.ParametreCompteParent), rang == 0);
        EXPECT_EQ(shown(p.ParametreDescriptionParent), rang == 1);
        EXPECT_EQ(shown(p.ParametreAcesParent), rang == 2);
    }
}

// Logout, with the shell's panels as plain objects and a tutorial.
struct Deconnexion : Parametres, ::testing::WithParamInterface<bool> {
    engine::Ref<engine::Object> objet(const char* nom, bool actif) {
        engine::Object& o = h.scene().create(nom, canvas.get());
        o.setActive(actif);
        return o;
    }
    guidance::Tutoriel& tuto = construire<guidance::Tutoriel>("Tutoriel");
    Deconnexion() {
        // Runs after `p` and `tuto` are built, since members are initialized before the
        // constructor's body. Each panel starts in the state opposite to the one logout leaves it
        // in, so a panel that logout forgot fails its check.
        p.canvasParent = objet("Interface", true);
        p.EmpireParent = objet("Empire", true);
        p.ConquerantCarte = objet("ConquerantCarte", true);
        p.HistoirePanel = objet("HistoirePanel", false);
        p.loginParent = objet("LoginParent", false);
        p.loginss = objet("Loginss", true);
        p.Monprofil = objet("MonProfilParent", true);
        p.tutoriel = tuto;
    }
};

TEST_P(Deconnexion, ForgetsTheStoredLoginSwitchesThePanelsAndResetsTheTutorialWithoutARequest) {
    const bool fichierPresent = GetParam();
    common::FichierLogin fichier(p);
    if (fichierPresent) {
        ASSERT_TRUE(fichier.ecrireSiAbsent("zoé b"));
    }
    ASSERT_NO_FATAL_FAILURE(ouvrir(reponse(R"("Mail":"m")", R"({"messageSuccess":"ok"})")));
    ASSERT_TRUE(shown(p.MessageSuccessPanel));
    p.BtnParametreAces();
    tuto.i5 = 3;
    tuto.c2 = 1;
    h.transport.clearRecords();

    // The message box takes the pointer until its OK.
    EXPECT_FALSE(pressButton(h, std::string(kEcran) + "/Deconnexion"));
    ASSERT_TRUE(pressButton(h, std::string(kEcran) + "/MessageSuccessPanel/Fermer"));
    ASSERT_TRUE(pressButton(h, std::string(kEcran) + "/Deconnexion"));
    EXPECT_EQ(p.dossier, fichier.chemin().string());
    EXPECT_FALSE(fichier.existe());
    // Own flags are read, not visibility: the tabs lie under the settings screen, and once that is
    // hidden they would count as not shown even if logout had left them active.
    for (const auto* o : {&p.canvasParent, &p.EmpireParent, &p.ConquerantCarte, &p.parametreParent,
                          &p.MessageSuccessPanel, &p.ParametreCompteParent, &p.ParametreAcesParent,
                          &p.ParametreDescriptionParent, &p.loginss, &p.Monprofil})
        EXPECT_FALSE((*o)->activeSelf()) << (*o)->name();
    EXPECT_TRUE(p.HistoirePanel->activeSelf());
    EXPECT_TRUE(p.loginParent->activeSelf());
    EXPECT_EQ(tuto.i5, 0);
    EXPECT_EQ(tuto.c2, 0);
    EXPECT_EQ(contexte.pseudo->text, "zoé b");
    // Longer than the 10 s interval, so a screen that still polled would have sent something.
    h.runFor(15);
    EXPECT_TRUE(h.transport.requests().empty());
    EXPECT_TRUE(h.log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(LoginFile, Deconnexion, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "present" : "absent"; });

}  // namespace
}  // namespace guidance_test
