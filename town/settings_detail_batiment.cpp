// Sections: the figures by kind, as data; lifecycle; buttons; requests; showing a reply; prefab.
#include "town/settings_detail_batiment.hpp"

#include <cmath>
#include <string_view>

#include "common/champs.hpp"
#include "common/compte_rebours.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/types_ville.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/header.hpp"
#include "shell/ligne_valeur.hpp"
#include "shell/panneaux.hpp"
#include "shell/zone_ecrans.hpp"
#include "town/extended_flycam.hpp"
#include "town/objets_ville.hpp"
#include "town/panneaux_ville.hpp"

namespace town {

namespace {

// ---- the figures by kind, as data ----

// What a kind's row turns on or off; Garder leaves the object as it is.
enum class Vue : char { Garder, Oui, Non };

// One row says what a reply changes for one kind of building. An empty text, a null gauge word or
// a negative picture index switches that step off in figuresParType, so a row needs no separate
// flags. A row with a gate key must also name the figure it is compared with.
struct FiguresType {
    std::string_view kind;
    int image;  // index in Sprites; -1 keeps the picture shown
    Vue niveau, progression, ameliorer, pages;
    bool capacite;
    std::string_view titre;        // the own page's title; "" for none
    std::string_view texteNiveau;  // key of the level text; "" for none
    const char* plein;             // the full gauge's word; null for no gauge
    std::string_view porte;        // the gate's key; "" for none
    std::string_view niveauSup;    // what the gate is compared with
};

// The short names keep the table's columns readable. G is not the same as N: it leaves the object
// in the state that an earlier reply, a button or the page check in figuresParType gave it.
constexpr Vue O = Vue::Oui, N = Vue::Non, G = Vue::Garder;

// The kind step's rows (silo, entrepot and loge run before the common check
// of the page button; the others after it).
constexpr FiguresType kFigures[] = {
    {"silo", 1, G, O, O, N, true, "", "", "Plein", "", ""},
    {"entrepot", 0, G, O, O, N, true, "", "", "Plein", "", ""},
    {"loge", 14, O, O, O, N, false, "", "reproductionNiveau", "Pleine", "reproduction",
     "niveauSup"},
    {"laboratoire", 12, G, G, N, O, false, "Recherche", "", nullptr, "", ""},
    {"solarium", 2, O, G, O, N, false, "", "santeNiveau", nullptr, "sante", "niveauSup"},
    {"caserne", 9, O, O, O, N, false, "", "formationNiveau", nullptr, "formation", "niveauSup"},
    {"terrain", 8, O, G, N, O, false, "Entrainer", "formationNiveau", nullptr, "formation",
     "niveauSup"},
    {"marche", 11, O, G, N, O, false, "Marché", "economieNiveau", nullptr, "economie", "niveauSup"},
    {"ambassade", 3, O, G, O, N, false, "", "communicationNiveau", nullptr, "communication",
     "niveauSup"},
    {"atelier", 13, O, G, N, O, false, "Armes", "artisanatNiveau", nullptr, "artisanat",
     "niveauSup"},
    {"etable", 10, O, G, N, O, false, "Élevage", "economieNiveau", nullptr, "economie",
     "niveauSup"},
    {"chambre_ouvrieres", 5, O, O, O, N, true, "", "moyendeplacementAuNiveau", "Pleine",
     "moyendeplacement", "niveauSup"},
    {"chambre_soldates", 4, O, O, O, N, true, "", "chefDeGuerreNiveau", "Pleine", "chefDeGuerre",
     "niveauSup"},
    {"chambre_sexuees", 6, O, O, O, N, true, "", "strategieNiveau", "Pleine", "strategie",
     "niveauSup5"},
    {"tour_espionnage", 7, O, G, O, N, false, "", "CommunicationNiveau", nullptr, "communication",
     "niveauSup"},
};

// Gives null for a kind without a row, which figuresParType accepts: it then applies no row and
// runs the page check alone. The pointer leads into the constant table, so it stays valid.
const FiguresType* figuresDe(std::string_view kind) {
    for (const FiguresType& f : kFigures)
        if (f.kind == kind) return &f;
    return nullptr;
}

// These three rows hide the page button themselves. Running them first means the page check in
// figuresParType finds it already hidden and leaves the level and upgrade panels as the row set
// them.
bool avantLaPage(std::string_view kind) {
    return kind == "silo" || kind == "entrepot" || kind == "loge";
}

// One warrior band: its keys on the training ground and in the workshop, and
// the names of its objects there. The lock key is the band's; the tanks have
// none.
struct Bande {
    // It has two uses: the key under which the reply gives the band's lock, and the caption of the
    // band's entry on both pages.
    const char* bande;
    const char* entrainement;  // training key
    const char* arme;          // weapon key
    const char *cleNiveau, *texteNiveau, *cleAttaque, *texteAttaque, *cleDefense, *texteDefense;
    const char *heros, *niveauHeros, *ok, *non;
    const char *entree, *verrou, *panneau;                              // training ground
    const char *cleArme, *texteArme, *entreeArme, *verrouArme, *badge;  // workshop
    bool verrouille;                                                    // has a lock
};

// The position in this table is also the index in the panel's entrainement and atelier arrays,
// both when the rows are built and when a reply fills them. An empty lock name is allowed only
// where the last field is false, since the lock is then neither built nor updated.
constexpr Bande kBandes[7] = {
    {"soldate",
     "entr_kelbrun_patrev",
     "arme_kelbrun_patrev",
     "niveauentr_entr_kelbrun_patrev",
     "KelbruNiveauText",
     "kelbrunpuissanceAttaque",
     "KelbruPuissanceAttaqueText",
     "kelbrunpuissanceDefence",
     "KelbruPuissanceDefenceText",
     "ressources_entr_kelbrun_patrev",
     "niveau_entr_kelbrun_patrev",
     "KelbrunOk",
     "KelbrunNo",
     "EntrSofasdeKelbruPatrevoDulveskPanel",
     "EntrKelbrunLock",
     "EntrKelbruPatrevoDulveskPanel",
     "niveau_arme_kelbrun_patrev",
     "Kelbrun_niveau",
     "SofasdeKelbruPatrevoDulveskPanel",
     "KelbrunLock",
     "NV_Kelbrun",
     true},
    {"fugasse",
     "entr_rikkam",
     "arme_rikkam",
     "niveauentr_rikkam",
     "RikkamNiveaPanel",
     "rikkampuissanceAttaque",
     "RikkamPuissanceAttaqueText",
     "rikkampuissanceDefence",
     "RikkamPuissanceDefenceText",
     "ressources_entr_rikkam",
     "niveau_entr_rikkam",
     "RikkamOk",
     "RikkamNo",
     "EntrSofasdeRikkamBosuletPanel",
     "EntrRikkamLock",
     "EntreRikkamBosuletPanel",
     "niveau_arme_rikkam",
     "Rikkam_niveau",
     "SofasdeRikkamBosuletPanel",
     "RikkamLock",
     "NV_Rikkam",
     true},
    {"feu",
     "entr_olbarek",
     "arm_olbarek",
     "niveauentr_entr_olbarek",
     "OlbarekNiveaPanel",
     "olbarekpuissanceAttaque",
     "OlbarekPuissanceAttaqueText",
     "olbarekpuissanceDefence",
     "OlbarekPuissanceDefenceText",
     "ressources_entr_olbarek",
     "niveau_entr_olbarek",
     "OlbarekOk",
     "OlbarekNo",
     "EntrSofasdeOlbarekditMansaMuzendiPanel",
     "EntrOlbarekLock",
     "EntrOlbarekditMansaMuzendiPanel",
     "niveau_arm_olbarek",
     "Olbarek_niveau",
     "SofasdeOlbarekditMansaMuzendiPanel",
     "OlbarekLock",
     "NV_Olbarek",
     true},
    {"concierge",
     "entr_quorrine",
     "arme_quorrine",
     "niveauentr_entr_quorrine",
     "QuorrinelNiveaPanel",
     "quorrinepuissanceAttaque",
     "VenhaldPuissanceAttaqueText",
     "quorrinepuissanceDefence",
     "VenhaldPuissanceDefenceText",
     "ressources_entr_quorrine",
     "niveau_entr_quorrine",
     "QuorrineOk",
     "QuorrineNo",
     "EntrSofasdeVenhaldditQuorrinelPanel",
     "EntrVenhaldLock",
     "EntrVenhaldditQuorrinelPanel",
     "niveau_arme_quorrine",
     "Quorrine_niveau",
     "SofasdeVenhaldditQuorrinelPanel",
     "VenhaldLock",
     "NV_Quorrine",
     true},
    {"barbare",
     "entr_bremuto",
     "arme_bremuto",
     "niveauentr_entr_bremuto",
     "BremutoNiveaPanel",
     "bremutopuissanceAttaque",
     "BremutoPuissanceAttaqueText",
     "bremutopuissanceDefence",
     "BremutoPuissanceDefenceText",
     "ressources_entr_bremuto",
     "niveau_entr_bremuto",
     "BremutoOk",
     "BremutoNo",
     "EntrSofasdeBremutoLisanduPanel",
     "EntrBremutoLock",
     "EntrBremutoLisanduPanel",
     "niveau_arme_bremuto",
     "Bremuto_niveau",
     "SofasdeBremutoLisanduPanel",
     "BremutoLock",
     "NV_Bremuto",
     true},
    {"tueuse",
     "entr_yoltan_venhald",
     "arme_yoltan_venhald",
     "niveauentr_entr_yoltan_venhald",
     "YoltanNiveaPanel",
     "yoltanpuissanceAttaque",
     "YoltanPuissanceAttaqueText",
     "yoltanpuissanceDefence",
     "YoltanPuissanceDefenceText",
     "ressources_entr_yoltan_venhald",
     "niveau_entr_yoltan_venhald",
     "YoltanOk",
     "YoltanNo",
     "EntrSofasdeYoltanVenhaldditHestralonPanel",
     "EntrYoltanLock",
     "EntrYoltanVenhaldditHestralonPanel",
     "niveau_arme_yoltan_venhald",
     "Yoltan_niveau",
     "SofasdeYoltanVenhaldditHestralonPanel",
     "YoltanLock",
     "NV_Yoltan",
     true},
    {"tank",
     "entr_telvio",
     "arme_telvio",
     "niveauentr_entr_telvio",
     "TelvioNiveaText",
     "telviopuissanceAttaque",
     "TelvioPuissanceAttaqueText",
     "telviopuissanceDefence",
     "TelvioPuissanceDefenceText",
     "ressources_entr_telvio",
     "niveau_entr_telvio",
     "TelvioOk",
     "TelvioNo",
     "EntrSofasdeTelvioPanel",
     "",
     "EntrTelvioPanel",
     "niveau_arme_telvio",
     "Telvio_niveau",
     "SofasdeTelvioPanel",
     "",
     "NV_Telvio",
     false},
};

// The whole part of a percentage below 100, toward zero, as text.
std::string partieEntiere(float v) {
    // Cutting instead of rounding keeps a gauge that is not full from reading 100: 99.6 gives
    // "99". The caller passes only values below 100, so the upper side needs no guard.
    const double entiere = std::trunc(static_cast<double>(v));
    // Far below any real percentage the integer conversion would overflow.
    if (entiere > -9.0e18) return std::to_string(static_cast<long long>(entiere));
    // Minus infinity also fails the comparison and ends here.
    return "0";
}

// Garder makes no call at all, so the object's present state survives; the other two values always
// set it.
void appliquerVue(const engine::Ref<engine::Object>& objet, Vue vue) {
    if (vue != Vue::Garder) common::afficher(objet, vue == Vue::Oui);
}

}  // namespace

// ---- lifecycle ----

void SettingsDetailBatiment::start() {
    test = true;
    // A template that brings its own sources keeps them.
    ajouterSources();
}

void SettingsDetailBatiment::update() {
    // When the panel gives way to the gift, the frame ends here and the countdown is not touched.
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    // The kind and the reply are replaced together in Demande, so this lookup uses the kind the
    // held reply was requested for.
    const long long enCours = Tableau[TypeBatiments]["TempsEncours"].entier();
    if (enCours <= 0) return;
    // At zero the text stops changing: the last one written is 00:00:01.
    const long long reste = common::secondesRestantes(enCours, time() - temps);
    if (reste > 0 && BatimentTextHorloge) BatimentTextHorloge->text = common::formeHorlogeSure(reste);
}

// ---- buttons ----

void SettingsDetailBatiment::Btnbatiments() {
    test = true;
    // The -1 tells Demande that no building is to be raised at once. An accepted upgrade shows as
    // a site over the plot, which Listebatiments asks for.
    startRoutine(
        Demande(adresseDetail("&action=construction"), TypeBatiments, emplacements, -1));
}

void SettingsDetailBatiment::Btninstantane() {
    test = true;
    // The level the building reaches, as shown at the press; the building
    // rises only once the server accepts.
    const long long niveau = Tableau[TypeBatiments]["niveauSup"].entier();
    // The level has to be read before this call: Demande replaces the held reply, and by the time
    // the acceptance is known niveauSup comes from the new one.
    startRoutine(
        Demande(adresseDetail("&instantane=construction"), TypeBatiments, emplacements, niveau));
}

void SettingsDetailBatiment::BtDemolirebatiments() {
    test = true;
    startRoutine(Demolir(engine::Prefab{}));
}

void SettingsDetailBatiment::BtService() {
    // TypeBatiment1 changes only when the kind is known and names a research; otherwise it keeps
    // its former value, and that one is opened below.
    if (const common::TypeBatiment* t = common::typeBatiment(TypeBatiments);
        t && !t->recherche.empty())
        TypeBatiment1 = std::string(t->recherche);
    ouvrirService(TypeBatiment1);
}

// The kinds listed here are those whose row in kFigures shows the page buttons, and the two lists
// must stay in step. A null result means the building has no page of its own. The pointer leads to
// the member itself, whose reference may still be empty.
const SettingsDetailBatiment::Objet* SettingsDetailBatiment::fondPropre() const {
    if (TypeBatiments == "marche") return &MarcheBachgrand;
    if (TypeBatiments == "atelier") return &AtelierBachgrand;
    if (TypeBatiments == "laboratoire") return &RechercheBachgrand;
    if (TypeBatiments == "etable") return &ElevageBachgrand;
    if (TypeBatiments == "terrain") return &EntrainerBachgrand;
    return nullptr;
}

namespace {

// Both page buttons show; the one of the page shown is dimmed, since it
// leads nowhere else.
void pageMontree(const SettingsDetailBatiment::Objet& montree,
                 const SettingsDetailBatiment::Objet& autre) {
    // The two are told apart by the address of the member, not by the object it refers to, so the
    // arguments must be two distinct members. An empty reference or an object without a button is
    // passed over.
    for (const auto* o : {&montree, &autre})
        if (engine::Button* b = *o ? (*o)->getComponent<engine::Button>() : nullptr)
            b->interactable = o == &autre;
}

}  // namespace

// Swaps the upgrade page for the building's own page. BtnAmeliorerRecherche is its mirror, and the
// two must list the same objects: one left out of either would stay on screen over the other page.
void SettingsDetailBatiment::BtnRecherche() {
    pageMontree(RechercheButton, AmeliorerRechercheButton);
    // Every own background is built hidden inside RecherchePanel, so showing that panel alone
    // would leave only its title. The one belonging to the current kind has to be turned on as
    // well.
    if (const Objet* fond = fondPropre()) common::afficher(*fond, true);
    common::afficher(AmeliorerRecherchePanel, false);
    common::afficher(RecherchePanel, true);
    common::afficher(RechercheButton, true);
    common::afficher(AmeliorerRechercheButton, true);
    // BatimentBachgrand and RecherchePanel have the same place and size, so one must go when the
    // other comes.
    common::afficher(BatimentBachgrand, false);
    common::afficher(AmeliorerPanel, false);
}

void SettingsDetailBatiment::BtnAmeliorerRecherche() {
    // The arguments are the reverse of those in BtnRecherche: the upgrade button is now the dimmed
    // one and the own page's button can be pressed.
    pageMontree(AmeliorerRechercheButton, RechercheButton);
    if (const Objet* fond = fondPropre()) common::afficher(*fond, false);
    common::afficher(AmeliorerRecherchePanel, true);
    common::afficher(RecherchePanel, false);
    common::afficher(RechercheButton, true);
    common::afficher(AmeliorerRechercheButton, true);
    common::afficher(BatimentBachgrand, true);
    // AmeliorerPanel stays hidden on both pages: AmeliorerRecherchePanel, shown a few steps above,
    // takes the same place in the right-hand column.
    common::afficher(AmeliorerPanel, false);
}

void SettingsDetailBatiment::ongletMarche(const Objet& onglet) {
    // The player asks for the market now: it comes above this panel even
    // when it was open already, behind a popup opened since (a profile from
    // an offer's row, a message).
    if (MarcheParent) common::auPremierPlan(*MarcheParent);
    common::ouvrir(MarcheParent);
    // The comparison is by address, so the argument must be one of these three members; with a
    // copy of the reference every tab would be hidden. Showing one tab and hiding the others in a
    // single pass also clears the tab left from an earlier visit.
    for (const Objet* o : {&MarcheEchangesParent, &MarcheVentesParent, &MarcheAchatParent})
        common::afficher(*o, o == &onglet);
}

void SettingsDetailBatiment::BtnMarcheEchanges() {
    ongletMarche(MarcheEchangesParent);
}
void SettingsDetailBatiment::BtnMarcheVentes() {
    ongletMarche(MarcheVentesParent);
}
void SettingsDetailBatiment::BtnMarcheAchat() {
    ongletMarche(MarcheAchatParent);
}

// ---- requests ----

engine::Routine SettingsDetailBatiment::Detailsbatiments(std::string url, std::string kind,
                                                         std::string plot) {
    // The opening request differs from a button's only in its -1: whatever the reply says, it
    // raises no building in the town.
    return Demande(std::move(url), std::move(kind), std::move(plot), -1);
}

// Reading, upgrading and finishing at once share this routine and differ by their url and the
// level given. The texts are taken by value because the routine outlives the button's call, and
// the members they are copied from may change during the wait. The kind is not added to the url
// here; it selects the member of the reply to show.
engine::Routine SettingsDetailBatiment::Demande(std::string url, std::string kind, std::string plot,
                                                long long niveauInstantane) {
    engine::HttpRequest requete = common::RequeteServeur::prolonger(url).litteral("&emplacement=").valeur(plot).post();
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed request leaves the former reply and its origin in place, so a countdown already
    // running goes on from them.
    if (!common::reussi(*this, resultat)) co_return;
    Tableau = common::ReponseServeur(std::move(resultat.text));
    // The countdown starts when the reply is in, not when the request left. With TempsEncours at
    // 60 and a reply at engine second 102, update counts 8 seconds elapsed at second 110.
    temps = time();
    // This runs before the refusal is tested, so that the messages of a refused request are shown
    // too.
    Listebatiments(kind, plot);
    // A negative level marks a request that is not instantaneous. For an instantaneous one, the
    // building in the town keeps its look when the server refuses.
    if (niveauInstantane < 0 || common::refus(Tableau)) co_return;
    // The town may have no object for this plot, or one without the script; the panel is already
    // up to date by then and nothing more happens.
    if (engine::Object* b = batimentVille())
        if (auto* maison = b->getComponent<MaisonRoyalBehaviourScript>())
            maison->Maison(niveauInstantane);
}

// ---- showing a reply ----

void SettingsDetailBatiment::Listebatiments(const std::string& kind, const std::string& plot) {
    // Both are stored before anything is shown, because the steps by kind below and update on
    // later frames read the members and not the parameters.
    TypeBatiments = kind;
    // The parameter hides the method of the same name, which is why the call further down is
    // written with this->.
    emplacements = plot;
    const common::Valeur batiment = Tableau[kind];
    // Each pair ties a text of the panel to a member of the building's reply, so a new plain text
    // needs only one more pair. The texts that need formatting or a choice are handled apart,
    // below.
    const std::pair<const Texte*, const char*> textes[] = {
        {&BatimentText, "description"},
        {&BatimentHeader, "nom"},
        {&BatimentTextCout[0], "bois"},
        {&BatimentTextCout[1], "terre"},
        {&BatimentTextCout[2], "pierre"},
        {&BatimentTextCout[3], "nourriture"},
        {&BatimentTextCondition, "RessourcesInsuffisantes"},
        {&BatimentButtonText, "ameliorerAuNiveau"},
        {&NDiamantText, "diamant"}};
    for (const auto& [texte, cle] : textes) common::ecrire(*texte, batiment, cle);
    if (BatimentTextHorloge)
        BatimentTextHorloge->text = common::formeHorlogeSure(batiment["temps_construction"].entier());
    // The caption tells which of two times the clock shows. With TempsEncours at 0 it is the full
    // duration written just above; above 0, update overwrites that duration with the time left.
    if (BatimentTextHorlogeTitre)
        BatimentTextHorlogeTitre->text =
            batiment["TempsEncours"].entier() > 0 ? kLegendeReste : kLegendeDuree;

    marquerCouts(batiment, BatimentTextCout, ValideBatimentRessource, NonValideBatimentRessource,
                 kVert, kRouge);
    // This flag covers the costs as a whole and comes from the server; it is not worked out from
    // the four marks. The warning and the upgrade button are opposites here.
    const bool ressources = batiment["ressources"].entier() != 0;
    common::afficher(BatimentTextCondition, !ressources);
    common::afficher(BatimentButton, ressources);

    // Must come after the button has been set from the resources: a gate that is not passed hides
    // it again, and in the other order sufficient resources would bring it back.
    figuresParType(batiment);

    common::appliquerMessages(Tableau, MessageSuccessPanel, MessageSuccessTexts);
    const long long secondes = batiment["TempsEncours"].entier();
    // Both conditions are needed. Opening the panel during an upgrade gives seconds without a
    // success message, and a success with no time left, such as an upgrade done at once, needs no
    // site.
    if (!Tableau["message"]["messageSuccess"].texte().empty() && secondes >= 1) {
        // Accepted: the site over the plot (with a town view), the new stocks
        // in the header bar.
        if (ExtendedFlycams) ExtendedFlycams->AfficherConstruction(this->plot(), secondes);
        // These keys are the stocks, while the similar names without the final s, read further up,
        // are the costs.
        if (header) header->ecrireStocks(batiment, {"boiss", "terres", "pierres", "nourritures"});
    }
    common::cacherChargement(Chargement);
}

// Shows a percentage as a bar and a text. With rem4 at 49.5 the text is a black "49%" and the bar
// is filled to 0.495; at 73.9 it is a white "73%". From 100 on, the kind's own word replaces the
// number, such as "Plein" for a silo.
void SettingsDetailBatiment::jauge(const common::Valeur& batiment, const char* plein) {
    const float v = batiment["rem4"].flottant();
    if (ChambreEntrepotText) {
        if (v < 100.0f) {
            ChambreEntrepotText->color = v < 50.0f ? engine::ui::kBlack : engine::ui::kWhite;
            ChambreEntrepotText->text = partieEntiere(v) + "%";
        } else {
            ChambreEntrepotText->color = engine::ui::kWhite;
            ChambreEntrepotText->text = plein;
        }
    }
    if (LoadingBarEntrepot) LoadingBarEntrepot->fillAmount = v / 100.0f;
}

void SettingsDetailBatiment::verrou(const common::Valeur& batiment, const char* cle,
                                    const engine::Ref<engine::Button>& entree, const Objet& cadenas,
                                    const Objet& panneau) {
    // Only the value 1 locks; any other number opens the entry.
    const bool ferme = batiment[cle].entier() == 1;
    if (entree) entree->interactable = !ferme;
    common::afficher(cadenas, ferme);
    // The padlock and this panel are never both shown by a call. The training ground passes the
    // band's figures here, the workshop its level badge.
    common::afficher(panneau, !ferme);
}

void SettingsDetailBatiment::entrainementTerrain(const common::Valeur& batiment) {
    const long long niveau = batiment["niveau"].entier();
    for (size_t i = 0; i < 7; ++i) {
        const Bande& b = kBandes[i];
        BandeEntrainement& e = entrainement[i];
        const std::pair<const Texte*, const char*> textes[] = {
            {&e.niveau, b.cleNiveau}, {&e.attaque, b.cleAttaque}, {&e.defense, b.cleDefense}};
        for (const auto& [texte, cle] : textes) common::ecrire(*texte, batiment, cle);
        // The hero needs both a resource flag that is not zero and a building of sufficient level.
        // With the flag set, a building at level 3 and a required level of 4 still gives the
        // refusal button.
        const bool heros =
            batiment[b.heros].entier() != 0 && niveau >= batiment[b.niveauHeros].entier();
        common::afficher(e.ok, heros);
        common::afficher(e.non, !heros);
    }
    // The band without a lock is skipped, so its entry stays usable and its figures stay visible
    // as they were built.
    for (size_t i = 0; i < 7; ++i)
        if (kBandes[i].verrouille)
            verrou(batiment, kBandes[i].bande, entrainement[i].entree, entrainement[i].verrou,
                   entrainement[i].panneau);
}

void SettingsDetailBatiment::figuresAtelier(const common::Valeur& batiment) {
    // The level is written for locked bands as well; it is the badge around it that the lock
    // hides, in the next loop.
    for (size_t i = 0; i < 7; ++i) common::ecrire(atelier[i].niveau, batiment, kBandes[i].cleArme);
    for (size_t i = 0; i < 7; ++i)
        if (kBandes[i].verrouille)
            verrou(batiment, kBandes[i].bande, atelier[i].entree, atelier[i].verrou,
                   atelier[i].badge);
    // The sound goes with every workshop reply shown, since this method runs when a reply is
    // displayed and not when a button is pressed.
    PlayOneShot(m_Audio_Button1);
}

// Applies the kind's row around a check common to all kinds. The order matters: a row applied
// after the check can show again what the check has hidden, and whatever it leaves on Garder stays
// hidden.
void SettingsDetailBatiment::figuresParType(const common::Valeur& batiment) {
    const FiguresType* f = figuresDe(TypeBatiments);
    auto appliquer = [&](const FiguresType& t) {
        // The bound is tested as well as the sign, because a template may bring its own pictures
        // and have fewer of them than the table expects; the picture shown then stays.
        if (t.image >= 0 && static_cast<size_t>(t.image) < Sprites.size() && imagebatiment)
            imagebatiment->sprite = Sprites[static_cast<size_t>(t.image)];
        if (t.kind == "terrain") entrainementTerrain(batiment);
        if (t.kind == "atelier") figuresAtelier(batiment);
        appliquerVue(PanelNiveau, t.niveau);
        appliquerVue(PanelProgression, t.progression);
        appliquerVue(AmeliorerPanel, t.ameliorer);
        // These three move together: a building with its own page gets both page buttons and the
        // reduced side panel, the others get none of them.
        for (const Objet* page :
             {&RechercheButton, &AmeliorerRecherchePanel, &AmeliorerRechercheButton})
            appliquerVue(*page, t.pages);
        if (t.capacite) common::ecrire(BatimentTextCapaciteAuNiveau, batiment, "capaciteActuel");
        // One word serves twice: as the caption of the button leading to the own page, and as the
        // heading of that page.
        if (!t.titre.empty())
            for (const Texte* titre : {&Batimenttitre, &Batimenttitre1})
                if (*titre) (*titre)->text = std::string(t.titre);
        if (!t.texteNiveau.empty())
            common::ecrire(BatimentNiveauFormationText, batiment, t.texteNiveau);
        if (t.plein) jauge(batiment, t.plein);
        // For a loge with reproduction at 2 and niveauSup at 3, the text is red, the research
        // button shows and the upgrade button is hidden. At 3 against 3 the text is green and the
        // mark replaces the research button.
        if (!t.porte.empty()) {
            const bool passe = batiment[t.porte].entier() >= batiment[t.niveauSup].entier();
            common::afficher(BatimentNiveauValideReproduction, passe);
            if (BatimentNiveauFormationButton)
                common::afficher(BatimentNiveauFormationButton, !passe);
            // A passed gate does not show the upgrade button, since it may have been hidden for
            // lack of resources.
            if (!passe) common::afficher(BatimentButton, false);
            colorer(BatimentNiveauFormationText, passe ? kVert : kRouge);
        }
        if (t.kind == "etable") {
            PlayOneShot(m_Audio_Button2);
            PlayOneShot(m_Audio_Button3);
        }
    };
    if (f && avantLaPage(f->kind)) appliquer(*f);
    // The page button is built hidden, so this acts only once an earlier reply or a page change
    // has shown it. On a market's second reply all three are hidden here, then its row brings back
    // the button and the level panel. A laboratoire's row leaves the level panel alone, so it
    // stays hidden.
    if (RechercheButton && RechercheButton->activeSelf()) {
        common::afficher(RechercheButton, false);
        common::afficher(PanelNiveau, false);
        common::afficher(AmeliorerPanel, false);
    }
    if (f && !avantLaPage(f->kind)) appliquer(*f);
}

// ---- prefab ----

namespace {

namespace ui = engine::ui;

// The state set here is only the starting one: pages and panels built hidden wait for a row of
// kFigures or a page button to show them.
engine::Object& groupe(engine::Scene& s, engine::Object& parent, const std::string& nom,
                       ui::Placement p, bool visible = true) {
    engine::Object& o = ui::element(s, parent, nom, p);
    o.setActive(visible);
    return o;
}

// The upgrade page, left: the building's picture and texts, its four costs
// with their marks, the time and the diamond price, and the upgrade button.
void construirePageAmelioration(engine::Scene& scene, engine::Object& root,
                                SettingsDetailBatiment& p) {
    using P = SettingsDetailBatiment;
    engine::Object& amelioration =
        groupe(scene, root, "BatimentBachgrand", ui::at(-170, -20, 640, 480));
    // The reference is kept because the page buttons hide and show this whole group, with
    // everything built inside it.
    p.BatimentBachgrand = amelioration;
    p.imagebatiment = ui::image(scene, amelioration, "imagebatiment", ui::at(-250, 170, 100, 100));
    p.imagebatiment->raycastTarget = false;
    p.BatimentHeader =
        ui::text(scene, amelioration, "BatimentHeader", ui::at(60, 195, 500, 36), "", 22);
    p.BatimentText =
        ui::text(scene, amelioration, "BatimentText", ui::at(60, 140, 500, 60), "", 15);
    // The marks the field panel shows for the same costs.
    LignesCouts couts = construireCouts(scene, amelioration, "Batiment",
                                        {"BatimentTextCoutCauris", "BatimentTextCoutOr",
                                         "BatimentTextCoutFer", "BatimentTextCoutNourriture"},
                                        {-290, 80}, P::kVert, P::kRouge);
    // The three arrays share one order, in which the object names differ from the reply's keys:
    // BatimentTextCoutCauris receives bois, BatimentTextCoutOr terre and BatimentTextCoutFer
    // pierre.
    p.BatimentTextCout = couts.couts;
    p.ValideBatimentRessource = couts.valide;
    p.NonValideBatimentRessource = couts.nonValide;
    const shell::LigneValeur horloge =
        shell::ligneValeur(scene, amelioration, "BatimentTextHorlogeTitre", "BatimentTextHorloge",
                           ui::at(140, 80, 360, 32), {0.45f, 18}, P::kLegendeDuree);
    p.BatimentTextHorlogeTitre = horloge.titre;
    p.BatimentTextHorloge = horloge.valeur;
    const shell::LigneValeur prix =
        shell::ligneValeur(scene, amelioration, "NDiamantTextTitre", "NDiamantText",
                           ui::at(140, 40, 360, 32), {0.45f, 16}, "Prix en diamants");
    p.NDiamantTextTitre = prix.titre;
    p.NDiamantText = prix.valeur;
    ui::button(scene, amelioration, "Btninstantane", "Instantané", ui::at(140, -5, 220, 44),
               ui::call(p, &P::Btninstantane));
    // The caption is empty because each reply supplies it, through ameliorerAuNiveau.
    engine::Button& ameliorer =
        ui::button(scene, amelioration, "BatimentButton", "", ui::at(-120, -130, 300, 52),
                   ui::call(p, &P::Btnbatiments));
    // The object is kept for hiding the button, the caption for its text.
    p.BatimentButton = ameliorer.object();
    p.BatimentButtonText = ui::captionOf(ameliorer);
    p.BatimentTextCondition = ui::text(scene, amelioration, "BatimentTextCondition",
                                       ui::at(-60, -195, 500, 40), "", 15, P::kRouge);
}

// The workshop's and the training ground's rows, one per band, on the own
// page `propre`, each page at `page`.
void construirePagesBandes(engine::Scene& scene, engine::Object& propre, const ui::Placement& page,
                           SettingsDetailBatiment& p) {
    using P = SettingsDetailBatiment;
    // Both pages start hidden inside the own page; BtnRecherche turns on the one fondPropre
    // returns.
    engine::Object& armes = groupe(scene, propre, "AtelierBachgrand", page, false);
    p.AtelierBachgrand = armes;
    engine::Object& terrain = groupe(scene, propre, "EntrainerBachgrand", page, false);
    p.EntrainerBachgrand = terrain;
    // Both pages are built in one pass, so that band i of the table fills entry i of each array,
    // as the methods showing a reply expect.
    for (size_t i = 0; i < 7; ++i) {
        const Bande& b = kBandes[i];
        // The rows run from 165 for the first band down to 165 - 55 * 6 = -165 for the last,
        // centred on the page.
        const float y = 165.0f - 55.0f * static_cast<float>(i);
        // The workshop: the weapon's entry, its lock and its level badge.
        P::BandeAtelier& a = p.atelier[i];
        // Each button carries its own weapon key, so one method serves all the bands.
        a.entree = ui::button(scene, armes, b.entreeArme, b.bande, ui::at(-150, y, 260, 44),
                              ui::call(p, &P::BtAssemblee, std::string(b.arme)));
        if (b.verrouille) {
            a.verrou =
                marque(scene, armes, b.verrouArme, ui::at(-310, y, 30, 30), {0.8f, 0.7f, 0.2f, 1})
                    .object();
            // Hidden until a reply says that the band is locked.
            a.verrou->setActive(false);
        }
        auto& badge =
            ui::image(scene, armes, b.badge, ui::at(120, y, 120, 40), "", {0.3f, 0.3f, 0.35f, 1});
        // The badge is only a display and must not catch taps.
        badge.raycastTarget = false;
        a.badge = badge.object();
        // The level is a child of the badge, so hiding the badge for a locked band hides its level
        // too.
        a.niveau = ui::text(scene, badge.object(), b.texteArme, ui::fill(), "", 16);
        a.niveau->alignment = engine::TextAnchor::MiddleCenter;

        // The training ground: the band's entry, lock and figures, and its
        // hero's Ok or No.
        P::BandeEntrainement& e = p.entrainement[i];
        // The entry and the hero's button further down carry the same training key but call
        // different methods: this one asks for the conditions.
        e.entree =
            ui::button(scene, terrain, b.entree, b.bande, ui::at(-225, y, 170, 44),
                       ui::call(p, &P::BtEntrainementCondition, std::string(b.entrainement)));
        if (b.verrouille) {
            e.verrou =
                marque(scene, terrain, b.verrou, ui::at(-330, y, 26, 26), {0.8f, 0.7f, 0.2f, 1})
                    .object();
            e.verrou->setActive(false);
        }
        engine::Object& figures = ui::element(scene, terrain, b.panneau, ui::at(30, y, 330, 44));
        // These figures are what the lock hides, while the entry itself stays visible and merely
        // stops responding.
        e.panneau = figures;
        e.niveau = ui::text(scene, figures, b.texteNiveau, ui::at(-110, 0, 100, 40), "", 15);
        e.attaque = ui::text(scene, figures, b.texteAttaque, ui::at(0, 0, 100, 40), "", 15);
        e.defense = ui::text(scene, figures, b.texteDefense, ui::at(110, 0, 100, 40), "", 15);
        e.ok = ui::button(scene, terrain, b.ok, "Héros", ui::at(255, y, 100, 44),
                          ui::call(p, &P::BtEntrainer, std::string(b.entrainement)))
                   .object();
        // It has no action and cannot be pressed; it fills the place of the hero's button while
        // the hero is not available.
        engine::Button& non = ui::button(scene, terrain, b.non, "—", ui::at(255, y, 100, 44));
        non.interactable = false;
        e.non = non.object();
        // The refusal button stays visible, so no hero's training can be started from this row
        // before a reply allows it.
        e.ok->setActive(false);
    }
}

// The own page of a two-page building, in the upgrade page's place: the
// market's, the breeding's, the research's, the workshop's and the training
// ground's.
void construirePagePropre(engine::Scene& scene, engine::Object& root, SettingsDetailBatiment& p) {
    using P = SettingsDetailBatiment;
    engine::Object& propre =
        groupe(scene, root, "RecherchePanel", ui::at(-170, -20, 640, 480), false);
    p.RecherchePanel = propre;
    p.Batimenttitre1 = ui::text(scene, propre, "Batimenttitre1", ui::at(0, 215, 600, 36), "", 22);
    p.Batimenttitre1->alignment = engine::TextAnchor::MiddleCenter;
    // The five own pages share this placement, because they take turns in the same panel.
    const ui::Placement page = ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -25}, {0, -50}};

