// The unit detail opened from the army screen: the texts of a reply, the
// pictures by key and the weapon button, the recruitment countdown and its
// one end request, the recruitment addresses and their overlay, the header's
// food text, the sub-panels it opens, its silent failures and the gift.
#include <gtest/gtest.h>

#include <string>

#include "shell/informations.hpp"
#include "tests/warfare/armee_fixture.hpp"
#include "town/settings_services.hpp"

namespace {

using namespace warfare_test;

// The figures are quoted texts, while `temps_ponte`, `tempsEncours` and `nombre` are JSON numbers;
// the panel reads the two sorts differently. `soldate` finds two of these fragments by their exact
// spelling, so a change to either default must be made there too.
const std::string kSoldate =
    R"("nom":"Soldate","description":"La guerrière de base.","cout":"Coût","nourriture":"40",)"
    R"("ConsommationC":"Consommation","consommation":"2","diamant":"20","capacite":"200",)"
    R"("nombretotal":"57","NbLoge":"20","NbAssemblee":"25","NbTerritoire":"12","temps_ponte":90,)"
    R"("tempsEncours":0,"AttaqueC":"Attaque","attaque":"12","DefenseC":"Défense","defense":"8",)"
    R"("button":"Recruter 10","nombre":10)";

// The soldiers' figures with a recruitment running (or not) for `ponte` s.
std::string soldate(int enCours, int ponte = 90, const std::string& suite = "") {
    // Works on a copy, so the shared figures stay as they are for the other tests.
    std::string f = kSoldate;
    // 16 is the length of the whole fragment "temps_ponte":90 with its quotes, and by chance also
    // that of "tempsEncours":0 below. A default with more or fewer digits would need another
    // length. `soldate(1, 30)` thus gives "temps_ponte":30 and "tempsEncours":1.
    f.replace(f.find(R"("temps_ponte":90)"), 16, "\"temps_ponte\":" + std::to_string(ponte));
    f.replace(f.find(R"("tempsEncours":0)"), 16, "\"tempsEncours\":" + std::to_string(enCours));
    // `suite` adds fields beside the unit's own, such as a message, and the callers start it with
    // its own comma.
    return reponseDetail("soldate", f, suite);
}

using Detail = Armee;

TEST_F(Detail, AReplyFillsTheTextsEachCostBesideItsCaptionAndTheTotalAgainstTheCapacity) {
    ouvrirDetail("soldate", soldate(0));
    warfare::SettingdetailarmeeBehaviourScript& d = *detail();
    // Holds pointers to the panel's own references, so the loop reads the live texts and can name
    // the object whose text differs.
    const std::pair<engine::Ref<engine::Text>*, const char*> textes[] = {
        {&d.SofasInputHeader, "Soldate"},
        {&d.SofasInputText, "La guerrière de base."},
        {&d.SofasTextCoutNour, "Coût : 40"},
        {&d.SofasTextCoutConso, "Consommation : 2"},
        {&d.NDiamantText, "20"},
        {&d.capaciteText, "200"},
        {&d.nombretotalText, "57 / 200"},
        {&d.NbLogeText, "20"},
        {&d.NbAssembleeText, "25"},
        {&d.NbTerritoireText, "12"},
        {&d.SofasTextHorloge, "00:01:30"},
        {&d.SofasTextParticularitesAttaque, "Attaque : 12"},
        {&d.SofasTextParticularitesDefence, "Défense : 8"},
        {&d.SofasRegisterButtonText, "Recruter 10"},
    };
    for (auto [texte, attendu] : textes)
        EXPECT_EQ((*texte)->text, attendu) << (*texte)->object().name();
    // The reply carries no message, so the message panel has to stay closed.
    EXPECT_FALSE(montre(d.MessageSuccessPanel));
    // No recruitment runs: the time stays and nothing is sent.
    h.runFor(200, kPas);
    // 200 s is more than twice the 90 s of `temps_ponte`; with `tempsEncours` at 0 that time is
    // only shown, as 00:01:30, and does not count down. The one request is the opening one.
    EXPECT_EQ(d.SofasTextHorloge->text, "00:01:30");
    EXPECT_EQ(combien(kDetail), 1u);
}

TEST_F(Detail, PicturesFollowTheKeyAndOnlyTheWorkersAndTheBandsOfferTheirWeapon) {
    // One expected row for a key: indexes into the panel's `Sprites`, `Maison` and `Arme` lists.
    struct Cas {
        const char* cle;
        int sprite, maison, arme;  // arme -1: hidden
    };
    // The first index runs from 0 to 11, one picture for each kind. The second is 0 for
    // "ouvriere", 2 for "princesse" and "prince", and 1 for the others. The third does not follow
    // the order of the kinds, so a new kind needs its own weapon index here.
    const Cas cas[] = {
        {"ouvriere", 0, 0, -1}, {"princesse", 1, 2, -1},    {"prince", 2, 2, -1},
        {"feu", 3, 1, 0},       {"concierge", 4, 1, 4},     {"barbare", 5, 1, 3},
        {"soldate", 6, 1, 1},   {"tueuse", 7, 1, 2},        {"tank", 8, 1, 5},
        {"fugasse", 9, 1, 6},   {"sanguinaire", 10, 1, -1}, {"artilleuse", 11, 1, -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cle);
        ouvrirDetail(c.cle, reponseDetail(c.cle, R"("nom":"x")"));
        warfare::SettingdetailarmeeBehaviourScript& d = *detail();
        EXPECT_EQ(d.Sofas->sprite, d.Sprites[static_cast<size_t>(c.sprite)]);
        EXPECT_EQ(d.MaisonImage->sprite, d.Maison[static_cast<size_t>(c.maison)]);
        EXPECT_EQ(montre(d.Armes), c.arme >= 0);
        if (c.arme >= 0) {
            EXPECT_EQ(d.Armes->sprite, d.Arme[static_cast<size_t>(c.arme)]);
        }
        // "ouvriere" is the exception: it shows no weapon picture but still offers the button, so
        // the button cannot be derived from the picture alone.
        const bool arme = c.arme >= 0 || std::string(c.cle) == "ouvriere";
        EXPECT_EQ(montre(d.BtArmesButton), arme);
        // The panel is destroyed and a frame run before the next kind opens, so that `detail()`
        // finds the new panel and not the old one.
        d.DestroyScriptInstance();
        h.frame(kPas);
    }
    // Any other key leaves the pictures as they were.
    ouvrirDetail("tank", reponseDetail("tank", R"("nom":"x")"));
    warfare::SettingdetailarmeeBehaviourScript& d = *detail();
    d.appliquer(common::ReponseServeur(R"({"tank":{"nom":"y"}})"));
    // The key the panel works with is changed along with the key of the reply, so the reply
    // matches and only the choice of pictures meets an unknown kind.
    d.noms = "dragon";
    d.appliquer(common::ReponseServeur(R"({"dragon":{"nom":"z"}})"));
    // Indexes 8 and 5 are those of "tank" in the table above, left by the reply applied before the
    // unknown key.
    EXPECT_EQ(d.Sofas->sprite, d.Sprites[8]);
    EXPECT_EQ(d.Armes->sprite, d.Arme[5]);
    EXPECT_TRUE(montre(d.Armes));
}

// Follows two countdowns. The first ends in a request, no further end goes out while that one is
// unanswered, and a reply with a new recruitment allows one more.
TEST_F(Detail, ARecruitmentOfNinetySecondsCountsDownThenAsksOnceForItsEnd) {
    ouvrirDetail("soldate", soldate(1));
    warfare::SettingdetailarmeeBehaviourScript& d = *detail();
    EXPECT_EQ(d.SofasTextHorloge->text, "00:01:30");
    // The count is measured from the panel's own start time, not from zero, because opening the
    // panel may already have moved the clock.
    const double depart = d.temps;
    while (h.time() < depart + 89.25) h.frame(kPas);
    // The elapsed time is rounded to whole seconds: 89.25 gives 89, and 90 - 89 leaves 1.
    EXPECT_EQ(d.SofasTextHorloge->text, "00:00:01");
    EXPECT_EQ(combien(kDetail), 1u);
    h.frame(kPas);  // 89.5 s rounds to 90: the end
    // The end's address carries the type, number and name but neither `recrutement` nor
    // `instantane`, which is what tells it from the two recruitment requests.
    EXPECT_EQ(envoyes(kDetail).back(),
              std::string(kDetail) + "&type=soldate&nombre=10&nom=soldate");
    EXPECT_FALSE(montre(d.Chargement)) << "the end's request is silent";
    // The count starts again, but no second request goes before a reply.
    h.runFor(200, kPas);
    // Another 200 s is enough for two more counts of 90 s, yet the total stays at two: the opening
    // request and the first end.
    EXPECT_EQ(combien(kDetail), 2u);
    ASSERT_TRUE(repondre(kDetail, soldate(1, 30)));
    EXPECT_EQ(d.SofasTextHorloge->text, "00:00:30");
    // 31 s passes the 30 s of the new reply, so its end makes the third request.
    h.runFor(31, kPas);
    EXPECT_EQ(combien(kDetail), 3u) << "one end for each reply applied";
}

TEST_F(Detail, TheRecruitmentsSendTheKindAndItsNumberAndShowTheOverlayUntilACountdownEnded) {
    ouvrirDetail("soldate", soldate(0));
    warfare::SettingdetailarmeeBehaviourScript& d = *detail();
    // Presses the real buttons of the panel, so the wiring from each button to its method is
    // covered as well as the address it sends.
    ASSERT_TRUE(testing_support::pressButton(h, d.object().path() + "/Bte"));
    EXPECT_EQ(envoyes(kDetail).back(),
              std::string(kDetail) + "&recrutement=recrutement&type=soldate&nombre=10&nom=soldate");
    EXPECT_TRUE(montre(d.Chargement));
    // The reply starts a recruitment of only 2 s, so that the countdown can end within this test.
    ASSERT_TRUE(repondre(kDetail, soldate(1, 2)));
    ASSERT_TRUE(testing_support::pressButton(h, d.object().path() + "/BteInstantanee"));
    EXPECT_EQ(envoyes(kDetail).back(),
              std::string(kDetail) + "&instantane=recrutement&type=soldate&nombre=10&nom=soldate");
    EXPECT_TRUE(montre(d.Chargement));
    ASSERT_TRUE(repondre(kDetail, soldate(1, 2)));
    // The countdown's end clears the flag: later recruitments show no overlay.
    h.runFor(3, kPas);
    // Answers the end request sent after 2 s, with no recruitment running, before the next one is
    // made.
    ASSERT_TRUE(repondre(kDetail, soldate(0)));
    d.BtValide();
    EXPECT_FALSE(montre(d.Chargement));
    // Covers the opening, both recruitments and the end alike: the parameters travel in the
    // address, and the body of the POST stays empty.
    for (const auto* r : h.transport.sentTo(kDetail)) {
        EXPECT_EQ(r->method, engine::HttpMethod::Post);
        EXPECT_EQ(r->body, "");
    }
}

TEST_F(Detail, AnAcceptedRecruitmentWritesTheHeadersFoodTextOnly) {
    ouvrirDetail("soldate", soldate(0));
    warfare::SettingdetailarmeeBehaviourScript& d = *detail();
    d.BtValide();
    ASSERT_TRUE(repondre(
        kDetail, soldate(0, 90, R"(,"message":{"messageDanger":"Pas assez de nourriture"})")));
    // "avant" is the text the header held before the reply. The refusal carries the same figures
    // as an acceptance, so the kind of message decides, not the presence of `nourriture`.
    EXPECT_EQ(entete->NourritureText->text, "avant") << "a refusal writes nothing";
    EXPECT_EQ(d.MessageSuccessTexts->text, "Pas assez de nourriture");
    d.BtValide();
    ASSERT_TRUE(
        repondre(kDetail, soldate(1, 90, R"(,"message":{"messageSuccess":"Recrutement lancé"})")));
    // The header takes the reply's `nourriture` as it stands, "40", the same field that the panel
    // shows as the cost in food.
    EXPECT_EQ(entete->NourritureText->text, "40");
    for (auto* t : {&entete->CaurisText, &entete->OrText, &entete->FerText})
        EXPECT_EQ((*t)->text, "avant");
    EXPECT_TRUE(montre(d.MessageSuccessPanel));
    EXPECT_EQ(d.MessageSuccessTexts->text, "Recrutement lancé");
}

// The figures are texts: one sent as a JSON number reads as the empty text,
// in the detail as in the header's food text that the same reply writes.
TEST_F(Detail, AFigureSentAsANumberShowsEmptyHereAsInTheHeader) {
    // Turns four quoted figures into bare numbers: "nourriture":"40" becomes "nourriture":77. The
    // unusual value would show up at once if a number were read as text.
    std::string f = kSoldate;
    for (const char* cle : {"nourriture", "capacite", "NbLoge", "attaque"}) {
        // The pattern ends with the opening quote of the value, so the search for the closing
        // quote can start right after it. The replaced range then runs from the key through that
        // closing quote.
        const std::string avant = "\"" + std::string(cle) + "\":\"";
        const size_t debut = f.find(avant);
        ASSERT_NE(debut, std::string::npos) << cle;
        const size_t fin = f.find('"', debut + avant.size());
        f.replace(debut, fin + 1 - debut, "\"" + std::string(cle) + "\":77");
    }
    // The success message is needed here, since without it the header's food text would not be
    // written and the comparison would prove nothing.
    ouvrirDetail("soldate", reponseDetail("soldate", f, R"(,"message":{"messageSuccess":"ok"})"));
    warfare::SettingdetailarmeeBehaviourScript& d = *detail();
    EXPECT_EQ(d.SofasTextCoutNour->text, "Coût : ");
    EXPECT_EQ(entete->NourritureText->text, "");
    EXPECT_EQ(d.capaciteText->text, "");
    // `nombretotal` is still a text, so only the part after the slash goes empty. The total is
    // also not a sum of the three places, as `NbLoge` reads empty here and 57 remains.
    EXPECT_EQ(d.nombretotalText->text, "57 / ");
    EXPECT_EQ(d.NbLogeText->text, "");
    EXPECT_EQ(d.SofasTextParticularitesAttaque->text, "Attaque : ");
    EXPECT_EQ(d.NbAssembleeText->text, "25");
}

TEST_F(Detail, TheWeaponButtonOpensTheBandsWeaponAndDoesNothingForAKindWithout) {
    // The `id` is percent-encoded, with é written as its UTF-8 bytes C3 A9. The weapon's key is
    // appended after `nom=`.
    constexpr const char* kService =
        "http://jeu.test/assemblee/detailserviceassemblee?id=zo%C3%A9&nom=";
    ouvrirDetail("feu", reponseDetail("feu", R"("nom":"Feu")"));
    ASSERT_TRUE(testing_support::pressButton(h, detail()->object().path() + "/BtArmes"));
    // The whole list is compared, so a second request from the same press would fail too. The key
    // sent is that of the weapon, not the kind "feu".
    EXPECT_EQ(envoyes(kService), (std::vector<std::string>{std::string(kService) + "arm_olbarek"}));
    town::SettingsServices* service = ouvert<town::SettingsServices>();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->object().activeSelf());
    EXPECT_EQ(service->object().parent(), popups.get());
    // Both panels go before the next kind opens, so the later lookups do not find them.
    service->DestroyScriptInstance();
    detail()->DestroyScriptInstance();
    h.frame(kPas);

