// Sections: lifecycle; buttons; requests; prefab.
#include "shell/header.hpp"

#include <array>
#include <functional>
#include <string_view>
#include <utility>

#include "common/champs.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "shell/informations.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/screen_manager.hpp"
#include "shell/zone_ecrans.hpp"

namespace shell {

namespace {

// Seconds between two home requests of the same player.
constexpr double kIntervalleAccueil = 10.0;

}  // namespace

// ---- lifecycle -----------------------------------------------------------

void Header::start() {
    // The first poll interval counts from this request.
    envoyerAccueil(requeteAccueil());
    temps = time();
}

// Runs two jobs a frame: it shows a close button while its screen is visible, and it decides
// whether a home request is due.
void Header::update() {
    // Same order as the close buttons that buildHeader stores in BoutonsFermer; index i must mean
    // the same screen in both. activeInHierarchy makes a screen under a hidden parent count as
    // closed, and an unset screen hides its button too.
    const Objet* ecrans[] = {&Colonisation, &MesColonies, &InfosColonisation, &Tchat};
    for (size_t i = 0; i < BoutonsFermer.size(); ++i)
        common::afficher(BoutonsFermer[i], *ecrans[i] && (*ecrans[i])->activeInHierarchy());
    // demande_ is the pseudo of the latest request, not of the latest reply. envoyerAccueil sets
    // it at once, so a change of login sends one request instead of one a frame while the answer
    // is awaited.
    if (common::lireEnPlace(accueillogin) != demande_) {
        // A later login as another player: that player's figures, as at the
        // start, rather than the last player's until the interval ends.
        envoyerAccueil(requeteAccueil());
        // Restarts the interval, so that the regular poll does not follow right behind this
        // request.
        temps = time();
    } else if (common::echeance(time(), temps, kIntervalleAccueil)) {
        envoyerAccueil(requeteAccueil());
    }
}

// Read from the login text at every call, which is what lets a reply be checked against the player
// of the moment.
std::string Header::pseudo() const {
    return common::lire(accueillogin);
}

// The common beginning of the home requests. The prompt buttons append their answer to it before
// sending.
common::RequeteServeur Header::requeteAccueil() const {
    common::RequeteServeur requete(*this, "/connexion/Accueil?id=");
    requete.valeur(pseudo());
    return requete;
}

// Remembers the pseudo and gives the same one to the routine, which compares it again when the
// reply arrives. temps is left alone here: an answer sent from a prompt does not move the poll's
// clock.
void Header::envoyerAccueil(const common::RequeteServeur& requete) {
    demande_ = pseudo();
    startRoutine(Accueil(requete.adresse(), demande_));
}

// ---- buttons -------------------------------------------------------------

void Header::Btnescription(const std::string& titre) {
    // Must come before the panel is opened, which is handed noms as its subject.
    CleDescription::retenir(CleDescription::entete, titre, noms);
    Informations::ouvrir(*this, Information, parents.get(), pseudo(), noms);
}

// Hides the screen and leaves its close button to update, which follows the screen's visibility.
// The three methods below work the same way.
void Header::fermerColonisation() {
    common::afficher(Colonisation, false);
}
void Header::fermerMesColonies() {
    common::afficher(MesColonies, false);
}
void Header::fermerInfoColonisation() {
    common::afficher(InfosColonisation, false);
}
void Header::fermerTchat() {
    common::afficher(Tchat, false);
}

// The answer travels as an extra parameter of a home request, so its reply refreshes the whole bar
// through appliquerAccueil. The panel is hidden at once, without waiting for that reply.
void Header::fermerBataille() {
    common::RequeteServeur requete = requeteAccueil();
    requete.litteral("&changerprofil=").valeur(TypeBataille);
    envoyerAccueil(requete);
    common::afficher(MessageZimor, false);
}

// Works as fermerBataille does, with the hero prompt's own parameter and panel.
void Header::fermerSofas() {
    common::RequeteServeur requete = requeteAccueil();
    requete.litteral("&creer=").valeur(TypeSofas);
    envoyerAccueil(requete);
    common::afficher(MessageDeSofas, false);
}

void Header::fermerMessagePrediction() {
    common::RequeteServeur requete = requeteAccueil();
    // The attack's id comes from the last reply applied, which is why appliquerAccueil keeps the
    // whole reply in Tableau.
    requete.litteral("&prediction=").valeur(Tableau["message"]["id_attaque"].texte());
    envoyerAccueil(requete);
    common::afficher(MessagePrediction, false);
}

// Both values of the address, the player's id and the rival's pseudo, are read from the last home
// reply at the moment of the tap.
void Header::voirProfil() {
    common::RequeteServeur requete(*this, "/conquerants/vorkhal?id=");
    requete.valeur(Tableau["vorkhal"]["moi"].texte()).litteral("&nom=").valeur(Tableau["vorkhal"]["pseudo"].texte());
    ouvrirPopup(*this, vorkhal, parents.get(), requete.adresse());
}

// ---- requests ------------------------------------------------------------

engine::Routine Header::Accueil(std::string url, std::string pour) {
    // url and pour are the routine's own copies, as the caller's strings may change or vanish
    // during the wait.
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await engine::send(requete);
    // The bar keeps the last reply's figures; the next poll tries again.
    if (common::echouerEnSilence(resultat)) co_return;
    // Another player's figures: the pseudo has changed since it was asked.
    if (pour != pseudo()) co_return;
    // Reached for the player still logged in. If A's request is pending when B logs in, A's reply
    // stops above, and update has sent B's request in the meantime.
    appliquerAccueil(common::ReponseServeur(std::move(resultat.text)));
}

// The text of the reply is not read, so the bar's figures wait for the next home reply. The
// outcome goes through reussi, unlike the home poll's, which fails silently.
engine::Routine Header::VorkhalAttaque(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await engine::send(requete);
    common::reussi(*this, resultat);
}

// Writes one home reply over the whole bar. Most texts are simply overwritten, while the diamonds,
// the quiz and the colonisation button also depend on whether this is the player's first reply.
void Header::appliquerAccueil(const common::ReponseServeur& reponse) {
    // Must be worked out before joueur_ is updated on the next line, or it would be false every
    // time. It is true for the first reply of all and again after a change of player.
    const bool premiere = !joueur_ || *joueur_ != pseudo();
    joueur_ = pseudo();
    // Kept beyond this call: voirProfil and fermerMessagePrediction read their ids from it when
    // tapped.
    Tableau = reponse;
    const common::Valeur r = Tableau.racine();
    objectifsUnites(r);
    marqueursPuissance(r);

    const common::Valeur accueil = r["accueil"];
    common::ecrire(NombreEnConsommationText, accueil["conso"].texte());
    common::ecrire(MandingNombreDeDiamantText, accueil["sommes"].texte());
    // Kept as text because the badge's visibility is decided from it further down.
    const std::string messages = accueil["message"].texte();
    common::ecrire(NombreMessageText, messages);
    common::ecrire(NomEmpireText, accueil["MonEmpire"].texte());
    ecrireStocks(r["Stock"], Stocks::Tous);
    // The menu buttons are built with empty captions; their words come from here.
    const common::Valeur libelle = r["libelle"];
    common::ecrire(ArmeeButtonText, libelle["armee"].texte());
    common::ecrire(TerritoireButtonText, libelle["territoire"].texte());
    common::ecrire(AllianceButtonText, libelle["alliance"].texte());
    common::ecrire(ClassementButtonText, libelle["classement"].texte());
    common::ecrire(ConquerantButtonText, libelle["conquerant"].texte());
    common::ecrire(MessagerieButtonText, libelle["messagerie"].texte());
    common::ecrire(TchatButtonText, libelle["tchat"].texte());
    common::ecrire(MandingButtonText, libelle["manding"].texte());
    common::ecrire(ParametreButtonText, libelle["parametre"].texte());

    conseiller(r);
    heros(r);

    if (accueil["tutorielEnCours"].entier() == 1) {
        // The tutorial keeps the diamonds and the quiz as they were; as they
        // were before this player's first reply is none of this player's.
        common::afficher(TutoButton, true);
        // Locked for the length of the tutorial; the other branch releases it.
        if (CaurisButtonAmeliorer) CaurisButtonAmeliorer->interactable = false;
        if (premiere) {
            common::ecrire(NombreDeDiamantText, accueil["rubis"].texte());
            if (QuizButton) QuizButton->object().setActive(r["quiz"]["nombre"].entier() != 0);
        }
    } else {
        common::ecrire(NombreDeDiamantText, accueil["rubis"].texte());
        common::afficher(TutoButton, false);
        common::afficher(DiamantButton, true);
        if (CaurisButtonAmeliorer) CaurisButtonAmeliorer->interactable = true;
        // A running quiz is offered whatever the reply's round trip took; the
        // poll's clock is the poll's alone.
        if (QuizButton) QuizButton->object().setActive(r["quiz"]["nombre"].entier() != 0);
    }

    // The comparison is on the text, so whatever differs from "0", an empty count included, shows
    // the badge.
    common::afficher(NombreMessagessPanel, messages != "0");
    // The colonisation info stays offered once it was, to the same player.
    if (accueil["NombreColonisation"].entier() == 1 || premiere)
        common::afficher(InfoColonisationButton, accueil["NombreColonisation"].entier() == 1);

    // Pointers to the sprite names, in the order of the server's avatar numbers, which start at 0.
    const std::array<const std::string*, 6> portraits{&Avatar1, &Avatar2, &Avatar3,
                                                      &Avatar4, &Avatar5, &Avatar6};
    // 0 picks Avatar1 and 5 picks Avatar6; -1 or 6 leaves the present portrait. The range is
    // tested on the signed value, before the cast could turn a negative number into a huge index.
    const long long avatar = accueil["avatar"].entier();
    if (avatar >= 0 && avatar < static_cast<long long>(portraits.size()) && m_avatar)
        m_avatar->sprite = *portraits[static_cast<size_t>(avatar)];

    prediction(r);
    common::cacherChargement(Chargement);
    roiRival(r);

    // The popup is one shared object that others watch; the header only ever
    // opens it, and not again while it is up.
    if (r["construction"]["id"].entier() >= 1 && FinirConctruction1 &&
        !FinirConctruction1->activeSelf())
        common::ouvrir(FinirConctruction1);
}

// The usual key names. They fill ClesStocks by position, so their order must follow that type's
// fields.
void Header::ecrireStocks(const common::Valeur& stock, Stocks lesquels) {
    ecrireStocks(stock, {"bois", "terre", "pierre", "nourriture"}, lesquels);
}

// For replies that name the stocks differently: cles says which key holds which stock.
void Header::ecrireStocks(const common::Valeur& stock, const ClesStocks& cles, Stocks lesquels) {
    // The texts' names differ from the stocks they show: wood goes to CaurisText, earth to OrText
    // and stone to FerText.
    const std::pair<const char*, Texte*> textes[] = {{cles.nourriture, &NourritureText},
                                                     {cles.terre, &OrText},
                                                     {cles.pierre, &FerText},
                                                     {cles.bois, &CaurisText}};
    for (const auto& [cle, texte] : textes) {
        const common::Valeur v = stock[cle];
        // With Tous a key the reply lacks is written as well; otherwise its text keeps the figure
        // it had, which suits a reply carrying part of the stocks.
        if (lesquels == Stocks::Tous || v.existe()) common::ecrire(*texte, v.texte());
    }
}

// ---- prefab --------------------------------------------------------------

namespace {

// The bar is a band across the top of the screen: rows laid out by layout
// groups, and the three prompt panels below it, outside the layout.
struct Fabrique {
    // Borrowed, not owned: a Fabrique lives no longer than the buildHeader call that makes it.
    engine::Scene& scene;