    engine::Object& marche = groupe(scene, propre, "MarcheBachgrand", page, false);
    p.MarcheBachgrand = marche;
    ui::button(scene, marche, "BtnMarcheEchanges", "Échanges", ui::at(0, 70, 260, 48),
               ui::call(p, &P::BtnMarcheEchanges));
    ui::button(scene, marche, "BtnMarcheVentes", "Ventes", ui::at(0, 0, 260, 48),
               ui::call(p, &P::BtnMarcheVentes));
    ui::button(scene, marche, "BtnMarcheAchat", "Achat", ui::at(0, -70, 260, 48),
               ui::call(p, &P::BtnMarcheAchat));

    engine::Object& elevage = groupe(scene, propre, "ElevageBachgrand", page, false);
    p.ElevageBachgrand = elevage;
    // The first text is both the object's name and the key given to BtElevage; the second is only
    // what the player reads.
    const std::pair<const char*, const char*> animaux[] = {
        {"chevre", "Chèvres"}, {"mouton", "Moutons"}, {"vache", "Vaches"}};
    for (size_t i = 0; i < 3; ++i)
        ui::button(scene, elevage, animaux[i].first, animaux[i].second,
                   ui::at(0, 70 - 70 * static_cast<float>(i), 260, 48),
                   ui::call(p, &P::BtElevage, std::string(animaux[i].first)));

