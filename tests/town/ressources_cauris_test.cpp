// The resource-field panel as a tap in the town opens it, built from its row:
// its opening and refresh requests, each action's query, the two faces and
// the upgrade button, the countdown and its one refresh, the header's stocks,
// the creation that waits for the server, and its closing.
#include "town/ressources_cauris.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/screens.hpp"
#include "common/messages_statut.hpp"
#include "engine/ui/builder.hpp"
#include "shell/header.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/ui_driver.hpp"
#include "tests/town/ville_fixture.hpp"

namespace {

namespace ui = engine::ui;
using engine::Object;

// A quarter is an exact binary fraction, so adding it frame after frame builds up no rounding
// error and the tests can tell 59.0 from 59.25.
constexpr double kPasChamp = 0.25;  // lands exactly on whole seconds
// These two are prefixes: the transport finds a request by the start of its address, and the tests
// add the expected rest of the query to them. The é of the pseudo must arrive percent-encoded as
// its two UTF-8 bytes.
constexpr const char* kOuvrir = "http://jeu.test/ressources/ressources?id=zo%C3%A9";
constexpr const char* kCauris = "http://jeu.test/ressources/cauris?id=zo%C3%A9";

// A reply for one field of `kind`: the members of F, then the top level's
// `message` (without braces).
std::string reponse(const std::string& kind, const std::string& f,
                    const std::string& message = "") {
    // For example, kind "bois" with the members "a":1 gives {"bois":{"a":1}}, and a message adds
    // ,"message":{...} beside the kind, not inside it.
    return "{\"" + kind + "\":{" + f + "}" +
           (message.empty() ? "" : ",\"message\":{" + message + "}") + "}";
}
// An existing wood field at level 2; `plus` members come first, so they win.
std::string existant(const std::string& plus = "") {
    // An override leaves the same key in the object twice and relies on the JSON reader keeping
    // the first. With "statu":0 passed in, the text holds "statu":0 and later "statu":1, and the
    // panel must see 0. The comma after `plus` is added here, so callers pass none. `id` and `IDS`
    // differ on purpose, because the actions send one or the other, and the space in "up 7" shows
    // that values are encoded.
    return (plus.empty() ? "" : plus + ",") +
           R"("niveaupierre":2,"id":"bois-22","IDS":"up 7","TNiveau":"Champ de bois - niveau 2",)"
           R"("AmeliorerAuNiveau":"Améliorer au niveau 3","bois":"240","terre":"180","pierre":"120",)"
           R"("nourriture":"80","temps":"00:02:00","ProductionActuelle":"60 par heure",)"
           R"("RessourcesInsuffisantes":"Ressources insuffisantes","ProductionNiveau":"90 par heure",)"
           R"("capicite":"Capacité","Stock":"Stock","Production":"Production","capiciteData":"1000",)"
           R"("StockData":"90","ProductionData":"60","statu":1,"tempsEncours":0,)"
           R"("libelleEncours":"Amélioration en cours","annuler":"Annuler","continuer":"Oui",)"
           R"("retour":"Non","nombre_diamant":"Finir pour 3 diamants","libelleAnnuler":"Annuler ?",)"
           R"("ressourcesBois":1,"ressourcesTerre":0,"ressourcesPierre":1,"ressourcesNourriture":0,)"
           R"("boiss":"1000","terres":"700","pierres":"600","nourritures":"1500")";
}
std::string succes(const std::string& texte) {
    return R"("messageWarning":"","messageSuccess":")" + texte + R"(","messageDanger":"")";
}

// VilleSeule is a base, so the harness `h` exists before the member initialisers below use it.
// Those run in declaration order: canvas must stay first, since the header, the popups' parent and
// the gift are all built under it.
struct Champ : ::testing::Test, town_tests::VilleSeule {
    Object* canvas = h.scene().findPath("Canvas");
    shell::HeaderPrefab bar = shell::buildHeader(h.scene(), *canvas);
    Object* popups = &ui::element(h.scene(), *canvas, "Popups", ui::fill());
    engine::Ref<Object> cadeau = h.scene().create("Cadeau", canvas);