    // The size is a starting value; inside a row the layout group and the child's LayoutElement
    // decide.
    engine::Object& objet(const std::string& nom, engine::Object& parent, bool actif = true) {
        engine::Object& o = engine::ui::element(scene, parent, nom, engine::ui::at(0, 0, 100, 24));
        if (!actif) o.setActive(false);
        return o;
    }
    // Gives the row a height of 22 in the header's vertical layout, whatever its children measure.
    engine::Object& rangee(const std::string& nom, engine::Object& parent) {
        engine::Object& o = objet(nom, parent);
        o.addComponent<engine::HorizontalLayoutGroup>().setSpacing(4);
        o.addComponent<engine::LayoutElement>().setPreferredHeight(22);
        return o;
    }
    engine::Object& panneau(const std::string& nom, engine::Object& parent, float y) {
        engine::Object& o =
            engine::ui::panel(scene, parent, nom, engine::ui::at(0, y, 520, 160)).object();
        // The root stacks its children, so without this the panel would be taken for one more row
        // and its y ignored.
        o.addComponent<engine::LayoutElement>().setIgnoreLayout(true);
        auto& groupe = o.addComponent<engine::VerticalLayoutGroup>();
        groupe.setPadding({8, 8, 8, 8});
        groupe.setSpacing(4);
        // Built hidden, as a prompt has nothing to say before a reply brings its text.
        o.setActive(false);
        return o;
    }
    engine::Text& texte(const std::string& nom, engine::Object& parent, const char* initial = "") {
        return engine::ui::text(scene, parent, nom, engine::ui::at(0, 0, 100, 22), initial, 14);
    }
    engine::Image& image(const std::string& nom, engine::Object& parent) {
        return engine::ui::image(scene, parent, nom, engine::ui::at(0, 0, 24, 24));
    }
    // A caption of the bar's own, as wide as its text, in a row laid out
    // from its children's widths.
    engine::Text& legende(const std::string& nom, engine::Object& parent, const std::string& texte,
                          int taille = 12) {
        engine::Text& t = libelle(nom, parent, texte, taille);
        // Measured once from the initial text. If the caption is changed later its width has to be
        // set again.
        largeur(t.object(), largeurTexte(texte, taille));
        return t;
    }
    // Sets no width of its own, so the row shares out the space; legende adds the measured width.
    engine::Text& libelle(const std::string& nom, engine::Object& parent, const std::string& texte,
                          int taille) {
        engine::Text& t =
            engine::ui::text(scene, parent, nom, engine::ui::at(0, 0, 100, 22), texte, taille);
        t.alignment = engine::TextAnchor::MiddleLeft;
        return t;
    }
    static void largeur(engine::Object& o, float l) {
        // Reuses the object's element when there is one, so a width set twice replaces the first
        // instead of adding a second element.
        auto* e = o.getComponent<engine::LayoutElement>();
        (e ? *e : o.addComponent<engine::LayoutElement>()).setPreferredWidth(l);
    }
    // About the width the window's font gives the text: half the size per
    // character (the font's average), counted in UTF-8 code points.
    static float largeurTexte(const std::string& texte, int taille) {
        size_t n = 0;
        // Bytes of the form 10xxxxxx continue a character in UTF-8 and are not counted: an
        // accented e takes two bytes and counts as one.
        for (unsigned char c : texte)
            if ((c & 0xC0) != 0x80) ++n;
        // "Caserne" at size 12 gives 0.5 * 12 * 7 + 4 = 46, the 4 being a little slack.
        return 0.5f * static_cast<float>(taille) * static_cast<float>(n) + 4.0f;
    }
    // A row whose children keep their own widths, left to right.
    engine::Object& rangeeSerree(const std::string& nom, engine::Object& parent, float ecart) {
        engine::Object& o = rangee(nom, parent);
        // Present for certain, since rangee has just added it.
        auto& g = *o.getComponent<engine::HorizontalLayoutGroup>();
        // With expansion on, the group would spread the spare width over the children and undo
        // their measured widths.
        g.setChildForceExpandWidth(false);
        g.setSpacing(ecart);
        return o;
    }
    // A button with a caption child named "Text".
    engine::Button& bouton(const std::string& nom, engine::Object& parent,
                           engine::Text** legende = nullptr, bool actif = true) {
        engine::Button& b =
            engine::ui::button(scene, parent, nom, "", engine::ui::at(0, 0, 100, 22));
        // Relies on ui::button naming its caption child "Text"; the result of find is used without
        // a test.
        b.object().find("Text")->getComponent<engine::Text>()->fontSize = 13;
        // Hands the caption back to callers that fill it later; a null pointer means the caller
        // has no use for it.
        if (legende) *legende = engine::ui::captionOf(b);
        if (!actif) b.object().setActive(false);
        return b;
    }
};

// Connects a tap to a Header method. Arguments after the method are stored with it, which is how
// one Btnescription serves all the description buttons.
template <class... Args>
void lier(engine::Button& bouton, Header& header, Args... appel) {
    bouton.onClick.addListener(engine::ui::call(header, appel...));
}

// Unit unlock objectives and power markers.
void rangeesObjectifs(Fabrique& f, Header& h, engine::Object& racine) {
    // Unit unlock objectives: per band its lock, its name and the buildings
    // it needs, whose captions the reply paints green or red.
    engine::Object& objectifs = f.rangeeSerree("Objectifs", racine, 14);
    // Pointers to members let one loop fill numbered fields: index 0 stands for the fields ending
    // in 1. The tables here must keep the same order.
    const std::array<engine::Ref<engine::Object> Header::*, 6> loks{
        &Header::lok1, &Header::lok2, &Header::lok3, &Header::lok4, &Header::lok5, &Header::lok6};
    const std::array<engine::Ref<engine::Text> Header::*, 6> casernes{
        &Header::CaserneText1, &Header::CaserneText2, &Header::CaserneText3,
        &Header::CaserneText4, &Header::CaserneText5, &Header::CaserneText6};
    const std::array<engine::Ref<engine::Text> Header::*, 6> assemblees{
        &Header::AssembleeText1, &Header::AssembleeText2, &Header::AssembleeText3,
        &Header::AssembleeText4, &Header::AssembleeText5, &Header::AssembleeText6};
    // The first two bands have no such building; null marks that and the loop skips the caption.
    const std::array<engine::Ref<engine::Text> Header::*, 6> maisons{nullptr,
                                                                     nullptr,
                                                                     &Header::MaisonSofaText3,
                                                                     &Header::MaisonSofaText4,
                                                                     &Header::MaisonSofaText5,
                                                                     &Header::MaisonSofaText6};
    // The bands in the objectives' order (fugasse to soldate).
    static constexpr const char* kBandes[6] = {"Fugasse", "Feu",    "Concierge",
                                               "Barbare", "Tueuse", "Soldate"};
    for (size_t i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        engine::Object& objectif = f.rangeeSerree("Objectif" + n, objectifs, 4);
        engine::Object& lok = f.image("lok" + n, objectif).object();
        // An image has no text to measure, and the row does not stretch its children, so the width
        // is given by hand.
        Fabrique::largeur(lok, 14);
        h.*loks[i] = lok;
        f.legende("BandeText" + n, objectif, kBandes[i]);
        h.*casernes[i] = f.legende("CaserneText" + n, objectif, "Caserne");
        h.*assemblees[i] = f.legende("AssembleeText" + n, objectif, "Labo");
        if (maisons[i]) h.*maisons[i] = f.legende("MaisonSofaText" + n, objectif, "Soldates");
    }

    // The power tier reached, then the four objectives of the game (their
    // captions are the game-information menu's page titles). The current
    // pseudo lies in this row's middle, outside its layout.
    engine::Object& marqueurs = f.rangeeSerree("Puissance", racine, 4);
    f.legende("PuissanceTitre", marqueurs, "Puissance");
    const std::array<engine::Ref<engine::Object> Header::*, 5> paliers{
        &Header::lok01, &Header::lok02, &Header::lok03, &Header::lok04, &Header::lok05};
    for (size_t i = 0; i < paliers.size(); ++i) {
        engine::Object& palier = f.image("lok0" + std::to_string(i + 1), marqueurs).object();
        Fabrique::largeur(palier, 76);
        // No tier is reached until a home reply says which.
        palier.setActive(false);
        h.*paliers[i] = palier;
    }
    engine::Object& ecart = f.objet("Ecart", marqueurs);
    // The one flexible child of the row: it takes the spare width and pushes the objectives to the
    // right end.
    ecart.addComponent<engine::LayoutElement>().setFlexibleWidth(1);
    f.legende("ObjectifsTitre", marqueurs, "Objectifs", 13);
    const std::array<engine::Ref<engine::Button> Header::*, 4> boutonsObjectif{
        &Header::ObjectifButton1, &Header::ObjectifButton2, &Header::ObjectifButton3,
        &Header::ObjectifButton4};
    // Fixed by hand, as the captions are still empty here and could not be measured.
    static constexpr float kLargeursObjectif[4] = {110, 80, 170, 80};
    for (size_t i = 0; i < boutonsObjectif.size(); ++i) {
        engine::Text* t = nullptr;
        engine::Button& b = f.bouton("ObjectifButton" + std::to_string(i + 1), marqueurs, &t);
        Fabrique::largeur(b.object(), kLargeursObjectif[i]);
        h.*boutonsObjectif[i] = b;
        // The first button's caption is the one kept as a field of the header.
        if (i == 0) h.ObjectifButtonText1 = *t;
    }
}

// The advisor's, the heroes' and the prediction's prompts.
void invites(Fabrique& f, Header& h, engine::Object& racine) {
    // Advisor prompt.
    engine::Object& zimor = f.panneau("MessageZimor", racine, -180);
    // The prompts are 160 high and stand 170 apart, at -180, -350 and -520, so all three can be
    // open with a gap of 10 between them.
    h.MessageZimor = zimor;
    h.MessageZimorText = f.texte("MessageZimorText", zimor);
    // Gets no action here: lierBoutonsHeader connects it to the hub.
    h.FermerZimor = f.bouton("FermerZimor", zimor).object();
    engine::Button& bataille = f.bouton("FermerBataille", zimor);
    h.FermerBataille = bataille.object();
    // The battle answer belongs to a battle prompt, which shows it; the
    // tutorial's texts use the same panel without it.
    bataille.object().setActive(false);
    lier(bataille, h, &Header::fermerBataille);

    // Hero prompt.
    engine::Object& sofas = f.panneau("MessageDeSofas", racine, -350);
    h.MessageDeSofas = sofas;
    h.MessageDeSofasImage = f.image("MessageDeSofasImage", sofas);
    h.NomDeSofasText = f.texte("NomDeSofasText", sofas);
    h.MessageDeSofasText = f.texte("MessageDeSofasText", sofas);
    lier(f.bouton("fermerSofas", sofas), h, &Header::fermerSofas);
    h.RikkamBosulet = "RikkamBosulet";
    h.Olbarekd = "Olbarekd";
    h.VenhaldditQuorrinel = "VenhaldditQuorrinel";
    h.BremutoLisandu = "BremutoLisandu";
    h.YoltanVenhaldditHestralon = "YoltanVenhaldditHestralon";
    h.KelbrunPatrevoDulvesk = "KelbrunPatrevoDulvesk";

    // Prediction warning.
    engine::Object& prediction = f.panneau("MessagePrediction", racine, -520);
    h.MessagePrediction = prediction;
    h.MessagePredictionImage = f.image("MessagePredictionImage", prediction);
    h.NomPredictionText = f.texte("NomPredictionText", prediction);
    h.MessagePredictionText = f.texte("MessagePredictionText", prediction);
    lier(f.bouton("fermerMessagePrediction", prediction), h, &Header::fermerMessagePrediction);
    h.Djinetigi = "Djinetigi";
    h.Touraboumassa = "Touraboumassa";
    h.Colomassa = "Colomassa";
    h.Mori = "Mori";
}

}  // namespace

// Builds the bar from top to bottom: the vertical group stacks the rows in the order they are
// created, so moving a block of this function moves its row on screen. Six rows of 22, five gaps
// of 2 and the padding of 4 above and below need 150 in height; a seventh row would need 24 more.
HeaderPrefab buildHeader(engine::Scene& scene, engine::Object& parent) {
    Fabrique f{scene};
    engine::Object& racine =
        engine::ui::panel(scene, parent, "Header", engine::ui::top(kHauteurEntete)).object();
    auto& lignes = racine.addComponent<engine::VerticalLayoutGroup>();
    lignes.setPadding({4, 4, 4, 4});
    lignes.setSpacing(2);
    auto& h = racine.addComponent<Header>();

    // Stocks, diamonds, consumption, messages, empire name and portrait.
    engine::Object& stocks = f.rangee("Stocks", racine);
    h.CaurisText = f.texte("CaurisText", stocks);
    h.OrText = f.texte("OrText", stocks);
    h.FerText = f.texte("FerText", stocks);
    h.NourritureText = f.texte("NourritureText", stocks);
    h.NombreEnConsommationText = f.texte("NombreEnConsommationText", stocks);
    engine::Object& diamant = f.bouton("DiamantButton", stocks).object();
    h.DiamantButton = diamant;
    // The count in the button's left part, beside its centred caption.
    h.NombreDeDiamantText = engine::ui::text(
        scene, diamant, "NombreDeDiamantText",
        engine::ui::Placement{{0, 0}, {0.3f, 1}, {0.5f, 0.5f}, {4, 0}, {-4, 0}}, "", 13);
    h.MandingNombreDeDiamantText = f.texte("MandingNombreDeDiamantText", stocks);
    h.NomEmpireText = f.texte("NomEmpireText", stocks);
    // The portrait's frame holds one letter at this size: its caption says
    // whose it is.
    f.libelle("PortraitTitre", stocks, "Mon portrait", 13).alignment =
        engine::TextAnchor::MiddleRight;
    // Without a sprite until a reply gives the avatar's number; the names below are what
    // appliquerAccueil chooses from.
    h.m_avatar = f.image("m_avatar", stocks);
    h.Avatar1 = "Avatar1";
    h.Avatar2 = "Avatar2";
    h.Avatar3 = "Avatar3";
    h.Avatar4 = "Avatar4";
    h.Avatar5 = "Avatar5";
    h.Avatar6 = "Avatar6";

    // The nine menu buttons with their captions, and the badges.
    engine::Object& menu = f.rangee("Menu", racine);
    // Collected for the returned prefab, since the menu's actions belong to the hub and are
    // connected later by lierBoutonsHeader.
    BoutonsMenu boutons;
    struct Entree {
        const char* nom;
        engine::Ref<engine::Text> Header::*legende;
        engine::Ref<engine::Button> BoutonsMenu::*bouton;
    };
    // One line a button, from left to right: its object's name, the header field for its caption
    // and the prefab field for the button itself.
    static constexpr Entree kMenu[] = {
        {"ArmeeButton", &Header::ArmeeButtonText, &BoutonsMenu::armee},
        {"TerritoireButton", &Header::TerritoireButtonText, &BoutonsMenu::territoire},
        {"AllianceButton", &Header::AllianceButtonText, &BoutonsMenu::alliance},
        {"ClassementButton", &Header::ClassementButtonText, &BoutonsMenu::classement},
        {"ConquerantButton", &Header::ConquerantButtonText, &BoutonsMenu::conquerant},
        {"MessagerieButton", &Header::MessagerieButtonText, &BoutonsMenu::messagerie},
        {"TchatButton", &Header::TchatButtonText, &BoutonsMenu::tchat},
        {"MandingButton", &Header::MandingButtonText, &BoutonsMenu::manding},
        {"ParametreButton", &Header::ParametreButtonText, &BoutonsMenu::parametre},
    };
    for (const Entree& e : kMenu) {
        engine::Text* legende = nullptr;
        boutons.*e.bouton = f.bouton(e.nom, menu, &legende);
        // Set by bouton through its third argument, so it can be used without a test.
        h.*e.legende = *legende;
    }
    // Looked up by name, and so after the loop that creates it.
    engine::Object& messagerie = *menu.find("MessagerieButton");
    // The unread count: a badge in the button's right end, its number inside it.
    h.NombreMessagessPanel =
        engine::ui::panel(scene, messagerie, "NombreMessagessPanel",
                          engine::ui::Placement{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-3, 0}, {20, 16}},
                          {0.8f, 0.1f, 0.1f, 1.0f})
            .object();
    // A child of the badge, so hiding the badge hides the number with it.
    h.NombreMessageText = engine::ui::text(scene, *h.NombreMessagessPanel, "NombreMessageText",
                                           engine::ui::fill(), "", 11);
    // These three start hidden, and appliquerAccueil shows them when a reply calls for it.
    h.TutoButton = f.bouton("TutoButton", menu, nullptr, false).object();
    h.QuizButton = f.bouton("QuizButton", menu, nullptr, false);
    h.InfoColonisationButton = f.bouton("InfoColonisationButton", menu, nullptr, false).object();

