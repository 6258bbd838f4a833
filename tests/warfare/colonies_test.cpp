// The colonies held: the screen's one request and its success message alone,
// its two lists (the liberations' one carrying the holder's colony), the rows'
// texts and portraits, a liberation by GET, the profile a row opens, and the
// colony detail popup that reads element 0 of its reply.
#include "warfare/colonies.hpp"

#include <gtest/gtest.h>

#include "shell/list_view/table_view.hpp"
#include "shell/profil.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using testing_support::url;

// Tests start in one of two ways: construire() builds the whole screen, which sends nothing until
// racine is activated, and ligne() makes a single row outside the lists, filled from JSON given by
// the test.
struct ColoniesTest : testing_support::ContexteEcrans {
    warfare::MesColoniesPrefab ecran;

    // Calling it again in one test overwrites ecran, so the checks that follow read the newest
    // screen.
    void construire(const std::string& colonie = "") {
        warfare::MesColoniesLiens liens;
        liens.login = contexte.pseudo;
        liens.profil = contexte.modeles.profil;
        liens.parents = popups;
        // This value ends up in the address of the liberations' list: "21" gives &id_colonie=21.
        liens.id_colonie = colonie;
        ecran = warfare::buildMesColonies(h.scene(), *canvas, liens);
    }
    // Use it with the two row types only: whatever is not Colonies gets the MesColonies row
    // prefab, and the component lookup below is dereferenced without a check.
    template <class Ligne>
    Ligne& ligne(const std::string& tableau) {
        engine::Object* o = h.scene().instantiate(std::is_same_v<Ligne, warfare::Colonies>
                                                      ? warfare::ligneColoniesPrefab()
                                                      : warfare::ligneMesColoniesPrefab(),
                                                  canvas.get());
        auto* l = o->getComponent<Ligne>();
        // Display() takes its values from this array at the given row, so both are set before it
        // runs; row 0 is the first element.
        l->Tableau = common::ReponseServeur(tableau);
        l->SetRowNumber(0);
        // A row made here belongs to no list, so the test hands it the profile model and the
        // popups' parent that voirProfil() needs.
        l->profil = contexte.modeles.profil;
        l->parents = popups;
        l->Display();
        return *l;
    }
};

TEST_F(ColoniesTest, ShowingAsksOnceWithTheOverlayAndShowsTheSuccessAloneInGreen) {
    construire("21");
    // Building alone must send nothing: the requests wait for the first activation.
    EXPECT_EQ(h.transport.requests().size(), 0u);
    ecran.racine->setActive(true);
    h.frame();
    // The path is given without its query and still finds the request; the full address is
    // compared below. The two lists use other paths, so the count of 1 covers the screen's own
    // request alone.
    const auto ecranRequetes = h.transport.sentTo(url("/army/MesColonies"));
    ASSERT_EQ(ecranRequetes.size(), 1u);
    EXPECT_EQ(ecranRequetes[0]->url, url("/army/MesColonies?id=zo%C3%A9"));
    EXPECT_EQ(ecranRequetes[0]->method, engine::HttpMethod::Post);
    EXPECT_TRUE(ecran.ecran->Chargement->activeSelf());
    EXPECT_FALSE(ecran.ecran->test);
    // The liberations' list got the holder's colony before it built its address.
    ASSERT_EQ(h.transport.countTo(url("/army/listeColonies")), 1u);
    EXPECT_EQ(h.transport.sentTo(url("/army/listeColonies"))[0]->url,
              url("/army/listeColonies?id=zo%C3%A9&id_colonie=21"));
    EXPECT_EQ(h.transport.sentTo(url("/army/listeMesColonies"))[0]->url, url("/army/listeMesColonies?id=zo%C3%A9"));

    // Neither a danger nor a warning text opens the success panel, yet the overlay goes: the
    // arrival of a reply lifts it, whatever messages it holds.
    h.transport.reply(url("/army/MesColonies"), R"({"message":{"messageDanger":"Non","messageWarning":"Attention"}})");
    h.frame();
    EXPECT_FALSE(ecran.ecran->MessageSuccessPanel->activeSelf());
    EXPECT_FALSE(ecran.ecran->Chargement->activeSelf());

    // Shown again, it does not ask again.
    ecran.racine->setActive(false);
    ecran.racine->setActive(true);
    // Several frames give a repeated request time to leave; the count below runs from the start of
    // the test, so 1 is the first showing's request.
    h.frames(3);
    EXPECT_EQ(h.transport.countTo(url("/army/MesColonies")), 1u);
}

