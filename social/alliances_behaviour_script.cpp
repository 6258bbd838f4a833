// Sections: the tables; lifecycle; page switches; actions; the reply; the prefab.
#include "social/alliances_behaviour_script.hpp"

#include <utility>

#include "social/tchat.hpp"

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/type_medaille.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/formulaire.hpp"
#include "shell/list_view/copie_liste.hpp"
#include "shell/list_view/ligne_simple.hpp"
#include "shell/list_view/table_view_prefab.hpp"
#include "shell/panneaux.hpp"
#include "social/invitations_alliance.hpp"
#include "social/listes_alliances.hpp"
#include "social/membres_alliance.hpp"
#include "social/pacte.hpp"

namespace social {

using H = AlliancesBehaviourScript;

// ---- the tables ----

namespace {

// Both the requirement marks and the emblem marks use kVert. kRouge has one use, the text of a
// requirement that isn't met.
constexpr glm::vec4 kVert{0, 1, 0, 1};
constexpr glm::vec4 kRouge{1, 0, 0, 1};

// The own view's captions, in the reply's order.
struct Libelle {
    // The key is looked up under the reply's "alliance" entry, not at its top level.
    const char* cle;
    // A pointer to member, so one static table serves whichever hub instance is being filled. Null
    // marks a caption that isn't a Text of the hub, and the fill loop skips it.
    engine::Ref<engine::Text> H::*texte;
};
// appliquerPropre walks this table on each reply for a player in an alliance, so a new plain
// caption needs one row here and nothing more. The two null rows are written separately with
// ecrirePlaceholder, which takes the input and not a Text.
const Libelle kLibellesPropres[] = {
    {"QuitterHeader", &H::QuitterAllianceHeader},
    {"diplomatie", &H::DiplomatieAllianceHeader},
    {"autorisation", &H::MessageAutorisationText},
    {"puissance", &H::PuissanceDataText},
    {"territoire", &H::TerritoireDataText},
    {"nombrealliance", &H::NombreAllianceTitreText},
    {"QuitterAlliance", &H::QuitterAllianceButtonText},
    {"lesMembre", &H::MembreAllianceTitreJoueurHeader},
    {"labelNom", &H::NomAllianceNomText},
    {"nomInputPlaceholder", nullptr},  // NomAllianceInput's placeholder
    {"changerNomAlliance", &H::RegisterNomAllianceButtonText},
    {"sujetInputPlaceholder", nullptr},  // SujetMessageAllianceInput's placeholder
    {"envoyerMessage", &H::EnvoyerMessageAllianceButtonText},
    {"AllianceMedaillesGagnees", &H::MedaillesAllianceText},
    {"Attribuer", &H::AppliquerRangsAllianceButtonText},
    {"nomallier", &H::RangNomTitreText},
    {"nomrang", &H::RangRangTitreText},
    {"quitterMessage", &H::QuitterAllianceMessageText},
    {"VosInvitationHeader", &H::VosInvitationAllianceHeader},
    {"VosInvitations", &H::VosInvitationButtonText},
};

// The army table: the label keyed by unit kind, the count by the band's
// hero word; the names of their texts.
struct LigneArmee {
    const char* libelle;
    const char* nombre;
    const char* texte;  // "<texte>Text" and "Nombre<texte>Text"
};
// The row number ties three places together. pagesVue builds armeeLibelles[k] and armeeNombres[k]
// from row k, and appliquerPropre fills the same two from it. Reordering rows moves label and
// count together, but a further row needs room in both member arrays.
const LigneArmee kArmeeAlliance[] = {
    {"soldate", "kelbrunpatrev", "KelbrunPatrev"}, {"fugasse", "rikkambosulet", "RikkamBosulet"},
    {"feu", "olbareku", "OlbarenkMuzendi"},        {"concierge", "venhaldquorrine", "Quorrine"},
    {"tueuse", "yoltanvenhald", "YoltanVenhald"},  {"barbare", "bremutolisandu", "BremutoLisandu"},
    {"tank", "telvioorvanel", "TelvioOrvanel"},    {"artilleuse", "sorciere", "Sorciere"},
};

// Keys of the rank captions, in the order of the rank dropdown. A blank entry precedes them, so
// the value sent to the server is the index here plus one: RangModerateur, at index 3, is sent as
// "&rang=4". Changing the order changes which rank the server receives.
const char* const kRangs[] = {"RangFondateur", "RangAdministrateur", "RangDiplomatate",
                              "RangModerateur", "RangMembre"};

// One requirement line: met shows the mark and hides the go-to button.
void ligneExigence(bool atteinte, const engine::Ref<engine::Text>& ligne,
                   const engine::Ref<engine::Image>& marque,
                   const engine::Ref<engine::Object>& aller) {
    common::afficher(aller, !atteinte);
    common::afficher(marque, atteinte);
    // The text may be unset, hence the test. The colour is set both ways, so a line that was green
    // turns red again when a later reply falls below the threshold.
    if (ligne) ligne->color = atteinte ? kVert : kRouge;
}

}  // namespace

// ---- lifecycle ----

common::RequeteServeur H::requete() const {
    // Each request of the hub starts from this address and the login as it stands at the call. The
    // object is returned by value, so a caller can chain its own litteral and valeur pieces
    // without touching another request.
    common::RequeteServeur r(*this, "/alliance?id=");
    r.valeur(common::lire(Alliancelogin));
    return r;
}

std::string H::adresse() const { return requete().adresse(); }

void H::start() {
    // test is true for the opening request and for player actions, and false for the timed
    // refresh. ListeAlliance passes it to envoyer with the Chargement overlay, so it has to be set
    // before the routine starts.
    test = true;
    startRoutine(ListeAlliance(adresse()));
    // The first timed refresh is counted from here, not from the arrival of the first reply.
    temps = time();
    recreerListes();
}

// Runs the timed refresh: the same request as start, then new copies of the visible lists. When
// cederAuCadeau returns true the rest of the frame is skipped, so no request leaves from a hub
// that has given way.
void H::update() {
    // The root builds a fresh screen when the alliance button next shows it.
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    // Lowered on each frame that gets this far, before the deadline test reads it. A refresh
    // started below therefore goes out with test false, while start and envoyerAction raise it
    // again for their own requests.
    test = false;
    if (!common::echeance(time(), temps, test, kIntervalle)) return;
    startRoutine(ListeAlliance(adresse()));
    recreerListes();
}

// Puts a new copy of a list prefab under its parent for each of the four pages that is showing,
// with kVieListe as its lifetime. Hidden pages are skipped, so they cost no copy. A page opened
// between two refreshes gets its list at the next one, since the tab buttons don't call this.
void H::recreerListes() {
    struct Liste {
        Objet H::*page;
        engine::Prefab H::*modele;
        Objet H::*parent;
    };
    // Each row joins a page, the prefab to copy and the container that receives it. buildAlliances
    // fills all three, and a page missing from this table would keep an empty container.
    static constexpr Liste kListes[] = {
        {&H::InvitationsAlliance, &H::InvitationIndividuel, &H::InvitationIndividuelparents},
        {&H::InvitationListeAlliancePanel, &H::AllianceInvitation, &H::AllianceInvitationparents},
        {&H::MembresAlliance, &H::MembreAlliance, &H::MembreAllianceparents},
        {&H::DiplomatieAlliance, &H::PacteAlliance, &H::PacteAllianceparents},
    };
    for (const Liste& l : kListes) {
        const Objet& page = this->*l.page;
        const engine::Prefab& modele = this->*l.modele;
        const Objet& parent = this->*l.parent;
        // The page reference is tested first because activeSelf is called through it.
        if (page && page->activeSelf()) shell::copierListe(scene(), modele, parent, kVieListe);
    }
}

// ---- page switches ----

std::array<H::Objet*, 15> H::pages() {
    // The set that a tab change, the requests button and the directory button work on. The three
    // settings sub-pages are included, so leaving the settings closes them too. A new page must be
    // added here and the array size raised, or it would stay open under the next tab. Addresses of
    // the members are returned so that callers can tell pages apart by comparing pointers.
    return {&ParametreAlliance,
            &VueGlobaleAlliance,
            &MembresAlliance,
            &MessageAlliance,
            &RangsAlliance,
            &QuitterAlliance,
            &DiplomatieAlliance,
            &NomAlliance,
            &InvitationsAlliance,
            &InvitationListeAlliancePanel,
            &MessageAutorisationAlliance,
            &ListesAlliances,
            &ListeInvitationPanel,
            &ArmeeAlliance,
            &Listes};
}

// Compares the player's rank with the given names, by exact text. The rank comes from the last
// reply applied, so a promotion counts here only once a new reply has arrived.
bool H::rangParmi(std::initializer_list<const char*> noms) const {
    const std::string rang = Tableau["alliance"]["NomRang"].texte();
    for (const char* n : noms)
        if (rang == n) return true;
    return false;
}

// Switches the own view to one tab. The title picks a row, the rank decides whether it is allowed,
// and each page is then shown or hidden in one pass. For example "DiplomatieAlliance" clicked by a
// kModerateur matches neither kFondateur nor kDiplomate, so the other pages are hidden and
// MessageAutorisationAlliance shows alone.
void H::BtnClosePanel(const std::string& titre) {
    struct Onglet {
        const char* titre;
        std::vector<const char*> rangs;  // empty: every rank
        std::vector<Objet H::*> montres;
    };
    static const Onglet kOnglets[] = {
        {"VueGlobaleAlliance", {}, {&H::VueGlobaleAlliance}},
        // The settings tab shows its renaming sub-page to every rank; the
        // sub-page's own button is the one that asks for a rank.
        {"Parametre", {}, {&H::ParametreAlliance, &H::NomAlliance}},
        {"MembresAlliance", {}, {&H::MembresAlliance}},
        {"ArmeeAlliance", {}, {&H::ArmeeAlliance}},
        {"MessageAlliance", {kFondateur, kModerateur}, {&H::MessageAlliance}},
        {"DiplomatieAlliance", {kFondateur, kDiplomate}, {&H::DiplomatieAlliance}},
        {"InvitationsAlliance", {kFondateur, kDiplomate}, {&H::InvitationsAlliance}},
    };
    for (const Onglet& o : kOnglets) {
        if (titre != o.titre) continue;
        // An empty rank list grants access at once. Otherwise one matching rank is enough.
        bool permis = o.rangs.empty();
        for (const char* r : o.rangs) permis = permis || rangParmi({r});
        for (Objet* page : pages()) {
            bool montre = false;
            if (permis) {
                // A tab may open more than one page, so the page is compared with each entry of
                // montres. With "Parametre", ParametreAlliance and NomAlliance come out true while
                // RangsAlliance and QuitterAlliance come out false and are closed.
                for (Objet H::*m : o.montres) montre = montre || page == &(this->*m);
            } else {
                montre = page == &MessageAutorisationAlliance;
            }
            common::afficher(*page, montre);
        }
        // Titles are unique in the table, so the first match ends the work. An unknown title
        // matches no row and leaves the screen as it was.
        return;
    }
}

// Switches between the sub-pages inside the settings tab, leaving the tab itself open. The ranks
// asked for differ by sub-page: renaming takes kFondateur or kModerateur, ranks take kFondateur or
// kAdministrateur, and leaving is open to everyone.
void H::BtnParmetre(const std::string& titre) {
    struct SousPage {
        const char* titre;
        std::vector<const char*> rangs;
        Objet H::*page;
    };
    static const SousPage kSousPages[] = {
        {"NomAlliance", {kFondateur, kModerateur}, &H::NomAlliance},
        {"RangsAlliance", {kFondateur, kAdministrateur}, &H::RangsAlliance},
        {"QuitterAlliance", {}, &H::QuitterAlliance},
    };
    for (const SousPage& s : kSousPages) {
        if (titre != s.titre) continue;
        bool permis = s.rangs.empty();
        for (const char* r : s.rangs) permis = permis || rangParmi({r});
        // One condition both opens the chosen sub-page and closes the other two. When the rank is
        // refused it is false for all three, so the refusal message doesn't appear beside a form
        // the player may not use.
        for (Objet H::*p : {&H::RangsAlliance, &H::QuitterAlliance, &H::NomAlliance})
            common::afficher(this->*p, permis && p == s.page);
        // Also hides the message after an allowed click, which clears a refusal left by an earlier
        // one.
        common::afficher(MessageAutorisationAlliance, !permis);
        return;
    }
}

void H::BtnListeInvitation() {
    // The same two ranks as the InvitationsAlliance tab in BtnClosePanel. The two places are
    // separate, so a change of rule has to be made in both.
    const bool permis = rangParmi({kFondateur, kDiplomate});
    for (Objet* page : pages()) {
        // The loop skips the two pages whose state depends on the rank. They are set once below,
        // to opposite values, so exactly one of them is asked to show.
        if (page == &ListeInvitationPanel) continue;
        if (page == &MessageAutorisationAlliance) continue;
        common::afficher(*page, false);
    }
    common::afficher(ListeInvitationPanel, permis);
    common::afficher(MessageAutorisationAlliance, !permis);
}

// Opens the directory for a player who already has an alliance. Listes is a child of
// SettingsAlliance, so that view must be on for the list to be seen. Hiding the other pages also
// closes ListesAlliances, the directory meant for players without an alliance.
void H::BtnListeAlliance() {
    common::afficher(SettingsAlliance, true);
    common::afficher(Listes, true);
    for (Objet* page : pages())
        if (page != &Listes) common::afficher(*page, false);
}

void H::BtnFermerListeAlliance() {
    common::afficher(SettingsAlliance, true);
    common::afficher(ListesAlliances, false);
}

// Called from the directory as well as from the own view, so it hides both. The invitations page
// hangs from the root and not from either of them, which is why it stays visible once they are
// off.
void H::BtnAfficherInvitation() {
    common::afficher(InvitationListeAlliancePanel, true);
    common::afficher(ListesAlliances, false);
    common::afficher(SettingsAlliance, false);
    common::afficher(MessageAutorisationAlliance, false);
}

void H::BtnCloseInvitation() {
    common::afficher(InvitationListeAlliancePanel, false);
    // The button doesn't remember where the player came from. The last reply decides instead:
    // possedeAlliances at 0 leads back to the directory, any other number to the own view.
    const bool propre = Tableau["alliance"]["possedeAlliances"].entier() != 0;
    common::afficher(ListesAlliances, !propre);
    common::afficher(SettingsAlliance, propre);
}

void H::BtnCreerAlliance() {
    common::afficher(CreationAlliancePanel, true);
    const common::Valeur a = Tableau["alliance"];
    // The name field and the create button show only if all three thresholds are reached, and
    // being short of one is enough to hide them. The test is made at the click, on the figures of
    // the last reply. The thresholds are the ones appliquer uses to colour the requirement lines,
    // so the two must stay in step.
    common::afficher(DetailleCreationAlliancePanel,
                     a["nbRubis"].entier() >= kDiamants && a["NbreSofas"].entier() >= kGuerriers &&
                         a["niveauAmbassade"].entier() >= kNiveauAmbassade);
}

void H::BtnCloseCreation() {
    common::afficher(CreationAlliancePanel, false);
}

// Any title other than these two changes nothing. "VosRangs" has no panel of its own here: it only
// puts the assignment form away.
void H::BtnAfficherRang(const std::string& titre) {
    if (titre == "Appliquer") common::afficher(AppliquerRang, true);
    if (titre == "VosRangs") common::afficher(AppliquerRang, false);
}

void H::BtnClosInvitation() {
    common::afficher(InvitationAlliancePanel, false);
}

// The codes come from the requirement buttons built in panneauCreation.
void H::Aller(const std::string& lieu) {
    // Where a requirement can be met: the town (its embassy), the army
    // screen, the diamond shop. The screen it leaves for opens as every
    // opener opens a screen, above what was there.
    if (lieu != "am" && lieu != "s" && lieu != "d") return;
    // Pointers to the members are paired with a flag, so the references themselves aren't copied.
    // With "d" the diamond shop opens and the army screen is hidden. With "am" both flags are
    // false, so both screens are hidden and closing the hub is what leaves the town in view.
    for (const auto& [ecran, on] : {std::pair{&SettingsArmees, lieu == "s"},
                                    std::pair{&SettingsAchatDiamant, lieu == "d"}}) {
        if (on)
            common::ouvrir(*ecran);
        else
            common::afficher(*ecran, false);
    }
    common::fermer(*this);
    // The panel is put away as well, so that it isn't still open over the hub after the player has
    // left it through a requirement.
    common::afficher(CreationAlliancePanel, false);
}

// Without a linked chat the click does nothing and the hub stays open, so the player isn't left
// with neither screen.
void H::BtnAllianceTchat() {
    // The chat opens over what was there, on its alliance tab, in the
    // hub's place.
    if (!tchat) return;
    tchat->ouvrirSurAlliance();
    common::fermer(*this);
}

void H::FermerAlliance() {
    common::fermer(*this);
}

// The root too (SettingsAlliances), which builds a fresh hub when it is next
// shown.
void H::DestroyScriptInstance() {
    // The same kFermetureCadeau that update gives to cederAuCadeau, whereas FermerAlliance closes
    // with the default.
    common::fermer(*this, kFermetureCadeau);
}

// buildAlliances attaches this to the message panel as its closing action. The lists share that
// panel, so it closes their messages as well as the hub's own.
void H::fermerZimor() {
    common::afficher(MessageSuccessPanel, false);
}

// ---- actions ----

void H::envoyerAction(const common::RequeteServeur& action) {
    test = true;
    startRoutine(ListeAlliance(action.adresse()));
}

void H::BtnCreer() {
    // The name is sent as typed, with no check on this side, even when the field is empty.
    envoyerAction(requete().litteral("&creer&nom=").valeur(common::lire(CreeationAllianceNomInput)));
}

void H::BtnQuitter(const std::string& titre) {
    envoyerAction(requete().litteral("&quitter=").valeur(titre));
}

void H::BtnChangerNom() {
    envoyerAction(requete().litteral("&rename&nom=").valeur(common::lire(NomAllianceInput)));
}

void H::BtnEnvoyer() {
    // The subject goes before the message, and both are sent even when empty.
    envoyerAction(requete()
                      .litteral("&messages&send&sujet=")
                      .valeur(common::lire(SujetMessageAllianceInput))
                      .litteral("&message=")
                      .valeur(common::lire(MessageAllianceInput)));
}

// Turns two dropdown positions into a request. Entry 0 of the member list is blank, so position n
// stands for the reply's entry n - 1: position 2 reads the name at Tableau["1"]["Membres"]. This
// holds because appliquer replaces Tableau and refills the dropdown from it in the same pass.
void H::BtnAttribuer() {
    const int membre =
        AppliquerRangsAllianceNomDropdown ? AppliquerRangsAllianceNomDropdown->value() : 0;
    // Covers both the blank entry and a dropdown that isn't set, which counts as 0. It also keeps
    // the index below from becoming -1.
    if (membre <= 0) return;
    const int rang = AppliquerRangsAllianceDropdown ? AppliquerRangsAllianceDropdown->value() : 0;
    const std::string pseudo = Tableau[common::texteEntier(membre - 1)]["Membres"].texte();
    // The blank rank entry sends 0; what it means is the server's business.
    envoyerAction(requete().litteral("&rangs&pseudo=").valeur(pseudo).litteral("&rang=").valeur(rang));
}

// titre is the emblem's index from 0, while its button is captioned from 1: the button marked 3
// sends "&avatar=2". Clicking the current emblem sends nothing.
void H::BtnChangerAvatar(int titre) {
    if (titre == Tableau["alliance"]["avatar"].entier()) return;
    envoyerAction(requete().litteral("&avatar=").valeur(titre));
}

// ---- the reply ----

engine::Routine H::ListeAlliance(std::string url) {
    // This local hides the member function requete() for the rest of the body.
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // On failure the routine ends before appliquer, so Tableau still holds the last reply that was
    // applied and the buttons go on working from it.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

// Brings the whole screen in line with one reply: the creation texts first, then the three
// requirements, then the choice between directory and own view, and last the messages. It runs for
// the opening request, each refresh and each action.
void H::appliquer(const common::ReponseServeur& reponse) {
    // Stored before anything else. appliquerPropre reads members, medals and army from Tableau,
    // and the button handlers read ranks and figures from it long after this call has ended.
    Tableau = reponse;
    const common::Valeur a = reponse["alliance"];
    // The general title. For a player in an alliance appliquerPropre overwrites it with the
    // alliance's name later in the same call.
    common::ecrire(NomAllianceHeader, a, "alliance");
    common::ecrire(ButtonCreerAllianceButtonText, a, "labelNomAllianceExple");
    common::ecrire(CreeationAllianceNomText, a, "labelNomAllianceExple");
    common::ecrire(CreeationAllianceCreerText, a, "creerAlliance");
    common::ecrire(CreeationAllianceNomPlaceholder, a, "NomPlaceH");
    common::ecrire(CreeationAlliancePrixText, a, "CreerAlliancePrix");
    common::ecrire(DetailleCreerAllianceText, a, "Detaille");
    common::ecrire(DetailleCreerAllianceAmbassadeText, a, "Ambassade");
    common::ecrire(DetailleCreerAllianceKelbraPatrevText, a, "Kelbrapatrev");
    common::ecrire(DetailleCreerAllianceDiamantText, a, "Diamant");
    common::ecrire(DetailleAllerAmbassadeText, a, "allerA");
    common::ecrire(DetailleAllerKelbraPatrevText, a, "allerA");
    common::ecrire(DetailleAcheterDiamantText, a, "acheter");

    // Read once and used twice, for the embassy line here and for the requests counter below.
    // Reaching the threshold exactly is enough: at kNiveauAmbassade the line is green, one level
    // lower it is red with its go-to button.
    const long long niveau = a["niveauAmbassade"].entier();
    ligneExigence(niveau >= kNiveauAmbassade, DetailleCreerAllianceAmbassadeText,
                  DetailleValideAmbassade, DetailleAllerAmbassade);
    ligneExigence(a["nbRubis"].entier() >= kDiamants, DetailleCreerAllianceDiamantText,
                  DetailleValideDiamant, DetailleAcheterDiamant);
    ligneExigence(a["NbreSofas"].entier() >= kGuerriers, DetailleCreerAllianceKelbraPatrevText,
                  DetailleValideKelbraPatrev, DetailleAllerKelbraPatrev);

    // Below embassy level 5 the leaders' counter keeps its state.
    if (niveau >= kNiveauAmbassade) {
        // The count is compared as text. "0" hides the button, and any other text, an empty one
        // included, shows it. The number isn't rewritten at "0", since the button that carries it
        // is hidden.
        const std::string nombre = a["NombreInvitation"].texte();
        common::afficher(InvitationListeButton, nombre != "0");
        if (nombre != "0" && NombreInvitationsText) NombreInvitationsText->text = nombre;
    }

    // Both branches set the same five objects that depend on membership, the creation panel apart,
    // so a reply moves the screen either way when the player joins or leaves an alliance.
    if (a["possedeAlliances"].entier() == 0) {
        common::afficher(ListesAlliances, true);
        common::afficher(SettingsAlliance, false);
        common::afficher(FermerListeAllianceButton, false);
        common::afficher(ButtonCreerAllianceButton, true);
    } else {
        // Closes the creation panel once the player belongs to an alliance. After a successful
        // BtnCreer this is what takes the form off the screen.
        common::afficher(CreationAlliancePanel, false);
        common::afficher(ButtonCreerAllianceButton, false);
        common::afficher(FermerListeAllianceButton, true);
        common::afficher(ListesAlliances, false);
        common::afficher(SettingsAlliance, true);
        appliquerPropre(a);
    }

    // Messages come after the view has been settled, so they describe what the player now sees.
    // The overlay is removed last, whichever branch was taken.
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

// Fills the own view. The argument must come from the reply already stored in Tableau, because
// members, medals and army are read from there and the rest from the argument.
void H::appliquerPropre(const common::Valeur& a) {
    common::ecrire(NomAllianceHeader, a, "NomAlliance");

    // A choice not yet sent survives a reply that offers the same options in
    // its own list; only a list whose options changed goes back to the blank
    // entry (a member joining leaves the rank the player picked).
    std::vector<std::string> rangs{""};
    // The list already holds a blank entry, so each rank lands one position after its place in
    // kRangs. BtnAttribuer sends that position unchanged.
    for (const char* r : kRangs) rangs.push_back(a[r].texte());
    std::vector<std::string> membres{""};
    // The loop trusts the count only as an upper limit. With NombreMembres at 5 and entries "0" to
    // "2" present, it stops at "3" and the list holds the blank plus three names. Zero or less
    // leaves just the blank.
    const long long nombre = a["NombreMembres"].entier();
    for (long long i = 0; i < nombre; ++i) {
        const common::Valeur m = Tableau[common::texteEntier(i)];
        // A count beyond the entries sent adds no blank members.
        if (!m.existe()) break;
        membres.push_back(m["Membres"].texte());
    }
    common::remplirListeEnGardant(AppliquerRangsAllianceDropdown, rangs);
    common::remplirListeEnGardant(AppliquerRangsAllianceNomDropdown, membres);

    // Null rows are the two placeholders, written just after the loop.
    for (const Libelle& l : kLibellesPropres)
        if (l.texte) common::ecrire(this->*l.texte, a, l.cle);
    common::ecrirePlaceholder(NomAllianceInput, a, "nomInputPlaceholder");
    common::ecrirePlaceholder(SujetMessageAllianceInput, a, "sujetInputPlaceholder");
    common::ecrire(MembreAllianceNomAlliance, a, "NomAlliance");

    // The index is checked before the marks are touched. With 3, Valide[3] is shown and the others
    // hidden, which marks the button captioned 4. A value outside the array leaves the marks as
    // they were, since otherwise every mark would be cleared.
    const long long avatar = a["avatar"].entier();
    if (avatar >= 0 && avatar < static_cast<long long>(Valide.size()))
        for (std::size_t k = 0; k < Valide.size(); ++k)
            common::afficher(Valide[k], static_cast<long long>(k) == avatar);

    // The same rule as the requests counter: only the text "0" hides the button, and the number is
    // then left alone.
    const std::string vos = a["NbreInvitationAlliance"].texte();
    common::afficher(VosInvitationButton, vos != "0");
    if (vos != "0" && VosInvitationNbreText) VosInvitationNbreText->text = vos;

    const common::Valeur medaille = Tableau["medaille"];
    // The index joins three tables that must keep one order: kTypesMedaille gives the reply's key,
    // medailles the text to fill, and kTextesMedaillesAlliance the name given to that text when it
    // was built.
    for (std::size_t k = 0; k < medailles.size(); ++k)
        common::ecrire(medailles[k], medaille, common::kTypesMedaille[k]);
    const common::Valeur armee = Tableau["armee"];
    common::ecrire(ArmeeAllianceText, armee, "armee");
    for (std::size_t k = 0; k < std::size(kArmeeAlliance); ++k) {
        common::ecrire(armeeLibelles[k], armee, kArmeeAlliance[k].libelle);
        common::ecrire(armeeNombres[k], armee, kArmeeAlliance[k].nombre);
    }
    // The warning on the leaving page is for the founder's rank alone. It is decided on each
    // reply, so it goes away if the player's rank changes while the hub is open.
    common::afficher(QuitterAllianceMessagePanel, a["NomRang"].texte() == kFondateur);
}

// ---- the prefab ----

namespace {

namespace ui = engine::ui;
using engine::Object;
using engine::Scene;

// Texts start empty and centred because their words come from the server's reply. Until the first
// one is applied, these labels show nothing.
engine::Ref<engine::Text> texte(Scene& s, Object& parent, const std::string& nom,
                                const ui::Placement& ou, int taille = 16) {
    auto& t = ui::text(s, parent, nom, ou, "", taille);
    t.alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

// A page: a panel between the tab row and the bottom buttons, hidden.
Object& page(Scene& s, Object& parent, const std::string& nom) {
    // The panel stretches with its parent. A height 172 short and a centre 22 lower leave 86 + 22
    // = 108 at the top and 86 - 22 = 64 at the bottom. The tabs end at 96 from the top and the
    // buttons at 56 from the bottom, so a page covers neither.
    Object& p =
        ui::panel(s, parent, nom, ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -22}, {-16, -172}},
                  glm::vec4(0.22f, 0.17f, 0.12f, 1))
            .object();
    p.setActive(false);
    return p;
}

// A row of `n` lines in a page, line i from the top.
ui::Placement ligne(int i, float largeur = 520) {
    return ui::corner({0.5f, 1}, 0, -12 - 50.0f * static_cast<float>(i), largeur, 40);
}

// One of the hub's lists, with plain rows until the caller gives it its own.
shell::TableViewSettings liste(const AllianceLiens& liens, const shell::PanneauMessage& panneau,
                               const std::string& nom, const std::string& lien) {
    // Gathers what the hub's lists have in common, so a caller changes just the name, the link and
    // the rows. The link tells the lists apart when they ask for their data.
    shell::TableViewSettings t;
    t.name = nom;
    t.lien = lien;
    t.abonnementlogin = liens.Alliancelogin;
    t.profil = liens.profil;
    t.pacte = liens.pacte;
    t.AttaquerAlliance = liens.AttaquerAlliance;
    t.parents = liens.parents;
    // The lists report into the hub's own message panel, so that panel has to exist before the
    // first call to this function.
    t.zimor = panneau.panel;
    t.MessageSuccessText = panneau.texte;
    t.rowTemplate = shell::ligneSimplePrefab();
    return t;
}

engine::Ref<engine::Text> bouton(Scene& s, Object& parent, const std::string& nom,
                                 const ui::Placement& ou, std::function<void()> clic) {
    // The built-in caption stays empty and a separate text named after the button carries the
    // words, so a reply can write to it. That text is what is returned. Callers that must show or
    // hide the button itself use ui::button directly and keep its object.
    auto& b = ui::button(s, parent, nom, "", ou, std::move(clic));
    return texte(s, b.object(), nom + "Text", ui::fill(4), 15);
}

// The directory's buttons: found an alliance, back to one's own.
void boutonsAnnuaire(Scene& s, H& h, Object& root) {
    auto& b =
        ui::button(s, root, "ButtonCreerAllianceButton", "",
                   ui::corner({0, 0}, 12, 12, 260, 44), ui::call(h, &H::BtnCreerAlliance));
    h.ButtonCreerAllianceButton = b.object();
    h.ButtonCreerAllianceButtonText =
        texte(s, b.object(), "ButtonCreerAllianceButtonText", ui::fill(4), 15);
    // Both buttons of this function start hidden and share one corner. appliquer shows one and
    // hides the other from possedeAlliances, so they don't appear together.
    b.object().setActive(false);
    // In the create button's place, which a member of an alliance never
    // sees: clear of the own view's buttons along the bottom right.
    auto& f = ui::button(s, root, "FermerListeAllianceButton", "Mon alliance",
                         ui::corner({0, 0}, 12, 12, 200, 44),
                         ui::call(h, &H::BtnFermerListeAlliance));
    h.FermerListeAllianceButton = f.object();
    f.object().setActive(false);
}

// The creation panel: the three requirements, then the name and the create
// button once all are met.
void panneauCreation(Scene& s, H& h, Object& root) {
    Object& creation =
        ui::panel(s, root, "CreationAlliancePanel", ui::at(0, 0, 760, 520)).object();
    creation.setActive(false);
    h.CreationAlliancePanel = creation;
    shell::boutonFermer(s, creation, "BtnCloseCreation", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(h, &H::BtnCloseCreation));
    h.DetailleCreerAllianceText =
        texte(s, creation, "DetailleCreerAllianceText", ligne(0, 700), 18);
    struct Exigence {
        const char* ligne;
        const char* marque;
        const char* aller;
        const char* lieu;
    };
    // This array and the four pointer arrays after it are read with the same index, so their
    // orders must match. A fourth requirement means one more entry in each of the five, a higher
    // loop bound, and its threshold in both appliquer and BtnCreerAlliance.
    const Exigence exigences[] = {
        {"DetailleCreerAllianceAmbassadeText", "DetailleValideAmbassade",
         "DetailleAllerAmbassade", "am"},
        {"DetailleCreerAllianceKelbraPatrevText", "DetailleValideKelbraPatrev",
         "DetailleAllerKelbraPatrev", "s"},
        {"DetailleCreerAllianceDiamantText", "DetailleValideDiamant", "DetailleAcheterDiamant",
         "d"},
    };
    engine::Ref<engine::Text>* lignes[] = {&h.DetailleCreerAllianceAmbassadeText,
                                           &h.DetailleCreerAllianceKelbraPatrevText,
                                           &h.DetailleCreerAllianceDiamantText};
    engine::Ref<engine::Image>* marques[] = {
        &h.DetailleValideAmbassade, &h.DetailleValideKelbraPatrev, &h.DetailleValideDiamant};
    engine::Ref<Object>* allers[] = {&h.DetailleAllerAmbassade, &h.DetailleAllerKelbraPatrev,
                                     &h.DetailleAcheterDiamant};
    engine::Ref<engine::Text>* legendes[] = {&h.DetailleAllerAmbassadeText,
                                             &h.DetailleAllerKelbraPatrevText,
                                             &h.DetailleAcheterDiamantText};
    for (int i = 0; i < 3; ++i) {
        const Exigence& e = exigences[i];
        // The rows start at -70, -126 and -182 and are 44 high, so the last ends 226 below the
        // top. The name block begins 290 below the top of this 520-high panel (520 - 10 - 220),
        // which leaves 64 between them.
        const float y = -70 - 56.0f * static_cast<float>(i);
        *lignes[i] = texte(s, creation, e.ligne, ui::corner({0, 1}, 20, y, 420, 44));
        auto& marque =
            ui::image(s, creation, e.marque, ui::corner({0, 1}, 450, y, 40, 40), "", kVert);
        // Marks start hidden while the go-to buttons start visible. The first reply puts each pair
        // in order through ligneExigence.
        marque.object().setActive(false);
        *marques[i] = marque;
        auto& aller = ui::button(s, creation, e.aller, "", ui::corner({0, 1}, 500, y, 220, 44),
                                 ui::call(h, &H::Aller, std::string(e.lieu)));
        *allers[i] = aller.object();
        *legendes[i] = texte(s, aller.object(), std::string(e.aller) + "Text", ui::fill(4), 15);
    }
    // The name and the create button stand only while every requirement is met.
    Object& detail = ui::element(s, creation, "DetailleCreationAlliancePanel",
                                 ui::Placement{{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 220}});
    // BtnCreerAlliance decides on each opening whether this block shows.
    detail.setActive(false);
    h.DetailleCreationAlliancePanel = detail;
    h.CreeationAllianceNomText =
        texte(s, detail, "CreeationAllianceNomText", ui::corner({0.5f, 1}, 0, 0, 600, 36));
    auto& nom = ui::input(s, detail, "CreeationAllianceNomInput",
                          ui::corner({0.5f, 1}, 0, -44, 420, 44));
    h.CreeationAllianceNomInput = nom;
    // The placeholder is kept apart from the input because the reply writes its wording, under
    // "NomPlaceH".
    h.CreeationAllianceNomPlaceholder = nom.placeholder;
    h.CreeationAlliancePrixText =
        texte(s, detail, "CreeationAlliancePrixText", ui::corner({0.5f, 1}, 0, -96, 600, 36));
    h.CreeationAllianceCreerText =
        bouton(s, detail, "CreeationAllianceCreerButton",
               ui::corner({0.5f, 1}, 0, -144, 240, 48), ui::call(h, &H::BtnCreer));
    // Takes both the button's caption and the field, so it can run only after the two have been
    // built.
    shell::envoyerParEntree(h.CreeationAllianceCreerText, {&nom});
}

// The own view's tabs and its buttons to the directory, the chat and the
// invitations.
void ongletsVue(Scene& s, H& h, Object& vue) {
    // The first word of each pair is the title that BtnClosePanel looks for, and must match its
    // table exactly or the tab would do nothing. "Parametre" is such a title and not the name of a
    // page, which is ParametreAlliance. The second word is a fixed caption that no reply changes.
    const std::pair<const char*, const char*> onglets[] = {
        {"VueGlobaleAlliance", "Vue globale"},  {"Parametre", "Paramètres"},
        {"MembresAlliance", "Membres"},         {"ArmeeAlliance", "Armée"},
        {"MessageAlliance", "Message"},         {"DiplomatieAlliance", "Diplomatie"},
        {"InvitationsAlliance", "Invitations"},
    };
    // Tabs are 140 wide and 150 apart. The seventh starts at 8 + 900 = 908 and ends at 1048.
    for (std::size_t i = 0; i < std::size(onglets); ++i)
        ui::button(s, vue, std::string("Onglet") + onglets[i].first, onglets[i].second,
                   ui::corner({0, 1}, 8 + 150.0f * static_cast<float>(i), -56, 140, 40),
                   ui::call(h, &H::BtnClosePanel, std::string(onglets[i].first)));
    // The bottom row is laid out from the right edge with gaps of 8. Widths of 160, 120, 160 and
    // 160 give the offsets 8, 176, 304 and 472, so widening one button means moving those after
    // it.
    ui::button(s, vue, "BtnListeAlliance", "Alliances", ui::corner({1, 0}, -8, 12, 160, 44),
               ui::call(h, &H::BtnListeAlliance));
    ui::button(s, vue, "BtnAllianceTchat", "Tchat", ui::corner({1, 0}, -176, 12, 120, 44),
               ui::call(h, &H::BtnAllianceTchat));
    auto& inv =
        ui::button(s, vue, "InvitationListeButton", "Demandes",
                   ui::corner({1, 0}, -304, 12, 160, 44), ui::call(h, &H::BtnListeInvitation));
    h.InvitationListeButton = inv.object();
    h.NombreInvitationsText =
        texte(s, inv.object(), "NombreInvitationsText", ui::corner({1, 1}, 0, 0, 30, 20), 13);
    // Hidden until a reply brings a count other than "0". The text for that count sits in the
    // button's corner and is shown or hidden with it.
    inv.object().setActive(false);
    auto& vos =
        ui::button(s, vue, "VosInvitationButton", "", ui::corner({1, 0}, -472, 12, 160, 44),
                   ui::call(h, &H::BtnAfficherInvitation));
    h.VosInvitationButton = vos.object();
    h.VosInvitationButtonText =
        texte(s, vos.object(), "VosInvitationButtonText", ui::fill(4), 15);
    h.VosInvitationNbreText =
        texte(s, vos.object(), "VosInvitationNbreText", ui::corner({1, 1}, 0, 0, 30, 20), 13);
    vos.object().setActive(false);
}

// The overview page: members, figures, emblems and medals.
void pageVueGlobale(Scene& s, H& h, Object& vue, const AllianceLiens& liens,
                    const shell::PanneauMessage& panneau) {
    // Unlike the members page, whose list is copied again at each refresh, this page has its list
    // built once in place.
    Object& globale = page(s, vue, "VueGlobaleAlliance");
    h.VueGlobaleAlliance = globale;
    {
        // The members' names and ranks, downloaded when the page first shows.
        Object& noms =
            ui::element(s, globale, "MembresVueGlobale", ui::corner({0, 1}, 8, -8, 260, 150));
        shell::TableViewSettings t = liste(liens, panneau, "MembreVueGlobaleAllianceTableView",
                                           "alliance/membresVueGlobale");
        t.rowTemplate = membreVueGlobalePrefab();
        shell::buildTableView(s, noms, t);
    }
    h.PuissanceDataText = texte(s, globale, "PuissanceDataText", ligne(0));
    h.TerritoireDataText = texte(s, globale, "TerritoireDataText", ligne(1));
    h.NombreAllianceTitreText = texte(s, globale, "NombreAllianceTitreText", ligne(2));
    {
        // Emblems: ten choices, the current one marked.
        Object& emblemes =
            ui::element(s, globale, "Emblemes", ui::corner({0.5f, 1}, 0, -170, 700, 64));
        // The loop index is passed on unchanged as the avatar number and is also the place in
        // Valide, which needs room for ten marks. Captions and object names add one for the
        // player's eyes.
        for (int k = 0; k < 10; ++k) {
            auto& b = ui::button(s, emblemes, "Embleme" + std::to_string(k + 1), "",
                                 ui::corner({0, 1}, 70.0f * static_cast<float>(k), 0, 60, 60),
                                 ui::call(h, &H::BtnChangerAvatar, k));
            // captionOf returns a pointer, so the caption is written only if the button has one.
            if (engine::Text* t = ui::captionOf(b)) t->text = std::to_string(k + 1);
            auto& marque = ui::image(s, b.object(), "Valide" + std::to_string(k + 1),
                                     ui::corner({1, 0}, 0, 0, 20, 20), "", kVert);
            marque.object().setActive(false);
            h.Valide[static_cast<std::size_t>(k)] = marque;
        }
        // Medals.
        Object& medailles =
            ui::element(s, globale, "MedailleGagnees", ui::corner({0.5f, 1}, 0, -250, 900, 150));
        h.MedaillesAllianceText =
            texte(s, medailles, "MedaillesAllianceText", ui::corner({0.5f, 1}, 0, 0, 600, 30));
        // Nine medals in three columns. Column is k % 3 and row is k / 3 in whole numbers: for k =
        // 5 that is column 2 and row 1, at x = 600 and y = -72.
        for (std::size_t k = 0; k < 9; ++k)
            h.medailles[k] = texte(s, medailles, kTextesMedaillesAlliance[k],
                                   ui::corner({0, 1}, 300.0f * static_cast<float>(k % 3),
                                              -36 - 36.0f * static_cast<float>(k / 3), 290, 32),
                                   14);
    }
}

// The settings page and its three sub-pages: the name, the ranks, leaving.
void pageParametre(Scene& s, H& h, Object& vue) {
    Object& parametre = page(s, vue, "ParametreAlliance");
    h.ParametreAlliance = parametre;
    // The titles passed by these three buttons must match the table in BtnParmetre. The buttons
    // stay visible for every rank, and the rank is checked at the click.
    ui::button(s, parametre, "BtnNomAlliance", "Nom", ui::corner({0, 1}, 8, -8, 150, 40),
               ui::call(h, &H::BtnParmetre, std::string("NomAlliance")));
    ui::button(s, parametre, "BtnRangsAlliance", "Rangs", ui::corner({0, 1}, 166, -8, 150, 40),
               ui::call(h, &H::BtnParmetre, std::string("RangsAlliance")));
    ui::button(s, parametre, "BtnQuitterAlliance", "Quitter", ui::corner({0, 1}, 324, -8, 150, 40),
               ui::call(h, &H::BtnParmetre, std::string("QuitterAlliance")));
    // Builds a hidden area inside the settings page. Its top edge lies 32 + 28 = 60 below the
    // page's, clear of the button row that ends at 48. The sub-pages share this space, so only one
    // should show at a time.
    auto sousPage = [&](const std::string& nom) -> Object& {
        Object& p = ui::element(s, parametre, nom,
                                ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -28}, {-16, -64}});
        p.setActive(false);
        return p;
    };
    {
        Object& nom = sousPage("NomAlliance");
        h.NomAlliance = nom;
        h.NomAllianceNomText = texte(s, nom, "NomAllianceNomText", ligne(0));
        h.NomAllianceInput = ui::input(s, nom, "NomAllianceInput", ligne(1, 420));
        h.RegisterNomAllianceButtonText = bouton(s, nom, "RegisterNomAllianceButton", ligne(2, 240),
                                                 ui::call(h, &H::BtnChangerNom));
        shell::envoyerParEntree(h.RegisterNomAllianceButtonText, {h.NomAllianceInput.get()});
    }
    {
        Object& rangs = sousPage("RangsAlliance");
        h.RangsAlliance = rangs;
        ui::button(s, rangs, "BtnAppliquer", "Attribuer", ui::corner({0, 1}, 8, -8, 150, 40),
                   ui::call(h, &H::BtnAfficherRang, std::string("Appliquer")));
        ui::button(s, rangs, "BtnVosRangs", "Rangs", ui::corner({0, 1}, 166, -8, 150, 40),
                   ui::call(h, &H::BtnAfficherRang, std::string("VosRangs")));
        Object& appliquer =
            ui::element(s, rangs, "AppliquerRang",
                        ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -28}, {0, -56}});
        // The form starts closed inside the ranks sub-page and opens with
        // BtnAfficherRang("Appliquer").
        appliquer.setActive(false);
        h.AppliquerRang = appliquer;
        h.RangNomTitreText =
            texte(s, appliquer, "RangNomTitreText", ui::corner({0.5f, 1}, -140, -12, 260, 36));
        h.RangRangTitreText =
            texte(s, appliquer, "RangRangTitreText", ui::corner({0.5f, 1}, 140, -12, 260, 36));
        // Both dropdowns start empty. appliquerPropre gives them their entries, with a blank
        // first, once a reply says the player has an alliance.
        h.AppliquerRangsAllianceNomDropdown =
            ui::dropdown(s, appliquer, "AppliquerRangsAllianceNomDropdown",
                         ui::corner({0.5f, 1}, -140, -56, 260, 44));
        h.AppliquerRangsAllianceDropdown =
            ui::dropdown(s, appliquer, "AppliquerRangsAllianceDropdown",
                         ui::corner({0.5f, 1}, 140, -56, 260, 44));
        h.AppliquerRangsAllianceButtonText =
            bouton(s, appliquer, "AppliquerRangsAllianceButton",
                   ui::corner({0.5f, 1}, 0, -116, 240, 44), ui::call(h, &H::BtnAttribuer));
    }
    {
        Object& quitter = sousPage("QuitterAlliance");
        h.QuitterAlliance = quitter;
        h.QuitterAllianceHeader = texte(s, quitter, "QuitterAllianceHeader", ligne(0));
        Object& avertissement =
            ui::element(s, quitter, "QuitterAllianceMessagePanel", ligne(1, 700));
        // Kept hidden until a reply has given the player's rank, so a plain member doesn't see the
        // founder's warning while waiting.
        avertissement.setActive(false);
        h.QuitterAllianceMessagePanel = avertissement;
        h.QuitterAllianceMessageText =
            texte(s, avertissement, "QuitterAllianceMessageText", ui::fill(), 14);
        // The value is the server's: it reads the flag.
        h.QuitterAllianceButtonText = bouton(s, quitter, "QuitterAllianceButton", ligne(2, 240),
                                             ui::call(h, &H::BtnQuitter, std::string("1")));
    }
}