    rangeesObjectifs(f, h, racine);
    invites(f, h, racine);

    // The rival king, the description buttons and the close buttons.
    engine::Object& actions = f.rangee("Actions", racine);
    // Also built hidden; a tap runs voirProfil, which needs the rival's data from a reply.
    engine::Button& roi = f.bouton("ButtonVorkhal", actions, nullptr, false);
    h.ButtonVorkhal = roi.object();
    lier(roi, h, &Header::voirProfil);
    engine::Object& descriptions = f.rangee("Descriptions", racine);
    for (std::string_view cle : CleDescription::entete) {
        // An own string, because the key is a view and the listener keeps the name until the
        // button is tapped. The same name serves as object name, caption and argument.
        const std::string nom(cle);
        engine::Text* t = nullptr;
        lier(f.bouton(nom, descriptions, &t), h, &Header::Btnescription, nom);
        t->text = nom;
    }
    // The order is the one update uses for its screens; change both together.
    const std::pair<const char*, void (Header::*)()> fermetures[] = {
        {"fermerColonisation", &Header::fermerColonisation},
        {"fermerMesColonies", &Header::fermerMesColonies},
        {"fermerInfoColonisation", &Header::fermerInfoColonisation},
        {"fermerTchat", &Header::fermerTchat}};
    for (size_t i = 0; i < std::size(fermetures); ++i) {
        engine::Button& fermer = f.bouton(fermetures[i].first, actions);
        lier(fermer, h, fermetures[i].second);
        // update shows it once its screen is open.
        fermer.object().setActive(false);
        h.BoutonsFermer[i] = fermer.object();
    }