    engine::Object& recherche = groupe(scene, propre, "RechercheBachgrand", page, false);
    p.RechercheBachgrand = recherche;
    // Each key serves as object name, caption and argument of BtAssemblee, so changing one for
    // display would also change what is asked for.
    const std::string_view recherches[] = {"vitesse_de_ponte",
                                           "genetique",
                                           "prevention",
                                           "resistance_thoracique",
                                           "armes",
                                           "reproduction",
                                           "communication",
                                           "vitesse_de_recherche",
                                           "vitesse_de_deplacement"};
    // Three columns filled row by row: i = 5 is column 2 of row 1, at x = -205 + 410 = 205 and y =
    // 110 - 75 = 35. The integer division gives the row.
    for (size_t i = 0; i < 9; ++i)
        ui::button(scene, recherche, std::string(recherches[i]), std::string(recherches[i]),
                   ui::at(-205 + 205 * static_cast<float>(i % 3),
                          110 - 75 * static_cast<float>(i / 3), 195, 52),
                   ui::call(p, &P::BtAssemblee, std::string(recherches[i])));

    construirePagesBandes(scene, propre, page, p);
}

// The right-hand column: the close button, the upgrade and description
// buttons, the page switch, the level gate and the capacity gauge.
void construireColonneDroite(engine::Scene& scene, engine::Object& root,
                             SettingsDetailBatiment& p) {
    using P = SettingsDetailBatiment;
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36), ui::call(p, &P::DestroyScriptInstance));
    // This is the side panel for buildings without a page of their own, and it alone of the two
    // side panels has the demolition button.
    engine::Object& simple = groupe(scene, root, "AmeliorerPanel", ui::at(325, 170, 300, 100));
    p.AmeliorerPanel = simple;
    ui::button(scene, simple, "BtnDemolier", "Démolir", ui::at(0, 25, 280, 44),
               ui::call(p, &P::BtnDemolier));
    ui::button(scene, simple, "Btnescription", "Description", ui::at(0, -25, 280, 44),
               ui::call(p, &P::Btnescription));
    // It takes the place of AmeliorerPanel for a two-page building. The rows of kFigures never
    // show both: where one is turned on, the other is turned off.
    engine::Object& pageAmelioration =
        groupe(scene, root, "AmeliorerRecherchePanel", ui::at(325, 170, 300, 100), false);
    p.AmeliorerRecherchePanel = pageAmelioration;
    ui::button(scene, pageAmelioration, "Btnescription", "Description", ui::at(0, 0, 280, 44),
               ui::call(p, &P::Btnescription));
    engine::Button& versPropre =
        ui::button(scene, root, "RechercheButton", "", ui::at(250, 95, 140, 44),
                   ui::call(p, &P::BtnRecherche));
    p.RechercheButton = versPropre.object();
    // The caption is empty until a row with a title fills it, since the same button leads to a
    // different page for each kind.
    p.Batimenttitre = ui::captionOf(versPropre);
    p.RechercheButton->setActive(false);
    p.AmeliorerRechercheButton =
        ui::button(scene, root, "AmeliorerRechercheButton", "Améliorer", ui::at(400, 95, 140, 44),
                   ui::call(p, &P::BtnAmeliorerRecherche))
            .object();
    p.AmeliorerRechercheButton->setActive(false);
    // The upgrade page shows first.
    p.AmeliorerRechercheButton->getComponent<engine::Button>()->interactable = false;

    // Hidden until a row asks for it. The mark and the research button inside it are opposites
    // once the gate has been read.
    engine::Object& niveau = groupe(scene, root, "PanelNiveau", ui::at(325, 5, 300, 120), false);
    p.PanelNiveau = niveau;
    p.BatimentNiveauFormationText =
        ui::text(scene, niveau, "BatimentNiveauFormationText", ui::at(0, 35, 280, 30), "", 15);
    p.BatimentNiveauValideReproduction = marque(scene, niveau, "BatimentNiveauValideReproduction",
                                                ui::at(-110, -15, 32, 32), P::kVert);
    p.BatimentNiveauFormationButton =
        ui::button(scene, niveau, "BatimentNiveauFormationButton", "Recherche",
                   ui::at(30, -15, 200, 44), ui::call(p, &P::BtService));

    engine::Object& capacite =
        groupe(scene, root, "PanelProgression", ui::at(325, -130, 300, 110), false);
    p.PanelProgression = capacite;
    p.BatimentTextCapaciteAuNiveau =
        ui::text(scene, capacite, "BatimentTextCapaciteAuNiveau", ui::at(0, 35, 280, 30), "", 15);
    auto& barre = ui::image(scene, capacite, "LoadingBarEntrepot", ui::at(0, -10, 260, 26), "",
                            {0.2f, 0.7f, 0.3f, 1});
    barre.raycastTarget = false;
    // The bar starts empty, so no level is suggested before jauge has a figure to show.
    barre.fillAmount = 0;
    p.LoadingBarEntrepot = barre;
    // The text has the bar's own place and size, so the percentage reads over it.
    p.ChambreEntrepotText =
        ui::text(scene, capacite, "ChambreEntrepotText", ui::at(0, -10, 260, 26), "", 15);
    p.ChambreEntrepotText->alignment = engine::TextAnchor::MiddleCenter;
}

}  // namespace