    ouvrirDetail("ouvriere", reponseDetail("ouvriere", R"("nom":"Ouvrière")"));
    detail()->BtArmes();
    // For "ouvriere" the key sent is the kind itself.
    EXPECT_EQ(envoyes(kService).back(), std::string(kService) + "ouvriere");
    detail()->DestroyScriptInstance();
    h.frame(kPas);

    // The sorceress has no weapon: after a description opened, the button
    // stays hidden and opens nothing, rather than the last key handed on.
    ouvrirDetail("artilleuse", reponseDetail("artilleuse", R"("nom":"Sorcière")"));
    warfare::SettingdetailarmeeBehaviourScript& d = *detail();
    // Opening the description stores "artilleuse" in `noms1`, the key handed to sub-panels. The
    // weapon button must not pick up that leftover.
    d.Btnescription();
    EXPECT_EQ(d.noms1, "artilleuse");
    EXPECT_FALSE(montre(d.BtArmesButton));
    // Counts are taken first and compared afterwards, because the earlier kinds have already sent
    // requests and the panel opened for "ouvriere" was not destroyed.
    const size_t avant = combien(kService);
    const size_t panneaux = h.scene().findComponents<town::SettingsServices>().size();
    d.BtArmes();
    h.frame(kPas);
    EXPECT_EQ(combien(kService), avant);
    EXPECT_EQ(h.scene().findComponents<town::SettingsServices>().size(), panneaux);
}