TEST_F(ColoniesTest, ASuccessShowsGreenAndAFailureKeepsTheOverlay) {
    construire();
    ecran.racine->setActive(true);
    h.frame();
    // The danger text sent alongside must change neither the success message nor its colour.
    h.transport.reply(url("/army/MesColonies"), R"({"message":{"messageSuccess":"2 colonies","messageDanger":"x"}})");
    h.frame();
    EXPECT_TRUE(ecran.ecran->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(ecran.ecran->MessageSuccessText->text, "2 colonies");
    EXPECT_EQ(ecran.ecran->MessageSuccessText->color, (glm::vec4{0, 1, 0, 1}));

    // A fresh screen is needed because the first one has had its reply and does not ask again.
    construire();
    ecran.racine->setActive(true);
    h.frame();
    h.transport.fail(url("/army/MesColonies"), "refused");
    h.frame();
    // Unlike a reply with no success message, a failed transfer leaves the overlay up and only
    // logs the error.
    EXPECT_TRUE(ecran.ecran->Chargement->activeSelf());
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
}

TEST_F(ColoniesTest, MesColoniesRowsShowThePlaceholderOrTheColonyAndKeepAnUnknownPortrait) {
    // An nb of "0" selects the placeholder: the colony panel is hidden and the text comes from
    // "aucune".
    auto& vide = ligne<warfare::MesColonies>(R"([{"nb":"0","aucune":"Aucune colonie"}])");
    EXPECT_FALSE(vide.ColonisationPanel->activeSelf());
    EXPECT_TRUE(vide.AucunPanel->activeSelf());
    // The leading space is added by the row; the server's text has none.
    EXPECT_EQ(vide.AucunJoueurText->text, " Aucune colonie");

    auto& l = ligne<warfare::MesColonies>(
        R"([{"nb":"1","nomColonie":"Sanké","ImpotN":"2h","bois":"1","terre":"2","pierre":"3","nourriture":"4","avatar":3}])");
    EXPECT_EQ(l.ColonisationNomEmpire->text, " Sanké");
    EXPECT_EQ(l.ColonisationDate->text, " 2h");
    // The keys do not follow the fields' names: bois fills ColonisationCauris, terre
    // ColonisationOr and pierre ColonisationFer. Four different digits make a swap visible.
    EXPECT_EQ(l.ColonisationCauris->text, " 1");
    EXPECT_EQ(l.ColonisationOr->text, " 2");
    EXPECT_EQ(l.ColonisationFer->text, " 3");
    EXPECT_EQ(l.ColonisationNourriture->text, " 4");
    // The server counts portraits from 0 and the sprites from 1, so avatar 3 gives Avatar4.
    EXPECT_EQ(l.m_avatar->sprite, "Avatar4");
    // A real row does not switch the panels back.
    l.ColonisationPanel->setActive(false);
    l.Display();
    EXPECT_FALSE(l.ColonisationPanel->activeSelf());

    // The same row is reused so that it already has a portrait: 7 would give Avatar8 by the same
    // rule, but the sprite stays at Avatar4.
    l.Tableau = common::ReponseServeur(R"([{"nb":"1","avatar":7}])");
    l.Display();
    EXPECT_EQ(l.m_avatar->sprite, "Avatar4");
}

TEST_F(ColoniesTest, ColoniesRowsFillEveryTextAndFreeTheColonyByGet) {
    auto& l = ligne<warfare::Colonies>(
        R"([{"colonie":"Sanké","liberer":"Libérer","colonie_domine":"Vorkhal","territoire":"12","cauris":"1",)"
        R"("or":"2","fer":"3","nourriture":"4","population":"140","sofas":"55","info":"40 soldates",)"
        R"("territoireT":"Territoire","populationT":"Population","sofasT":"Sofas","id":"moi é",)"
        R"("id_colonie":"2&1","moi":"demo","pseudo":"Vorkhal","avatar":0,"nb":"0"}])");
    // Only the colony's name and the button's label gain a leading space in this row; the other
    // texts are shown as sent.
    EXPECT_EQ(l.Colonie->text, " Sanké");
    EXPECT_EQ(l.ActionButtonText->text, " Libérer");
    EXPECT_EQ(l.JoueurNom->text, "Vorkhal");
    EXPECT_EQ(l.territoireData->text, "12");
    EXPECT_EQ(l.caurisData->text, "1");
    EXPECT_EQ(l.orData->text, "2");
    EXPECT_EQ(l.ferData->text, "3");
    EXPECT_EQ(l.nourritureData->text, "4");
    EXPECT_EQ(l.populationData->text, "140");
    EXPECT_EQ(l.sofasData->text, "55");
    EXPECT_EQ(l.infoTroupes->text, "40 soldates");
    // Keys ending in T carry the titles, and the same keys without it carry the values.
    EXPECT_EQ(l.territoireTitre->text, "Territoire");
    EXPECT_EQ(l.populationTitre->text, "Population");
    EXPECT_EQ(l.sofasTitre->text, "Sofas");
    // Avatar 0 is a real portrait, the first one, and not a missing value.
    EXPECT_EQ(l.m_avatar->sprite, "Avatar1");

    // The row stands outside the screen, so the panel and text that its reply fills are made and
    // linked by hand. The panel starts hidden, so seeing it active proves that the reply opened
    // it.
    engine::Object& panneau = engine::ui::element(h.scene(), *canvas, "Panneau", engine::ui::fill());
    panneau.setActive(false);
    l.zimor = panneau;
    l.MessageSuccessText = engine::ui::text(h.scene(), panneau, "T", engine::ui::fill());

    // Both values are escaped. Left raw, the & of "2&1" would end the free parameter after 2 and
    // start another one.
    const std::string adresse = url("/army/MesColonies?id=moi%20%C3%A9&free=2%261");
    // A failed reply shows nothing, though the address is logged.
    l.liberer();
    ASSERT_TRUE(h.transport.last());
    EXPECT_EQ(h.transport.last()->url, adresse);
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Get);
    // The failure comes before the success, while the panel has never been opened, so its hidden
    // state cannot be a leftover.
    h.transport.fail(url("/army/MesColonies"), "down");
    h.frame();
    EXPECT_TRUE(h.log.contains(adresse));
    EXPECT_FALSE(panneau.activeSelf());

    // A failed attempt does not block the next one: the second call sends its own request.
    l.liberer();
    h.transport.reply(url("/army/MesColonies"), R"({"message":{"messageSuccess":"Libérée"}})");
    h.frame();
    EXPECT_TRUE(panneau.activeSelf());
    EXPECT_EQ(l.MessageSuccessText->text, "Libérée");
    // The reply brings only a message, and the row keeps the texts it had.
    EXPECT_EQ(l.Colonie->text, " Sanké");
}