// The members', army, message, diplomacy and invitations pages.
void pagesVue(Scene& s, H& h, Object& vue) {
    Object& membres = page(s, vue, "MembresAlliance");
    h.MembresAlliance = membres;
    h.MembreAllianceNomAlliance = texte(s, membres, "MembreAllianceNomAlliance", ligne(0));
    h.MembreAllianceTitreJoueurHeader =
        texte(s, membres, "MembreAllianceTitreJoueurHeader", ligne(1));
    // An empty container that recreerListes fills with copies. Its top lies 58 + 50 = 108 below
    // the page's, just under the second heading line, which ends at 102.
    h.MembreAllianceparents =
        ui::element(s, membres, "MembreAllianceparents",
                    ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -50}, {-16, -116}});

    Object& armee = page(s, vue, "ArmeeAlliance");
    h.ArmeeAlliance = armee;
    h.ArmeeAllianceText = texte(s, armee, "ArmeeAllianceText", ligne(0), 18);
    // Eight rows of two columns, 40 apart, the last at -56 - 280 = -336. Centres at -150 and 150
    // with a width of 280 leave 20 between label and count.
    for (std::size_t k = 0; k < std::size(kArmeeAlliance); ++k) {
        const std::string nom = kArmeeAlliance[k].texte;
        const float y = -56 - 40.0f * static_cast<float>(k);
        h.armeeLibelles[k] = texte(s, armee, nom + "Text", ui::corner({0.5f, 1}, -150, y, 280, 36));
        h.armeeNombres[k] =
            texte(s, armee, "Nombre" + nom + "Text", ui::corner({0.5f, 1}, 150, y, 280, 36));
    }

    Object& message = page(s, vue, "MessageAlliance");
    h.MessageAlliance = message;
    h.SujetMessageAllianceInput = ui::input(s, message, "SujetMessageAllianceInput", ligne(0, 600));
    h.MessageAllianceInput = ui::input(s, message, "MessageAllianceInput", ligne(1, 600));
    h.EnvoyerMessageAllianceButtonText = bouton(s, message, "EnvoyerrMessageAllianceButton",
                                                ligne(2, 240), ui::call(h, &H::BtnEnvoyer));
    // The inputs are passed with get() because the members hold references, not the inputs
    // themselves.
    shell::envoyerParEntree(h.EnvoyerMessageAllianceButtonText,
                            {h.SujetMessageAllianceInput.get(), h.MessageAllianceInput.get()});

    Object& diplomatie = page(s, vue, "DiplomatieAlliance");
    h.DiplomatieAlliance = diplomatie;
    h.DiplomatieAllianceHeader = texte(s, diplomatie, "DiplomatieAllianceHeader", ligne(0));
    // Another container for recreerListes. It begins 36 + 28 = 64 below the page's top, under the
    // header line that ends at 52.
    h.PacteAllianceparents =
        ui::element(s, diplomatie, "PacteAllianceparents",
                    ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -28}, {-16, -72}});

    Object& invitations = page(s, vue, "InvitationsAlliance");
    h.InvitationsAlliance = invitations;
    h.InvitationIndividuelparents =
        ui::element(s, invitations, "InvitationIndividuelparents", ui::fill(4));
}

}  // namespace