    // The context is local and must be complete before app::modele builds the template from it:
    // the pseudo, the gift, the popups' parent and the header all have to be set by then. The
    // stocks start as "avant", so a stock nobody wrote can be told from one that was.
    Champ() {
        // The gift has to start inactive, since an active one destroys the panel.
        cadeau->setActive(false);
        app::Contexte c;
        c.pseudo = engine::Ref<engine::Text>(
            h.scene().findPath("Canvas/Pseudo")->getComponent<engine::Text>());
        c.finirConstruction = cadeau;
        c.popups = *popups;
        testing_support::donnerEntete(c, *bar.header);
        vue().RessourcesCauriss = app::modele(app::ecran("RessourcesCauris"), c);
        vue().parents = *popups;
        for (auto* t : {&bar.header->CaurisText, &bar.header->OrText, &bar.header->FerText,
                        &bar.header->NourritureText})
            (*t)->text = "avant";
    }
    // The town built in frames of kPasChamp, so that every time below is exact.
    void SetUp() override {
        // The first frame must run before the snapshot can be answered. With the two that follow
        // it, the clock stands at 0.75 when a test begins, so a tap in the first line of a test
        // falls at 1.0.
        h.frame(kPasChamp);
        ASSERT_TRUE(h.transport.reply(town_tests::kAdresse, town_tests::instantane({})));
        h.frames(2, kPasChamp);
    }