TEST_F(ColoniesTest, ARowOpensItsPlayersProfileAndLogsHighlightAndSelection) {
    auto& l = ligne<warfare::MesColonies>(R"([{"nb":"1","moi":"demo","pseudo":"Vor khal"}])");
    // No frame runs before the checks, so the popup is created and its request sent within this
    // call. The row's "moi" becomes id and its "pseudo" becomes nom, with the space escaped.
    l.voirProfil();
    ASSERT_TRUE(h.transport.last());
    EXPECT_EQ(h.transport.last()->url, url("/membres?id=demo&nom=Vor%20khal"));
    ASSERT_EQ(popups->childCount(), 1u);
    EXPECT_TRUE(popups->child(0)->getComponent<shell::Profil>());
    l.SetHighlighted();
    l.SetSelected();
    EXPECT_TRUE(h.log.contains("CellSetHighlighted : 0"));
    EXPECT_TRUE(h.log.contains("CellSetSelected : 0"));
}

TEST_F(ColoniesTest, TheDetailPopupReadsElementZeroOnly) {
    // The popup is opened on behalf of a component, and an empty one is enough here.
    struct Ouvreur : engine::Component {};
    auto& ouvreur = h.scene().create("Carte", canvas.get()).addComponent<Ouvreur>();
    engine::Object* copie = shell::ouvrirPopup(ouvreur, contexte.modeles.settingsMesColonies, popups.get(),
                                               url("/army/MesColonies?id=zoé&colonie=3"));
    ASSERT_TRUE(copie);
    auto* p = copie->getComponent<warfare::SettingsMesColonies>();
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    // The second element holds 99 for two keys that the first also has, so reading past element 0
    // would show up in the territory and tank texts.
    h.transport.reply(url("/army/MesColonies"),
                      R"([{"territoire":"12","territoireT":"Territoire","libtank":"Tanks","tank":"2",)"
                      R"("libsoldate":"Soldates","soldate":"40","libtueuse":"Tueuses","tueuse":"0","libfeu":"Feux",)"
                      R"("feu":"5","libfugasse":"Fugasses","fugasse":"15","libbarbare":"Barbares","barbare":"3",)"
                      R"("libconcierge":"Concierges","concierge":"1","or":"8","cauris":"9","fer":"4",)"
                      R"("nourriture":"7","population":"140","populationT":"Population","sofas":"66","sofasT":"Sofas"},)"
                      R"({"territoire":"99","tank":"99"}])");
    h.frame();
    // Pointers to members let one loop check each text against its key: the lib keys give titles
    // and the bare keys give data, so libtank and tank go to OrvanetTitre and OrvanetData.
    // BremutaTitre and BremutoData are one pair despite their spelling.
    const std::pair<engine::Ref<engine::Text> warfare::SettingsMesColonies::*, const char*> attendus[] = {
        {&warfare::SettingsMesColonies::territoireData, "12"}, {&warfare::SettingsMesColonies::territoireTitre, "Territoire"},
        {&warfare::SettingsMesColonies::OrvanetTitre, "Tanks"}, {&warfare::SettingsMesColonies::OrvanetData, "2"},
        {&warfare::SettingsMesColonies::KelbrinTitre, "Soldates"}, {&warfare::SettingsMesColonies::KelbrinData, "40"},
        {&warfare::SettingsMesColonies::YoltanTitre, "Tueuses"}, {&warfare::SettingsMesColonies::YoltanData, "0"},
        {&warfare::SettingsMesColonies::olbareaTitre, "Feux"}, {&warfare::SettingsMesColonies::olbareaData, "5"},
        {&warfare::SettingsMesColonies::RikkamTitre, "Fugasses"}, {&warfare::SettingsMesColonies::RikkamData, "15"},
        {&warfare::SettingsMesColonies::BremutaTitre, "Barbares"}, {&warfare::SettingsMesColonies::BremutoData, "3"},
        {&warfare::SettingsMesColonies::VenhaldanTitre, "Concierges"}, {&warfare::SettingsMesColonies::VenhaldanData, "1"},
        {&warfare::SettingsMesColonies::orData, "8"}, {&warfare::SettingsMesColonies::caurisData, "9"},
        {&warfare::SettingsMesColonies::ferData, "4"}, {&warfare::SettingsMesColonies::nourritureData, "7"},
        {&warfare::SettingsMesColonies::populationData, "140"}, {&warfare::SettingsMesColonies::populationTitre, "Population"},
        {&warfare::SettingsMesColonies::sofasData, "66"}, {&warfare::SettingsMesColonies::sofasTitre, "Sofas"},
    };
    // The expected texts all differ, so two swapped fields cannot pass.
    for (const auto& [champ, texte] : attendus) EXPECT_EQ((p->*champ)->text, texte);

    // An empty array empties the texts.
    p->appliquer(common::ReponseServeur("[]"));
    // The earlier "12" must be overwritten, not left standing, when there is no element 0.
    EXPECT_EQ(p->territoireData->text, "");
    // The popup is hidden within the call itself: copie is read straight after, with no frame in
    // between.
    p->DestroyScriptInstance();
    EXPECT_FALSE(copie->activeSelf());
}

}  // namespace