TEST_F(Detail, TheMovesAndTheDescriptionOpenUnderThePopupsWithTheKindShown) {
    ouvrirDetail("tank", reponseDetail("tank", R"("nom":"Tank")"));
    warfare::SettingdetailarmeeBehaviourScript& d = *detail();
    ASSERT_TRUE(testing_support::pressButton(h, d.object().path() + "/BtDeplacer"));
    warfare::MyArmees* m = deplacement();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->object().parent(), popups.get());
    EXPECT_TRUE(m->object().activeSelf());
    // The request comes from the opening itself and names the kind shown in the detail, "tank".
    EXPECT_EQ(envoyes(kDeplacement),
              (std::vector<std::string>{std::string(kDeplacement) + "&TypeSofa=tank"}));
    EXPECT_FALSE(montre(m->Chargement)) << "its opening request shows no overlay";
    EXPECT_EQ(d.noms1, "tank");
    // The moves panel is closed first so that the description is opened from the detail alone.
    m->DestroyScriptInstance();
    h.frame(kPas);

    ASSERT_TRUE(testing_support::pressButton(h, d.object().path() + "/Btnescription"));
    EXPECT_EQ(envoyes("http://jeu.test/batiments/description").back(),
              "http://jeu.test/batiments/description?id=zo%C3%A9&nom=tank");
    auto* info = ouvert<shell::Informations>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->object().parent(), popups.get());
}

TEST_F(Detail, AFailureChangesNothingAndWritesNoLineAndTheGiftDestroysThePanel) {
    ouvrirDetail("soldate", soldate(0));
    warfare::SettingdetailarmeeBehaviourScript& d = *detail();
    d.BtValide();
    // The lines are counted after the recruitment is sent and before it fails, so only a line
    // written by the failure could change the number.
    const size_t lignes = h.log.texts().size();
    ASSERT_TRUE(h.transport.fail(kDetail, "connexion refusée"));
    h.frame(kPas);
    EXPECT_EQ(h.log.texts().size(), lignes);
    // The overlay raised by `BtValide` is not lowered by a failure, and the texts of the last good
    // reply stay.
    EXPECT_TRUE(montre(d.Chargement));
    EXPECT_EQ(d.SofasInputHeader->text, "Soldate");

    // Keeps a reference to the object itself, because `d` must not be used once the panel is
    // destroyed. The reference tests false when its object is gone.
    engine::Ref<engine::Object> panneau(d.object());
    cadeau->setActive(true);
    h.frame(kPas);
    EXPECT_FALSE(panneau);
}

}  // namespace