    // A press on a field, as the town's tap step sees it, in a frame of `dt`.
    void taper(const std::string& nom, double dt = kPasChamp) {
        // The pointer must be down, and a frame must have seen it, before `afficher` is called.
        // The release has no frame of its own here: it is seen in the next one the test runs.
        h.scene().input().pressPointer({5, 5});
        h.frame(dt);
        vue().afficher(nom, {});
        h.scene().input().releasePointer({5, 5});
    }
    // Null for no panel and also for two, so a tap that opened a second copy would fail the tests
    // instead of passing unnoticed.
    town::RessourcesCauris* panneau() {
        auto p = h.scene().findComponents<town::RessourcesCauris>();
        return p.size() == 1 ? p[0] : nullptr;
    }
    // The wood field at slot 2 opened, and its opening request answered.
    town::RessourcesCauris& ouvert(const std::string& json = reponse("bois", existant())) {
        // "C2" is the letter of the wood fields and the slot. The tap falls at 1.0, the panel's
        // first frame at 1.25 and the reply's at 1.5; the countdown tests count on these times.
        // EXPECT is used because ASSERT cannot leave a function that returns a value.
        taper("C2");
        h.frame(kPasChamp);
        EXPECT_TRUE(h.transport.reply(kOuvrir, json));
        h.frame(kPasChamp);
        return *panneau();
    }
    // The frame runs whether or not a request was waiting, so a reply is already applied when the
    // caller checks the result. The default prefix suits the refreshes and actions; the opening
    // request needs kOuvrir.
    bool repondre(const std::string& json, const std::string& prefixe = kCauris) {
        const bool r = h.transport.reply(prefixe, json);
        h.frame(kPasChamp);
        return r;
    }
    // Empty when nothing has been sent yet, so a comparison fails instead of reading through a
    // null request.
    std::string dernier() const { return h.transport.last() ? h.transport.last()->url : ""; }
    size_t envois(const char* prefixe = kCauris) const { return h.transport.countTo(prefixe); }
    bool montre(const char* nom) {
        return testing_support::isShown(h, std::string("Canvas/Popups/RessourcesCauris/") + nom);
    }
    std::string texte(const char* nom) {
        return testing_support::textAt(h, std::string("Canvas/Popups/RessourcesCauris/") + nom);
    }
    bool chargement() { return montre("Chargement"); }
    // The order is that of the reply's `boiss`, `terres`, `pierres` and `nourritures`, so a full
    // success reads "1000 700 600 1500".
    std::string stocks() const {
        const shell::Header& x = *bar.header;
        return x.CaurisText->text + " " + x.OrText->text + " " + x.FerText->text + " " +
               x.NourritureText->text;
    }
};

// Opening and refreshing use two addresses with the same kind and slot. The wait is 59 s, compared
// strictly: at 59.0 nothing leaves, and the next frame, at 59.25, sends.
TEST_F(Champ, OpensWithTheFieldsKindAndSlotThenRefreshesOnCaurisStrictlyAfterFiftyNineSeconds) {
    taper("C2");
    ASSERT_EQ(envois(kOuvrir), 1u);
    EXPECT_EQ(dernier(), std::string(kOuvrir) + "&type=bois&emplacement=2");
    // The body is empty because all the parameters travel in the address.
    EXPECT_EQ(h.transport.last()->body, "");
    h.frame(kPasChamp);
    EXPECT_TRUE(chargement());
    ASSERT_TRUE(repondre(reponse("bois", existant()), kOuvrir));
    EXPECT_FALSE(chargement());
    EXPECT_EQ(texte("ExisteCaurisPanel/RessourceCaurisHeader"), "Champ de bois - niveau 2");

    // `temps` starts at 0: the first refresh comes once the clock is past 59 s.
    while (h.time() < 59.0) h.frame(kPasChamp);
    EXPECT_EQ(envois(), 0u) << "at 59.0 s exactly, not yet";
    h.frame(kPasChamp);
    ASSERT_EQ(envois(), 1u);
    EXPECT_EQ(dernier(), std::string(kCauris) + "&type=bois&emplacement=2");
    EXPECT_TRUE(chargement()) << "the panel's refresh shows the overlay too";

    // A failure leaves the log line, the overlay and what the panel shows.
    ASSERT_TRUE(h.transport.fail(kCauris, "Timeout was reached"));
    // The failure is handled in this frame. The overlay stays up after it, since no reply has come
    // to take it down.
    h.frame(kPasChamp);
    EXPECT_TRUE(h.log.contains("Error downloading: Timeout was reached"));
    EXPECT_TRUE(chargement());
    EXPECT_EQ(texte("ExisteCaurisPanel/RessourceCaurisHeader"), "Champ de bois - niveau 2");
    while (h.time() < 59.25 + 59.0) h.frame(kPasChamp);
    // The clock is at 118.25, exactly 59 s after the refresh sent at 59.25, so the strict
    // comparison still holds it back; it leaves at 118.5. A failed refresh does not bring the next
    // one forward.
    EXPECT_EQ(envois(), 1u);
    h.frame(kPasChamp);
    EXPECT_EQ(envois(), 2u);
}

// The wait is measured from `temps`, which opening the panel does not set to the current time. A
// panel opened late in the session therefore refreshes almost at once instead of 59 s after its
// opening.
TEST_F(Champ, OpenedAfterFiftyNineSecondsItRefreshesInItsFirstFrameAfterThem) {
    while (h.time() < 58.75) h.frame(kPasChamp);
    taper("C2");  // at 59.0
    // A frame of zero seconds lets the new panel run without moving the clock, which separates
    // "first frame" from "past 59 s".
    h.frame(0);   // the panel's first frame, still at 59.0
    EXPECT_EQ(envois(), 0u);
    h.frame(kPasChamp);
    ASSERT_EQ(envois(), 1u);
    // The two requests go out together, with the same kind and slot.
    EXPECT_EQ(h.transport.sentTo(kOuvrir)[0]->url,
              std::string(kOuvrir) + "&type=bois&emplacement=2");
    EXPECT_EQ(dernier(), std::string(kCauris) + "&type=bois&emplacement=2");
    EXPECT_TRUE(chargement());
}

// The kind and slot are added after whatever the action puts in its query. The upgrade sends the
// reply's `id`, bois-22; cancel and finish send its `IDS`, with the space of "up 7" as %20.
TEST_F(Champ, EachActionSendsItsQueryWithTheKindAndSlotLast) {
    struct Cas {
        const char* nom;
        void (town::RessourcesCauris::*action)();
        // What must follow kCauris, already encoded.
        const char* suite;
    };
    const Cas cas[] = {
        // `type` twice, as the server reads it.
        {"upgrade", &town::RessourcesCauris::BtnCauris,
         "&action=construction&type=bois&ids=bois-22&type=bois&emplacement=2"},
        {"cancel", &town::RessourcesCauris::BtnContinuerCauris,
         "&annuler=up%207&type=bois&emplacement=2"},
        {"finish", &town::RessourcesCauris::finirCauris,
         "&finirRessource=up%207&type=bois&emplacement=2"},
        {"create", &town::RessourcesCauris::BtnCreerCauris, "&creer=bois&type=bois&emplacement=2"},
    };
    town::RessourcesCauris& p = ouvert();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        (p.*c.action)();
        EXPECT_EQ(dernier(), std::string(kCauris) + c.suite);
        EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
        EXPECT_TRUE(chargement());
        // Each request is answered before the next action. The reply takes the overlay down, so
        // the next row's check sees it come back.
        ASSERT_TRUE(repondre(reponse("bois", existant())));
    }
    EXPECT_EQ(envois(), 4u);