// Builds the hidden and visible parts of the hub and links them to the script. The order matters
// twice: the message panel comes before the lists that report to it, and the overlay comes after
// all else in the root.
AlliancePrefab buildAlliances(Scene& s, Object& parent, const AllianceLiens& liens) {
    Object& root = ui::element(s, parent, "AlliancesBehaviourScript", ui::fill());
    ui::panel(s, root, "Fond", ui::fill());
    auto& h = root.addComponent<AlliancesBehaviourScript>();
    // Links to things outside the hub. The login goes into each request, FinirConctruction1 is
    // watched by update, the two screens are the places Aller leads to, and a missing chat is
    // allowed for in BtnAllianceTchat.
    h.Alliancelogin = liens.Alliancelogin;
    h.FinirConctruction1 = liens.FinirConctruction1;
    h.SettingsArmees = liens.SettingsArmees;
    h.SettingsAchatDiamant = liens.SettingsAchatDiamant;
    h.tchat = liens.tchat;

    h.NomAllianceHeader =
        texte(s, root, "NomAllianceHeader", ui::corner({0.5f, 1}, 0, -8, 600, 40), 22);
    shell::boutonFermer(s, root, "FermerAlliance", "X", ui::corner({1, 1}, -8, -8, 44, 44),
                        ui::call(h, &H::FermerAlliance));
    // Made early because each list's settings carry its panel and text. Its place among the root's
    // children is corrected at the end.
    shell::PanneauMessage panneau =
        shell::creerPanneauMessage(s, root, "MessageSuccessPanel", "MessageSuccessTexts");
    h.MessageSuccessPanel = panneau.panel;
    h.MessageSuccessTexts = panneau.texte;

    // ---- without an alliance: the directory and the creation panel ----
    Object& annuaire = page(s, root, "ListesAlliances");
    h.ListesAlliances = annuaire;
    // These settings serve twice: here for a player without an alliance, and again below for the
    // Listes page inside the own view.
    shell::TableViewSettings alliances = liste(liens, panneau, "AlliancesTableView", "alliance/liste");
    alliances.rowTemplate = ligneListesAlliancesPrefab();
    shell::buildTableView(s, annuaire, alliances);
    boutonsAnnuaire(s, h, root);
    panneauCreation(s, h, root);

    // ---- the alliance's own view ----
    Object& vue = ui::element(s, root, "SettingsAlliance", ui::fill());
    // The own view stays off until a reply reports an alliance, so its empty captions aren't seen
    // before then.
    vue.setActive(false);
    h.SettingsAlliance = vue;
    ongletsVue(s, h, vue);
    pageVueGlobale(s, h, vue, liens, panneau);
    pageParametre(s, h, vue);
    pagesVue(s, h, vue);

    Object& leaders = page(s, vue, "ListeInvitationPanel");
    h.ListeInvitationPanel = leaders;
    {
        shell::TableViewSettings t =
            liste(liens, panneau, "InvitationDelAllianceTableView", "alliance/demandes");
        t.rowTemplate = invitationDelAlliancePrefab();
        shell::buildTableView(s, leaders, t);
    }
    // A second directory, needed because the first is hidden with the rest once the player has an
    // alliance.
    Object& autres = page(s, vue, "Listes");
    h.Listes = autres;
    shell::buildTableView(s, autres, alliances);

    Object& refus = page(s, vue, "MessageAutorisationAlliance");
    h.MessageAutorisationAlliance = refus;
    h.MessageAutorisationText = texte(s, refus, "MessageAutorisationText", ui::fill(40), 20);

    Object& panneauInvitation =
        ui::panel(s, vue, "InvitationAlliancePanel", ui::at(0, 0, 600, 300)).object();
    panneauInvitation.setActive(false);
    h.InvitationAlliancePanel = panneauInvitation;
    shell::boutonFermer(s, panneauInvitation, "BtnClosInvitation", "X",
                        ui::corner({1, 1}, -8, -8, 40, 40), ui::call(h, &H::BtnClosInvitation));

    // Invitations received from alliances, reached from either state.
    Object& recues = page(s, root, "InvitationListeAlliancePanel");
    h.InvitationListeAlliancePanel = recues;
    h.VosInvitationAllianceHeader = texte(s, recues, "VosInvitationAllianceHeader", ligne(0));
    h.AllianceInvitationparents =
        ui::element(s, recues, "AllianceInvitationparents",
                    ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -28}, {-16, -72}});
    shell::boutonFermer(s, recues, "BtnCloseInvitation", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(h, &H::BtnCloseInvitation));
    ui::button(s, annuaire, "BtnAfficherInvitation", "Invitations",
               ui::corner({1, 0}, -8, 8, 180, 40), ui::call(h, &H::BtnAfficherInvitation));

    // The members panel, which nothing shows; the members list holds it.
    AlliancesMembresPrefab membresPanneau =
        buildAlliancesMembres(s, vue, {liens.Alliancelogin, panneau.panel, panneau.texte});
    // The four lists copied at each refresh while their pages show.
    {
        shell::TableViewSettings t =
            liste(liens, panneau, "InviterJoueurAlliance", "alliance/joueurs");
        t.rowTemplate = inviterJoueurPrefab();
        // A prefab is kept here instead of a list built in the scene. recreerListes copies it
        // under its parent while the page shows. The settings are moved because they aren't needed
        // again.
        h.InvitationIndividuel = shell::tableViewPrefab(std::move(t));
    }
    {
        shell::TableViewSettings t =
            liste(liens, panneau, "InvitationAllianceTableView", "alliance/invitations");
        t.rowTemplate = invitationAlliancePrefab();
        h.AllianceInvitation = shell::tableViewPrefab(std::move(t));
    }
    {
        shell::TableViewSettings t =
            liste(liens, panneau, "MembreAllianceTableView", "alliance/membres");
        t.rowTemplate = membreAlliancePrefab();
        t.DetailMembre = liens.DetailMembre;
        // The rows of this list get the members panel's root through their settings, so the panel
        // has to be built before this block.
        t.AlliancesMembre = membresPanneau.root;
        h.MembreAlliance = shell::tableViewPrefab(std::move(t));
    }
    shell::TableViewSettings pactes = liste(liens, panneau, "PacteAllianceTableView", "alliance/pactes");
    pactes.rowTemplate = ligneDiplomatiePactePrefab();
    h.PacteAlliance = shell::tableViewPrefab(std::move(pactes));

    // Connects the panel to the hub's handler, which can only be done once both exist.
    shell::fermerPanneauPar(panneau, ui::call(h, &H::fermerZimor));
    // Messages over every page, the overlay over everything.
    panneau.panel->setAsLastSibling();
    // Created after the message panel has been moved to the end, so it lies above that too. A
    // child added to the root after this line would lie above the overlay.
    h.Chargement = shell::creerChargement(s, root);
    // Gives the caller the root and the script as plain pointers to objects that live in the
    // scene.
    return {&root, &h};
}

}  // namespace social