    return HeaderPrefab{racine, h, boutons};
}

// Second step after buildHeader, for the buttons whose actions lie outside the header. Listeners
// are added and not replaced, so calling it twice for one header would run each action twice a
// tap. header.header must be set; the camera may be null.
void lierBoutonsHeader(const HeaderPrefab& header, ScreenManager& hub, changerCamera* camera) {
    engine::Ref<ScreenManager> h(hub);
    engine::Ref<changerCamera> c(camera);
    // Connects a button to a hub operation and passes over a button that is not there. The hub is
    // tested at the moment of the tap, so a tap without a hub does nothing.
    auto lierHub = [h](const engine::Ref<engine::Button>& bouton, void (ScreenManager::*op)()) {
        if (!bouton) return;
        bouton->onClick.addListener([h, op] {
            if (h) std::invoke(op, *h);
        });
    };
    const BoutonsMenu& m = header.menu;
    lierHub(m.armee, &ScreenManager::BtnArmee);
    lierHub(m.territoire, &ScreenManager::BtnTerritoire);
    lierHub(m.alliance, &ScreenManager::BtnAlliance);
    lierHub(m.classement, &ScreenManager::BtnClassement);
    // This button has two listeners, the camera's and then the hub's, each with its own test;
    // without a camera the hub's still runs.
    if (m.conquerant)
        m.conquerant->onClick.addListener([c] {
            if (c) c->BtnConquerant();
        });
    lierHub(m.conquerant, &ScreenManager::BtnConquerant);
    lierHub(m.messagerie, &ScreenManager::BtnMessagerie);
    lierHub(m.tchat, &ScreenManager::BtnTchat);
    lierHub(m.manding, &ScreenManager::BtnManding);
    lierHub(m.parametre, &ScreenManager::BtnParametre);

    const Header& x = *header.header;
    // The header keeps some buttons as plain objects. This gets the button back, or null for an
    // unset object, which lierHub then skips.
    auto boutonDe = [](const engine::Ref<engine::Object>& o) -> engine::Ref<engine::Button> {
        return o ? o->getComponent<engine::Button>() : nullptr;
    };
    lierHub(boutonDe(x.TutoButton), &ScreenManager::BtnTuto);
    lierHub(boutonDe(x.DiamantButton), &ScreenManager::BtnAchatDiamant);
    lierHub(x.QuizButton, &ScreenManager::BtnQuizEncours);
    lierHub(boutonDe(x.InfoColonisationButton), &ScreenManager::BtnInfColonisation);
    // The advisor panel is the hub's too: its plain close button is the hub's.
    hub.PanelZimor = x.MessageZimor;
    lierHub(boutonDe(x.FermerZimor), &ScreenManager::FermerPanelZimor);
}

}  // namespace shell