    // The cancel is asked first; confirming it hides both panels before sending.
    p.BtnAnnulerCauris();
    // Asking to cancel and going back only swap the two message panels. Neither sends anything,
    // which is why the count at the end is 5: the four rows and this one confirmation.
    EXPECT_FALSE(montre("ExisteCaurisPanel/RessourceCaurisMessageInfoPanel"));
    EXPECT_TRUE(montre("ExisteCaurisPanel/RessourceCaurisMessagedangerPanel"));
    p.BtnAnnulerCauris2();
    EXPECT_TRUE(montre("ExisteCaurisPanel/RessourceCaurisMessageInfoPanel"));
    EXPECT_FALSE(montre("ExisteCaurisPanel/RessourceCaurisMessagedangerPanel"));
    p.BtnContinuerCauris();
    EXPECT_FALSE(montre("ExisteCaurisPanel/RessourceCaurisMessageInfoPanel"));
    EXPECT_FALSE(montre("ExisteCaurisPanel/RessourceCaurisMessagedangerPanel"));
    EXPECT_EQ(envois(), 5u);
}

// A field exists when the reply holds the panel's own kind with a level above 0; otherwise the
// creation face shows. On the existing face a running upgrade comes first, then `statu`: 1 gives
// the button, 0 the condition text. The "running" row has `statu` 0 and a countdown, and shows
// neither button nor condition.
TEST_F(Champ, TheReplyChoosesTheFaceAndTheUpgradeButton) {
    struct Cas {
        const char* nom;
        std::string json;
        // Which parts must show: the existing face, then on it the upgrade button, the condition
        // text and the panel of the running upgrade.
        bool existe, bouton, condition, encours;
    };
    const Cas cas[] = {
        {"offered", reponse("bois", existant()), true, true, false, false},
        {"not offered", reponse("bois", existant(R"("statu":0)")), true, false, true, false},
        {"running", reponse("bois", existant(R"("statu":0,"tempsEncours":90)")), true, false, false,
         true},
        {"no field",
         reponse("bois", R"("niveaupierre":0,"titre":"Champ de bois","description":"À créer")"),
         false, false, false, false},
        {"another kind only", reponse("terre", existant()), false, false, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ouvert(c.json);
        EXPECT_EQ(montre("ExisteCaurisPanel"), c.existe);
        EXPECT_EQ(montre("CreationCaurisPanel"), !c.existe);
        EXPECT_EQ(montre("CaurisCreerFleche"), !c.existe);
        if (c.existe) {
            EXPECT_TRUE(montre("ExisteCaurisPanel/ExistePanel"));
            EXPECT_EQ(montre("ExisteCaurisPanel/RessourceCaurisButton"), c.bouton);
            EXPECT_EQ(montre("ExisteCaurisPanel/RessourceCaurisCondition"), c.condition);
            EXPECT_EQ(montre("ExisteCaurisPanel/RessourceCaurisMessageInfoPanel"), c.encours);
            EXPECT_FALSE(montre("ExisteCaurisPanel/RessourceCaurisMessagedangerPanel"));
        } else {
            // A reply that speaks only of earth fields tells a wood panel nothing, so its creation
            // face has an empty title.
            EXPECT_EQ(texte("CreationCaurisPanel/RessourceCaurisTitre"),
                      c.json.find("titre") != std::string::npos ? "Champ de bois" : "");
        }
        panneau()->DestroyScriptInstance();
        // The destruction needs this frame to take effect. A panel left over would make two in the
        // next row, and panneau() would then return null.
        h.frame(kPasChamp);
        ASSERT_EQ(panneau(), nullptr) << "closing destroys the copy";
    }
}

// Texts are read from hidden parts as well: the cancel question is not open here, but the reply
// has already filled it, so opening it needs no request.
TEST_F(Champ, TheExistingFaceShowsTheFiguresMarksAndTheRunningUpgrade) {
    ouvert(reponse("bois", existant(R"("tempsEncours":3725)")));
    const std::string e = "ExisteCaurisPanel/";
    EXPECT_EQ(texte("ExisteCaurisPanel/IdCauris"), "bois-22");
    EXPECT_EQ(texte("ExisteCaurisPanel/RessourceCaurisButton/Text"), "Améliorer au niveau 3");
    // The panel writes the bare figure with "/h" and not the server's "60 par heure".
    EXPECT_EQ(texte("ExisteCaurisPanel/ExistePanel/RessourceCaurisProdData"), "60/h");
    EXPECT_EQ(texte("ExisteCaurisPanel/ExistePanel/RessourceCaurisMaxData"), "1000");
    EXPECT_EQ(texte("ExisteCaurisPanel/RessourceCaurisCondition"), "Ressources insuffisantes");
    EXPECT_EQ(texte("ExisteCaurisPanel/RessourceCaurisMessageInfoPanel/CaurisMessageInfo"),
              "Amélioration en cours");
    EXPECT_EQ(texte("ExisteCaurisPanel/RessourceCaurisMessageInfoPanel/finirCauris/Text"),
              "Finir pour 3 diamants");
    EXPECT_EQ(texte("ExisteCaurisPanel/RessourceCaurisMessagedangerPanel/CaurisMessageDangeText"),
              "Annuler ?");
    EXPECT_EQ(texte("ExisteCaurisPanel/RessourceCaurisMessagedangerPanel/BtnContinuerCauris/Text"),
              "Oui");
    // Wood and stone suffice, earth and food do not.
    const char* couts[] = {"RessourceCaurisCoutCauris", "RessourceCaurisCoutOr",
                           "RessourceCaurisCoutFer", "RessourceCaurisCoutNourriture"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // The flags in `existant` are 1, 0, 1, 0 in the order of the costs, so the even indexes
        // suffice. The objects are numbered from 1: index 0 has Valide1 and NonValide1.
        const bool suffit = k % 2 == 0;
        const std::string n = std::to_string(k + 1);
        EXPECT_EQ(montre(("ExisteCaurisPanel/Valide" + n).c_str()), suffit);
        EXPECT_EQ(montre(("ExisteCaurisPanel/NonValide" + n).c_str()), !suffit);
        const engine::Text* cout =
            testing_support::objectAt(h, "Canvas/Popups/RessourcesCauris/" + e + couts[k])
                ->getComponent<engine::Text>();
        // The red must appear exactly on the costs that are short; a cost that suffices may have
        // any other colour.
        EXPECT_EQ(cout->color == common::kRougeDanger, !suffit);
    }
    // The countdown's text comes with the panel's next frame: 3725 - round(0.75).
    h.frame(kPasChamp);
    // 0.75 s rounds to 1, and 3724 s is 1 h, 2 min and 4 s.
    EXPECT_EQ(texte("ExisteCaurisPanel/RessourceCaurisMessageInfoPanel/CaurisInfosTemps"),
              "01:02:04");
}

// What is left is the reply's `tempsEncours` less the rounded time since the request was sent, not
// since the reply arrived. Reaching zero sends a single refresh, and the next reply decides
// whether there is a new countdown.
TEST_F(Champ, TheCountdownSendsOneRefreshAtZeroAndANewFigureRestartsIt) {
    town::RessourcesCauris& p = ouvert(reponse("bois", existant(R"("tempsEncours":3)")));
    const std::string temps = "ExisteCaurisPanel/RessourceCaurisMessageInfoPanel/CaurisInfosTemps";
    // The opening request went out at 1.0: at 1.75, 3 - round(0.75) = 2 left.
    h.frame(kPasChamp);
    EXPECT_EQ(texte(temps.c_str()), "00:00:02");
    // The clock is at 2.75, and 1.75 s rounds to 2, which leaves 1.
    h.runFor(1.0, kPasChamp);
    EXPECT_EQ(texte(temps.c_str()), "00:00:01");
    EXPECT_EQ(envois(), 0u);
    // 2.5 s rounds to 2 (a half to the even neighbour); 2.75 s to 3: zero.
    h.runFor(1.0, kPasChamp);
    ASSERT_EQ(envois(), 1u) << "at zero, one refresh";
    EXPECT_EQ(dernier(), std::string(kCauris) + "&type=bois&emplacement=2");
    // The refresh at zero also resets `temps`, so the 59 s wait starts again from it.
    EXPECT_DOUBLE_EQ(p.temps, 3.75);
    // Ten seconds stay well within the 59 s wait, so a second request here could only come from
    // the countdown firing again.
    h.runFor(10, kPasChamp);
    EXPECT_EQ(envois(), 1u) << "once for that reply";

    // The refresh's reply, 10.25 s after its request, counts from the request:
    // 12 - round(10.5) = 2 left, and zero at 11.5 s, which rounds to 12.
    ASSERT_TRUE(repondre(reponse("bois", existant(R"("tempsEncours":12)"))));
    h.frame(kPasChamp);
    EXPECT_EQ(texte(temps.c_str()), "00:00:02");
    // At 15.0, 11.25 s have passed and round to 11: one second is left and nothing is sent. The
    // next frame makes it 11.5 s.
    h.runFor(0.75, kPasChamp);
    EXPECT_EQ(envois(), 1u);
    h.frame(kPasChamp);
    EXPECT_EQ(envois(), 2u);
    // This reply has `tempsEncours` 0. The panel must take it as no upgrade running, not as a
    // countdown that has just ended, or each reply would call for another refresh.
    ASSERT_TRUE(repondre(reponse("bois", existant())));
    h.runFor(20, kPasChamp);
    EXPECT_EQ(envois(), 2u);
}

// Stocks are written only when the reply carries a success and describes an existing field. The
// refusal and the reply without a message hold all four figures and must still leave the header
// alone.
TEST_F(Champ, ASuccessOnTheExistingFaceWritesTheStocksItCarries) {
    struct Cas {
        const char* nom;
        std::string json;
        const char* attendu;
    };
    const Cas cas[] = {
        {"success", reponse("bois", existant(), succes("Amélioration lancée")),
         "1000 700 600 1500"},
        {"success, wood and food only",
         reponse("bois", R"("niveaupierre":2,"boiss":"1000","nourritures":"1500")",
                 succes("Lancée")),
         "1000 avant avant 1500"},
        {"no message", reponse("bois", existant()), "avant avant avant avant"},
        {"refusal", reponse("bois", existant(), R"("messageDanger":"Ressources insuffisantes")"),
         "avant avant avant avant"},
        {"success on the creation face",
         reponse("bois", R"("niveaupierre":0,"boiss":"1000")", succes("Créé")),
         "avant avant avant avant"},
    };
    town::RessourcesCauris& p = ouvert();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Put back before each row, or the figures of the row before would pass for this one's.
        for (auto* t : {&bar.header->CaurisText, &bar.header->OrText, &bar.header->FerText,
                        &bar.header->NourritureText})
            (*t)->text = "avant";
        p.BtnCauris();
        ASSERT_TRUE(repondre(c.json));
        EXPECT_EQ(stocks(), c.attendu);
    }
    // From the last row: a success on the creation face still shows its message, although it
    // leaves the stocks alone.
    EXPECT_EQ(texte("MessageSuccessPanel/MessageSuccessTexts"), "Créé");
}

