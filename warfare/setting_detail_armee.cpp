/*
 * Asks the server for one unit kind, shows the reply, and sends recruitments from the same panel.
 * Each of these requests goes through Listearmy, which sets `noms` before sending, and each
 * successful reply through appliquer, which replaces `Tableau` and rearms the countdown. unite()
 * reads `Tableau` under `noms`, so the two have to match. update() runs the countdown on the held
 * reply and asks again when it ends. The builder at the end creates the panel and fills the
 * picture lists that appliquer indexes.
 */
#include "warfare/setting_detail_armee.hpp"

#include <utility>

#include "common/champs.hpp"
#include "common/compte_rebours.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/types_services.hpp"
#include "common/types_unite.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/header.hpp"
#include "shell/informations.hpp"
#include "shell/ligne_valeur.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"
#include "shell/zone_ecrans.hpp"
#include "town/panneaux_ville.hpp"
#include "warfare/my_armees.hpp"

namespace warfare {

namespace {

// The three paths end in "?id=", so the pseudo has to be the first value appended to them.
constexpr const char* kDetail = "/army/detailarmy?id=";
constexpr const char* kDeplacement = "/myarmy/deplacement?id=";
constexpr const char* kService = "/assemblee/detailserviceassemblee?id=";

using common::ecrire;

// The pointer leads into the constant table and stays valid; null means a key outside the twelve
// kinds.
const ImagesUnite* imagesUnite(std::string_view cle) {
    for (const ImagesUnite& i : kImagesUnite)
        if (i.cle == cle) return &i;
    return nullptr;
}

}  // namespace

// The empty view means "no weapon key", which both the button's visibility and BtArmes test. For
// the workers the constant is returned rather than `unite`, whose characters belong to the caller.
std::string_view cleArmeUnite(std::string_view unite) {
    if (const common::TypeArme* a = common::armeDeBande(unite)) return a->cle;
    if (unite == common::kArmeOuvrieres) return common::kArmeOuvrieres;
    return {};
}

// ---- lifecycle ----

void SettingdetailarmeeBehaviourScript::start() {
    test = true;
}

void SettingdetailarmeeBehaviourScript::update() {
    // Comes first because the panel may be closing here: nothing below should count or send once
    // it has given way.
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    if (!recu_) return;
    const common::Valeur k = unite();
    // `tempsEncours` only tells whether a recruitment runs; the duration counted is `temps_ponte`.
    // At zero or less the clock keeps the full duration appliquer wrote.
    if (k["tempsEncours"].entier() <= 0) return;
    // With `temps_ponte` 90 and a reply applied at time 100, the code goes past this line at about
    // 190.
    if (compteRebours(SofasTextHorloge, k["temps_ponte"].entier()) > 0) return;
    // The recruitment has ended: the count starts again from the same
    // figures, and the server is asked once for the new ones.
    test = false;
    // Reset before the test below, so the clock starts another lap even when the request has
    // already gone out and its reply is late.
    temps = time();
    if (finEnvoyee_) return;
    // Set before sending, and cleared only by appliquer. If this request fails, later laps send
    // nothing until a button's request brings a reply.
    finEnvoyee_ = true;
    const std::string url = common::RequeteServeur(*this, kDetail)
                                .valeur(pseudo())
                                .litteral("&type=")
                                .valeur(noms)
                                .litteral("&nombre=")
                                .valeur(k["nombre"].entier())
                                .adresse();
    startRoutine(Listearmy(url, noms));
}

std::string SettingdetailarmeeBehaviourScript::pseudo() const {
    // The pseudo is read back from the displayed text each time, so `Armeelogin` must be filled
    // before a button or the countdown builds an address.
    return common::lire(Armeelogin);
}

// ---- buttons ----

void SettingdetailarmeeBehaviourScript::recruter(const char* drapeau) {
    // `drapeau` has to end in "type=", since the key follows it directly: for "feu" the pairs read
    // "&recrutement=recrutement&type=feu&nombre=" and the count. That count is the one from the
    // last reply; the player enters none here.
    const std::string url = common::RequeteServeur(*this, kDetail)
                                .valeur(pseudo())
                                .litteral(drapeau)
                                .valeur(noms)
                                .litteral("&nombre=")
                                .valeur(unite()["nombre"].entier())
                                .adresse();
    startRoutine(Listearmy(url, noms));
}

void SettingdetailarmeeBehaviourScript::BtValide() {
    recruter("&recrutement=recrutement&type=");
}

void SettingdetailarmeeBehaviourScript::BtIntantane() {
    recruter("&instantane=recrutement&type=");
}

void SettingdetailarmeeBehaviourScript::BtDeplacer() {
    // Must precede the opening, which passes `noms1`: otherwise the move panel could be asked for
    // the key the last sub-panel left there, such as a weapon's after BtArmes.
    shell::CleDescription::retenir(shell::CleDescription::unites, noms, noms1);
    const std::string url = common::RequeteServeur(*this, kDeplacement).valeur(pseudo()).adresse();
    // Without `parents` the move panel is placed beside this one, under the same parent, and not
    // inside it.
    shell::ouvrirPopup<MyArmees>(*this, MyArmee, {parents ? parents.get() : object().parent()}, {}, url, noms1);
}

void SettingdetailarmeeBehaviourScript::Btnescription() {
    const std::string& cle =
        shell::CleDescription::retenir(shell::CleDescription::unites, noms, noms1);
    shell::Informations::ouvrir(*this, Information, parents.get(), pseudo(), cle);
}

void SettingdetailarmeeBehaviourScript::BtArmes() {
    // The four kinds without a weapon have no service to open (their button
    // is hidden): nothing, rather than the key of the last sub-panel.
    const std::string_view arme = cleArmeUnite(noms);
    if (arme.empty()) return;
    // Only `noms1` takes the weapon's key. `noms` must keep the unit's, because unite() still
    // reads the held reply under it.
    noms1 = arme;
    town::ouvrirPanneau(*this, SettingsService, parents.get(),
                        common::RequeteServeur(*this, kService).valeur(pseudo()).adresse(), noms1,
                        "", true);
}

// ---- request ----

engine::Routine SettingdetailarmeeBehaviourScript::Listearmy(std::string url, std::string cle) {
    // Set before the wait, so that appliquer looks up the right member when the reply comes. The
    // parameters are copies held by the coroutine, which lets callers pass `noms` itself.
    noms = cle;
    engine::HttpRequest requete = requeteCle(url, cle);
    // `test` decides whether the overlay shows. Once the countdown has ended it is false, so later
    // requests, those of the buttons included, run without it.
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // Nothing at all on a failure: no line, the overlay stays.
    if (common::echouerEnSilence(resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void SettingdetailarmeeBehaviourScript::appliquer(const common::ReponseServeur& reponse) {
    // Replaced before anything below reads it: the tutorial figures, unite() and the messages all
    // come from `Tableau`.
    Tableau = reponse;
    recu_ = true;
    finEnvoyee_ = false;
    // The remaining time is counted from the arrival of the reply, the moment its `temps_ponte` is
    // taken to describe.
    temps = time();

    const common::Valeur tuto = Tableau["tuto"];
    // All three conditions must hold: a tutorial running, no worker yet, and the army stage. With
    // `TutoEnCour` 1, `TutoStade` 6 and `nbOuvrier` 0 the arrow shows; a reply with `nbOuvrier` 1
    // hides it again.
    const bool fleche = tuto["TutoEnCour"].entier() != 0 && tuto["nbOuvrier"].entier() == 0 &&
                        tuto["TutoStade"].entier() == kStadeArmee;
    common::afficher(TutoArmeOuvrierFleche, fleche);
    common::afficher(TutoArmeOuvrierEffect, fleche);

    const common::Valeur k = unite();
    // In lines joined by " : " both halves come from the reply, so their wording is the server's:
    // `AttaqueC` "Attaque" and `attaque` "12" give "Attaque : 12".
    auto t = [&k](const char* cle) { return k[cle].texte(); };
    ecrire(SofasInputHeader, t("nom"));
    ecrire(SofasInputText, t("description"));
    ecrire(SofasTextCoutNour, t("cout") + " : " + t("nourriture"));
    ecrire(SofasTextCoutConso, t("ConsommationC") + " : " + t("consommation"));
    ecrire(NDiamantText, t("diamant"));
    ecrire(capaciteText, t("capacite"));
    ecrire(nombretotalText, t("nombretotal") + " / " + t("capacite"));
    ecrire(NbLogeText, t("NbLoge"));
    ecrire(NbAssembleeText, t("NbAssemblee"));
    ecrire(NbTerritoireText, t("NbTerritoire"));
    // Written even when no recruitment runs, as the time one would take; update() overwrites it
    // only while one is running.
    ecrire(SofasTextHorloge, common::formeHorlogeSure(k["temps_ponte"].entier()));
    ecrire(SofasTextParticularitesAttaque, t("AttaqueC") + " : " + t("attaque"));
    ecrire(SofasTextParticularitesDefence, t("DefenseC") + " : " + t("defense"));
    ecrire(SofasRegisterButtonText, t("button"));

    // A key missing from the table leaves the pictures as they were.
    if (const ImagesUnite* i = imagesUnite(noms)) {
        image(Sofas, Sprites, i->sprite);
        image(MaisonImage, Maison, i->maison);
        // -1 is no index into `Arme`, so the picture is set only from 0 up; the next line hides it
        // otherwise.
        if (i->arme >= 0) image(Armes, Arme, i->arme);
        common::afficher(Armes, i->arme >= 0);
    }
    // Tested on the key and not on the picture's index: "ouvriere" has index -1 but a weapon key
    // of its own, so its button shows while its weapon picture stays hidden.
    common::afficher(BtArmesButton, !cleArmeUnite(noms).empty());

    common::appliquerMessages(Tableau, MessageSuccessPanel, MessageSuccessTexts);
    if (!Tableau["message"]["messageSuccess"].texte().empty()) {
        // The food text only, until the header's next poll.
        if (header) header->ecrireStocks(k, {nullptr, nullptr, nullptr, "nourriture"});
    }
    // The overlay is hidden only here, at the end of a successful reply, which is why it remains
    // after a failure.
    common::cacherChargement(Chargement);
}

// ---- prefab ----

SettingdetailarmeePrefab buildSettingdetailarmee(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    using P = SettingdetailarmeeBehaviourScript;
    // Over the whole of the army screen, in the menu screens' area.
    engine::Object& root =
        ui::panel(scene, parent, "SettingdetailarmeeBehaviourScript", ui::fill()).object();
    root.setActive(false);
    auto& p = root.addComponent<P>();
    // Sized first, then filled by index, so the table's order does not matter but its `sprite`
    // values must cover 0 to 11 once each. "feu", with 3, puts "unite_feu" in the fourth place.
    p.Sprites.resize(kImagesUnite.size());
    for (const ImagesUnite& i : kImagesUnite)
        p.Sprites[static_cast<size_t>(i.sprite)] = "unite_" + std::string(i.cle);
    // The order is that of ImagesUnite::maison: "princesse", with 2, gets "maison_royale".
    p.Maison = {"maison_ouvrieres", "maison_soldates", "maison_royale"};
    // The size comes from the weapon table, which must have at least seven entries because `arme`
    // goes up to 6. A kind given an index here also needs a key from cleArmeUnite, or its picture
    // name would stop at "service_".
    p.Arme.resize(common::kTypesArme.size());
    for (const ImagesUnite& i : kImagesUnite)
        if (i.arme >= 0)
            p.Arme[static_cast<size_t>(i.arme)] = "service_" + std::string(cleArmeUnite(i.cle));

    auto photo = [&](const char* nom, ui::Placement at) {
        engine::Image& im = ui::image(scene, root, nom, at);
        im.raycastTarget = false;
        return engine::Ref<engine::Image>(im);
    };
    p.Sofas = photo("Sofas", ui::at(-370, 185, 100, 100));
    p.MaisonImage = photo("MaisonImage", ui::at(-260, 185, 80, 80));
    p.Armes = photo("Armes", ui::at(-170, 185, 70, 70));
    p.SofasInputHeader =
        ui::text(scene, root, "SofasInputHeader", ui::at(130, 215, 560, 36), "", 22);
    p.SofasInputText = ui::text(scene, root, "SofasInputText", ui::at(130, 165, 560, 60), "", 15);

    auto ligne = [&](const char* nom, float x, float y) {
        engine::Text& t = ui::text(scene, root, nom, ui::at(x, y, 380, 30), "", 16);
        t.alignment = engine::TextAnchor::MiddleLeft;
        return engine::Ref<engine::Text>(t);
    };
    p.SofasTextCoutNour = ligne("SofasTextCoutNour", -230, 95);
    p.SofasTextCoutConso = ligne("SofasTextCoutConso", -230, 60);
    p.SofasTextParticularitesAttaque = ligne("SofasTextParticularitesAttaque", -230, 25);
    p.SofasTextParticularitesDefence = ligne("SofasTextParticularitesDefence", -230, -10);
    // The figures the reply sends bare, each beside its caption.
    auto figure = [&](const char* legende, const char* nom, float x, float y) {
        // Only the value's text is returned and kept; the caption is fixed here and no reply
        // rewrites it.
        return shell::ligneValeur(scene, root, std::string(nom) + "Titre", nom, ui::at(x, y, 380, 30),
                                  shell::StyleLigne{0.45f, 16}, legende)
            .valeur;
    };
    p.SofasTextHorloge = figure("Durée", "SofasTextHorloge", -230, -45);
    p.NDiamantText = figure("Diamants", "NDiamantText", -230, -80);
    p.NbLogeText = figure("À la loge", "NbLogeText", 230, 95);
    p.NbAssembleeText = figure("Au dôme", "NbAssembleeText", 230, 60);
    p.NbTerritoireText = figure("Au terrain", "NbTerritoireText", 230, 25);
    p.nombretotalText = figure("Effectif", "nombretotalText", 230, -10);
    p.capaciteText = figure("Capacité", "capaciteText", 230, -45);

    engine::Button& bte = ui::button(scene, root, "Bte", "Recruter", ui::at(-330, -150, 200, 44),
                                     ui::call(p, &P::BtValide));
    // Kept because each reply replaces the caption "Recruter" with its `button` text.
    p.SofasRegisterButtonText = ui::captionOf(bte);
    ui::button(scene, root, "BteInstantanee", "Instantané", ui::at(-110, -150, 200, 44),
               ui::call(p, &P::BtIntantane));
    ui::button(scene, root, "BtDeplacer", "Déplacer", ui::at(110, -150, 200, 44),
               ui::call(p, &P::BtDeplacer));
    ui::button(scene, root, "Btnescription", "Description", ui::at(330, -150, 200, 44),
               ui::call(p, &P::Btnescription));
    // The object is kept rather than the button, since appliquer shows or hides the whole of it.
    p.BtArmesButton = ui::button(scene, root, "BtArmes", "Arme", ui::at(-330, -210, 200, 44),
                                 ui::call(p, &P::BtArmes))
                          .object();

    // The tutorial's arrow and glow at the recruitment button.
    auto& effet = ui::image(scene, root, "TutoArmeOuvrierEffect", ui::at(-330, -150, 216, 58), "",
                            {1, 0.85f, 0.2f, 0.35f});
    // The glow shares the recruitment button's centre and is larger, 216 by 58 against 200 by 44,
    // so it overlaps the button on all sides. It must not take the clicks meant for it. Moving the
    // button means moving the glow and the arrow too.
    effet.raycastTarget = false;
    effet.object().setActive(false);
    p.TutoArmeOuvrierEffect = effet.object();
    auto& fleche = ui::text(scene, root, "TutoArmeOuvrierFleche", ui::at(-330, -110, 60, 30), "v",
                            28, {1, 0.85f, 0.2f, 1});
    fleche.alignment = engine::TextAnchor::MiddleCenter;
    fleche.object().setActive(false);
    p.TutoArmeOuvrierFleche = fleche.object();

    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36), ui::call(p, &P::DestroyScriptInstance));
    // The message panel and the overlay are created last, after the controls they have to cover.
    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    p.MessageSuccessPanel = panneau.panel;
    p.MessageSuccessTexts = panneau.texte;
    p.Chargement = shell::creerChargement(scene, root);
    // `Armeelogin`, `parents` and the three sub-panel prefabs are not set here; the buttons rely
    // on the opener to supply them.
    return {root, p};
}

}  // namespace warfare