SettingsDetailBatimentPrefab buildSettingsDetailBatiment(engine::Scene& scene,
                                                         engine::Object& parent) {
    engine::Object& root =
        ui::panel(scene, parent, "SettingsDetailBatiment", ui::at(0, 0, 1000, 540)).object();
    root.setActive(false);
    // The component has to exist before the pages are built, since their buttons are bound to it
    // and it keeps their references. The pictures added below must follow the numbers in kFigures:
    // entrepot is 0, silo 1, and so on to loge at 14.
    auto& p = root.addComponent<SettingsDetailBatiment>();
    // Placeholders stand for these pictures (resource "legendes").
    for (const char* kind : {"entrepot", "silo", "solarium", "ambassade", "chambre_soldates",
                             "chambre_ouvrieres", "chambre_sexuees", "tour_espionnage", "terrain",
                             "caserne", "etable", "marche", "laboratoire", "atelier", "loge"})
        p.Sprites.push_back(std::string("batiment_") + kind);

    construirePageAmelioration(scene, root, p);
    construirePagePropre(scene, root, p);
    construireColonneDroite(scene, root, p);
    construireDemolitionEtMessages(scene, root, p, {440, 180});
    // Demande passes this overlay along with each request, and Listebatiments hides it as its last
    // step.
    p.Chargement = shell::creerChargement(scene, root);
    return {root, p};
}

}  // namespace town