// Pressing create only sends the request. The field appears in the town when a success comes back,
// and a second success for the same slot does not add another.
TEST_F(Champ, ACreatedFieldStandsOnceTheServerAcceptsItAndOnlyOnce) {
    auto champs = [&] {
        size_t n = 0;
        // Only wood fields at slot 4 are counted, so other fields in the scene cannot change the
        // result.
        for (auto* f : h.scene().findComponents<town::RessourcesScript>())
            n += f->types == "C" && f->j == 4;
        return n;
    };
    taper("C4");
    h.frame(kPasChamp);
    ASSERT_TRUE(repondre(reponse("bois", R"("niveaupierre":0,"titre":"Champ de bois")"), kOuvrir));
    town::RessourcesCauris& p = *panneau();
    p.BtnCreerCauris();
    // The slot is turned into a number when the button is pressed, before any reply.
    EXPECT_EQ(p.emplacement, 4);
    h.frame(kPasChamp);
    EXPECT_EQ(champs(), 0u) << "nothing before the server answers";
    struct Cas {
        const char* nom;
        std::string json;
        // The total after the reply, not the increase: "accepted again" therefore stays at 1.
        size_t champs;
    };
    const Cas cas[] = {
        {"refused", reponse("bois", R"("niveaupierre":0)", R"("messageDanger":"Impossible")"), 0},
        {"warned", reponse("bois", R"("niveaupierre":0)", R"("messageWarning":"Plus tard")"), 0},
        {"not a reply", "<html>", 0},
        {"accepted", reponse("bois", existant(), succes("Créé")), 1},
        {"accepted again", reponse("bois", existant(), succes("Créé")), 1},
    };
    bool premier = true;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The first row answers the request already sent above. Each later row needs a new one,
        // since a reply uses up the request it answers.
        if (!premier) p.BtnCreerCauris();
        premier = false;
        ASSERT_TRUE(repondre(c.json));
        h.frame(kPasChamp);
        EXPECT_EQ(champs(), c.champs);
    }
    // A slot the town never gives creates nothing.
    p.emplacements = "7";
    p.BtnCreerCauris();
    // "7" becomes 0 at the press, a number that stands for no slot, so the success that follows
    // finds nowhere to put a field.
    EXPECT_EQ(p.emplacement, 0);
    // All fields are counted here, since one created by mistake could have any letter or slot.
    const size_t avant = h.scene().findComponents<town::RessourcesScript>().size();
    ASSERT_TRUE(repondre(reponse("bois", existant(), succes("Créé"))));
    EXPECT_EQ(h.scene().findComponents<town::RessourcesScript>().size(), avant);
}

// The panel watches the gift and destroys itself in the frame after it turns active. The gift must
// be inactive again before the second tap, or the new panel would go the same way.
TEST_F(Champ, TheGiftDestroysThePanelAndATapMakesANewOne) {
    ouvert();
    cadeau->setActive(true);
    h.frame(kPasChamp);
    EXPECT_EQ(panneau(), nullptr);
    EXPECT_EQ(popups->childCount(), 0u);
    cadeau->setActive(false);
    ouvert();
    ASSERT_NE(panneau(), nullptr);
    EXPECT_EQ(popups->childCount(), 1u);
}

}  // namespace
