// Sections: lifecycle; buttons; requests; prefab.
#include "town/ressources_cauris.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/fermeture_cadeau.hpp"
#include "common/champs.hpp"
#include "common/compte_rebours.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/types_ville.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/header.hpp"
#include "shell/panneaux.hpp"
#include "town/extended_flycam.hpp"
#include "town/objets_ville.hpp"

namespace town {

// Pairs a key of the field's data with the name of the text that shows it; the position is also
// the slot in textesChamp. The builder fills slot 2 by number with the upgrade button's caption,
// and kCouts finds the cost texts by slot, so a new row or a changed order must be carried there
// too.
const std::array<shell::ChampTexte, 16> RessourcesCauris::kTextesChamp{{
    {"id", "IdCauris"},
    {"TNiveau", "RessourceCaurisHeader"},
    {"AmeliorerAuNiveau", "RessourceCaurisButtonText"},
    {"bois", "RessourceCaurisCoutCauris"},
    {"terre", "RessourceCaurisCoutOr"},
    {"pierre", "RessourceCaurisCoutFer"},
    {"nourriture", "RessourceCaurisCoutNourriture"},
    {"temps", "RessourceCaurisHorloge"},
    {"ProductionActuelle", "RessourceCaurisProductionActuelle"},
    {"RessourcesInsuffisantes", "RessourceCaurisCondition"},
    {"ProductionNiveau", "RessourceCaurisEchangeAuNiveau"},
    {"capicite", "RessourceCaurisMaxText"},
    {"Stock", "RessourceCaurisStockText"},
    {"Production", "RessourceCaurisProdText"},
    {"capiciteData", "RessourceCaurisMaxData"},
    {"StockData", "RessourceCaurisStockData"},
}};

// Slots 1 and 4 are the captions of the cancel and finish buttons, assigned by number in the
// builder; the others are found by name through placer.
const std::array<shell::ChampTexte, 5> RessourcesCauris::kTextesEncours{{
    {"libelleEncours", "CaurisMessageInfo"},
    {"annuler", "CaurisMessageInfoAnnuler"},
    {"continuer", "CaurisDangerInfosContinuer"},
    {"retour", "CaurisDangerInfosRetour"},
    {"nombre_diamant", "CaurisMessageInfoFinir"},
}};

const std::array<shell::ChampTexte, 3> RessourcesCauris::kTextesAnnulation{{
    {"libelleAnnuler", "CaurisMessageDangeText"},
    {"continuer", "CaurisContinuerDangeText"},
    {"retour", "CaurisRetourDangeText"},
}};

const std::array<shell::ChampTexte, 2> RessourcesCauris::kTextesCreation{{
    {"titre", "RessourceCaurisTitre"},
    {"description", "RessourceCaurisDescription"},
}};

namespace {

constexpr const char* kCauris = "/ressources/cauris?id=";
constexpr glm::vec4 kVert{0.1f, 0.75f, 0.2f, 1.0f};

// The field's marks and cost colours: which stock suffices for the next level,
// for wood, earth, stone and food in that order.
constexpr std::array<const char*, 4> kSuffisance{"ressourcesBois", "ressourcesTerre",
                                                 "ressourcesPierre", "ressourcesNourriture"};

// The new stocks a success brings, under the field's keys, and the stock each
// goes to in the header.
constexpr std::array<std::pair<const char*, const char*>, 4> kNouveauxStocks{
    {{"boiss", "bois"}, {"terres", "terre"}, {"pierres", "pierre"}, {"nourritures", "nourriture"}}};

// The slot number of a slot text "1".."6"; 0 for any other text.
int numeroChamp(const std::string& texte) {
    // The length test comes first, so an empty text is not indexed and "12" gives 0 instead of 1.
    if (texte.size() != 1 || texte[0] < '1' || texte[0] > '0' + common::NumeroEmplacement::kChamps)
        return 0;
    return texte[0] - '0';
}

}  // namespace

// ---- lifecycle -----------------------------------------------------------

void RessourcesCauris::update() {
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    compteRebours();
    // The countdown's refresh set `temps`: the 59 seconds count from it.
    if (common::echeance(time(), temps, kIntervalle)) rafraichir();
}

// Works out the time left from the last reply's figure and the time since its request was sent,
// instead of lowering a stored number each frame, so uneven frames do not make it drift. A reply
// giving 90, read 30 seconds after its request left, leaves about 60.
void RessourcesCauris::compteRebours() {
    if (!recu_) return;
    const long long encours = champ()["tempsEncours"].entier();
    if (encours < 1) return;
    const long long reste = common::secondesRestantes(encours, time() - envoiTableau);
    if (reste >= 1) {
        if (CaurisInfosTemps) CaurisInfosTemps->text = common::formeHorlogeSure(reste);
        return;
    }
    // Once per reply: the refresh's own reply brings the next figure.
    if (finiPourTableau_) return;
    // Set before the refresh, as update comes back here on later frames while the reply is
    // awaited; appliquer clears it. Moving temps as well keeps the periodic refresh from following
    // at once.
    finiPourTableau_ = true;
    temps = time();
    rafraichir();
}

// ---- buttons -------------------------------------------------------------

void RessourcesCauris::BtnCreerCauris() {
    // Worked out before sending, because placerChamp reads the number once the reply is in.
    emplacement = numeroChamp(emplacements);
    envoyer({{"&creer=", Types}}, Envoi::Creation);
}

void RessourcesCauris::BtnCauris() {
    // The server reads `type` twice on this request.
    envoyer({{"&action=construction&type=", Types}, {"&ids=", idChamp}});
}

// Only swaps the running-upgrade panel for the question; the cancellation is sent by
// BtnContinuerCauris.
void RessourcesCauris::BtnAnnulerCauris() {
    common::afficher(RessourceCaurisMessageInfoPanel, false);
    common::afficher(RessourceCaurisMessagedangerPanel, true);
}

void RessourcesCauris::BtnAnnulerCauris2() {
    common::afficher(RessourceCaurisMessageInfoPanel, true);
    common::afficher(RessourceCaurisMessagedangerPanel, false);
}

// Both panels go at once, and the reply decides through appliquerExistant whether the first comes
// back. The request carries "IDS" from the field's data, not the "id" that BtnCauris sends from
// idChamp.
void RessourcesCauris::BtnContinuerCauris() {
    common::afficher(RessourceCaurisMessageInfoPanel, false);
    common::afficher(RessourceCaurisMessagedangerPanel, false);
    envoyer({{"&annuler=", champ()["IDS"].texte()}});
}

void RessourcesCauris::finirCauris() {
    envoyer({{"&finirRessource=", champ()["IDS"].texte()}});
}

void RessourcesCauris::FermerZimor() {
    common::afficher(MessageSuccessPanel, false);
}

void RessourcesCauris::DestroyScriptInstance() {
    common::fermer(*this);
}

// ---- requests ------------------------------------------------------------

engine::Routine RessourcesCauris::ListeRessourcesCauris(std::string url, std::string Type,
                                                        std::string emplacement_) {
    // Stored first because envoyer repeats both on the later requests. This one extends the
    // address it receives, where envoyer starts from kCauris and the login.
    Types = std::move(Type);
    emplacements = std::move(emplacement_);
    return requete(
        common::RequeteServeur::prolonger(url).litteral("&type=").valeur(Types).litteral("&emplacement=").valeur(emplacements).adresse(),
        Envoi::Liste);
}

// Puts the login first, then the extras, then type and slot. For BtnCauris with type T, slot 3 and
// field 8 the address ends in "&action=construction&type=T&ids=8&type=T&emplacement=3". The empty
// list from rafraichir leaves a plain request for the field.
void RessourcesCauris::envoyer(std::vector<Ajout> ajouts, Envoi envoi) {
    common::RequeteServeur r(*this, kCauris);
    r.valeur(common::lire(ressourceslogin));
    for (const Ajout& a : ajouts) r.litteral(a.litteral).valeur(a.valeur);
    r.litteral("&type=").valeur(Types).litteral("&emplacement=").valeur(emplacements);
    startRoutine(requete(r.adresse(), envoi));
}

void RessourcesCauris::rafraichir() {
    envoyer({});
}

engine::Routine RessourcesCauris::requete(std::string url, Envoi envoi) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    // Taken before the wait, so the countdown treats the time the request and its reply spent
    // travelling as elapsed.
    const double envoye = time();
    // Every request of the panel shows the overlay.
    engine::HttpResult resultat = co_await common::envoyer(requete, true, Chargement);
    // On failure neither appliquer nor placerChamp runs, so Tableau and the countdown go on with
    // the earlier reply.
    if (!common::reussi(*this, resultat)) co_return;
    const common::ReponseServeur reponse(std::move(resultat.text));
    appliquer(reponse, envoye);
    if (envoi == Envoi::Creation) placerChamp(reponse);
}

void RessourcesCauris::appliquer(const common::ReponseServeur& reponse, double envoi) {
    Tableau = reponse;
    envoiTableau = envoi;
    recu_ = true;
    // A new reply brings a new figure, so compteRebours may fire its refresh once more.
    finiPourTableau_ = false;
    const common::Valeur f = champ();
    // The value under "niveaupierre" decides, whatever Types holds: 0 means the plot has no field
    // yet, and the creation panel shows.
    if (f["niveaupierre"].entier() != 0) {
        appliquerExistant(f, reponse);
    } else {
        shell::remplirTextes(kTextesCreation, textesCreation, f);
        common::afficher(ExisteCaurisPanel, false);
        common::afficher(ExistePanel, false);
        common::afficher(CreationCaurisPanel, true);
        common::afficher(CaurisCreerFleche, true);
        common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    }
    common::cacherChargement(Chargement);
}

void RessourcesCauris::appliquerExistant(const common::Valeur& f,
                                         const common::ReponseServeur& reponse) {
    using common::afficher;
    afficher(ExisteCaurisPanel, true);
    afficher(ExistePanel, true);
    afficher(CreationCaurisPanel, false);
    afficher(CaurisCreerFleche, false);
    shell::remplirTextes(kTextesChamp, textesChamp, f);
    idChamp = f["id"].texte();
    // Kept out of kTextesChamp because of its suffix: "120" shows as "120/h".
    if (RessourceCaurisProdData) RessourceCaurisProdData->text = f["ProductionData"].texte() + "/h";
    // Both are hidden first and the info panel returns below if an upgrade runs. A reply that
    // finds the upgrade finished thus leaves neither open, and one that arrives during the cancel
    // question closes the question.
    afficher(RessourceCaurisMessageInfoPanel, false);
    afficher(RessourceCaurisMessagedangerPanel, false);

    const long long encours = f["tempsEncours"].entier();
    // Three usual outcomes: statu 0 with no time running shows the condition text; statu 1 with
    // none running shows the button; a running time of 120 hides the condition here and the button
    // just below, leaving the info panel.
    const bool offert = f["statu"].entier() != 0 || encours != 0;
    afficher(RessourceCaurisButton, offert);
    afficher(RessourceCaurisCondition, !offert);
    if (encours > 0) {
        shell::remplirTextes(kTextesEncours, textesEncours, f);
        afficher(RessourceCaurisMessageInfoPanel, true);
        afficher(RessourceCaurisButton, false);
    }
    // Data without this label leaves the question's texts as they are.
    if (!f["libelleAnnuler"].texte().empty())
        shell::remplirTextes(kTextesAnnulation, textesAnnulation, f);

    // k walks kSuffisance, kCouts, Valide and NonValide together, so the four must keep one order:
    // wood, earth, stone, food. A flag of 0 at k = 2 turns the stone cost red and swaps its mark.
    for (size_t k = 0; k < kSuffisance.size(); ++k) {
        const bool suffit = f[kSuffisance[k]].entier() != 0;
        if (engine::Text* cout = textesChamp[kCouts[k]].get())
            cout->color = suffit ? kVert : common::kRougeDanger;
        afficher(Valide[k], suffit);
        afficher(NonValide[k], !suffit);
    }

    // A success brings the stocks after the spend; the header shows them until
    // its next home reply.
    const std::string succes = reponse["message"]["messageSuccess"].texte();
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    // A reply with no success message, such as an ordinary refresh, stops here and leaves the
    // header's stocks alone.
    if (succes.empty() || !header) return;
    common::ReponseServeur stocks("{}");
    // A key absent from the reply is left out of stocks instead of being written as an empty text.
    // The names change on the way: "boiss" goes in as "bois".
    for (const auto& [cle, stock] : kNouveauxStocks)
        if (f[cle].existe()) stocks.racine().definirTexte(stock, f[cle].texte());
    header->ecrireStocks(stocks);
}

void RessourcesCauris::placerChamp(const common::ReponseServeur& reponse) {
    // Only a creation the server accepted: a garbled reply, a warning or a
    // refusal leaves the town as it is.
    if (!reponse.valide() || common::refus(reponse)) return;
    const common::TypeRessource* kind = common::typeRessource(Types);
    // Placing needs a known resource type, a valid slot number as kept by BtnCreerCauris, and a
    // town view that is still there; if one is missing, the view stays unchanged.
    if (!kind || !common::NumeroEmplacement::champValide(emplacement) || !ExtendedFlycams) return;
    // Looked up by the kind's letter and the slot, so a field already standing there is not placed
    // twice.
    if (ExtendedFlycams->champPlace(kind->lettre, emplacement)) return;
    ExtendedFlycams->AfficherRessources(Types, emplacement);
}

// ---- prefab --------------------------------------------------------------

namespace {

namespace ui = engine::ui;

// The text of that name in `champs`, created under `parent` at `at`.
template <size_t N>
engine::Text& placer(engine::Scene& scene, engine::Object& parent,
                     const std::array<shell::ChampTexte, N>& champs,
                     std::array<engine::Ref<engine::Text>, N>& textes, const char* nom,
                     const ui::Placement& at, int taille = 16) {
    engine::Text& t = ui::text(scene, parent, nom, at, "", taille);
    // The names are char pointers, so strcmp compares their content. A name missing from the table
    // still makes a text, but no slot refers to it and filling the table's texts will not reach
    // it.
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(champs[i].texte, nom) == 0) textes[i] = t;
    return t;
}

}  // namespace

// Builds both states of the panel under one root, the existing field and the field to create, and
// leaves the choice between them to the first reply. Texts that replies fill are tied to their
// slots by name through placer, or by number where they are button captions.
RessourcesCaurisPrefab buildRessourcesCauris(engine::Scene& scene, engine::Object& parent) {
    using R = RessourcesCauris;
    // Over the town, in the part of the screen that the header bar and the
    // hub's column leave free.
    engine::Object& racine =
        ui::panel(scene, parent, "RessourcesCauris", ui::at(0, 0, 820, 540)).object();
    auto& p = racine.addComponent<R>();

    // ---- the existing field ----
    engine::Object& existe = ui::element(scene, racine, "ExisteCaurisPanel", ui::fill());
    p.ExisteCaurisPanel = existe;
    auto champ = [&](engine::Object& o, const char* nom, const ui::Placement& at,
                     int taille = 16) -> engine::Text& {
        return placer(scene, o, R::kTextesChamp, p.textesChamp, nom, at, taille);
    };
    p.IdCauris = champ(existe, "IdCauris", ui::corner({0, 1}, 12, -12, 200, 20), 11);
    champ(existe, "RessourceCaurisHeader", ui::at(0, 232, 600, 34), 22).alignment =
        engine::TextAnchor::MiddleCenter;
    champ(existe, "RessourceCaurisProductionActuelle", ui::at(0, 194, 700, 26));

    engine::Object& figures = ui::element(scene, existe, "ExistePanel", ui::at(0, 120, 700, 100));
    p.ExistePanel = figures;
    // The production row has no second name: its figure is not in kTextesChamp and is made after
    // the loop, at the y of -30 that the third row reaches (30, 0, -30).
    const char* lignes[3][2] = {{"RessourceCaurisMaxText", "RessourceCaurisMaxData"},
                                {"RessourceCaurisStockText", "RessourceCaurisStockData"},
                                {"RessourceCaurisProdText", nullptr}};
    for (int i = 0; i < 3; ++i) {
        const float y = 30.0f - 30.0f * static_cast<float>(i);
        champ(figures, lignes[i][0], ui::at(-150, y, 400, 26));
        if (lignes[i][1]) champ(figures, lignes[i][1], ui::at(230, y, 240, 26));
    }
    p.RessourceCaurisProdData =
        ui::text(scene, figures, "RessourceCaurisProdData", ui::at(230, -30, 240, 26), "", 16);

    champ(existe, "RessourceCaurisEchangeAuNiveau", ui::at(0, 46, 700, 26));
    // The four costs of the next level, each with its sufficiency marks.
    const char* couts[4] = {"RessourceCaurisCoutCauris", "RessourceCaurisCoutOr",
                            "RessourceCaurisCoutFer", "RessourceCaurisCoutNourriture"};
    const char* icones[4] = {"Cauris", "Or", "Fer", "Nourriture"};
    for (int k = 0; k < 4; ++k) {
        // Columns at -300, -100, 100 and 300; the marks sit 70 to the left of each and the cost 20
        // to the right.
        const float x = -300.0f + 200.0f * static_cast<float>(k);
        champ(existe, couts[k], ui::at(x + 20, 6, 140, 28));
        const std::string n = std::to_string(k + 1);
        p.Valide[k] = ui::image(scene, existe, "Valide" + n, ui::at(x - 70, 6, 24, 24),
                                std::string("Valide") + icones[k], kVert)
                          .object();
        // Stands at the very place of Valide[k], so it starts hidden and the two do not overlap
        // before a reply picks one.
        p.NonValide[k] = ui::image(scene, existe, "NonValide" + n, ui::at(x - 70, 6, 24, 24),
                                   std::string("NonValide") + icones[k], common::kRougeDanger)
                             .object();
        p.NonValide[k]->setActive(false);
    }
    champ(existe, "RessourceCaurisHorloge", ui::at(0, -32, 400, 26)).alignment =
        engine::TextAnchor::MiddleCenter;

    // The running upgrade, and the question before cancelling it, in one place
    // above the upgrade button: never both shown.
    engine::Object& info =
        ui::panel(scene, existe, "RessourceCaurisMessageInfoPanel", ui::at(0, -128, 780, 140))
            .object();
    p.RessourceCaurisMessageInfoPanel = info;
    auto encours = [&](engine::Object& o, const char* nom,
                       const ui::Placement& at) -> engine::Text& {
        return placer(scene, o, R::kTextesEncours, p.textesEncours, nom, at);
    };
    encours(info, "CaurisMessageInfo", ui::at(-120, 45, 500, 26));
    p.CaurisInfosTemps =
        ui::text(scene, info, "CaurisInfosTemps", ui::at(270, 45, 200, 26), "", 18);
    encours(info, "CaurisDangerInfosContinuer", ui::at(-200, 12, 340, 22));
    encours(info, "CaurisDangerInfosRetour", ui::at(200, 12, 340, 22));
    engine::Button& annuler =
        ui::button(scene, info, "BtnAnnulerCauris", "", ui::at(-150, -38, 260, 44),
                   ui::call(p, &R::BtnAnnulerCauris));
    // A button's caption is not made by placer, so its slot is set by hand: 1 is "annuler" in
    // kTextesEncours, and 4 below is "nombre_diamant".
    p.textesEncours[1] = ui::captionOf(annuler);
    engine::Button& finir = ui::button(scene, info, "finirCauris", "", ui::at(150, -38, 260, 44),
                                       ui::call(p, &R::finirCauris));
    p.textesEncours[4] = ui::captionOf(finir);
    info.setActive(false);

    engine::Object& danger =
        ui::panel(scene, existe, "RessourceCaurisMessagedangerPanel", ui::at(0, -128, 780, 140))
            .object();
    p.RessourceCaurisMessagedangerPanel = danger;
    placer(scene, danger, R::kTextesAnnulation, p.textesAnnulation, "CaurisMessageDangeText",
           ui::at(0, 30, 740, 50));
    engine::Button& continuer =
        ui::button(scene, danger, "BtnContinuerCauris", "", ui::at(-150, -38, 260, 44),
                   ui::call(p, &R::BtnContinuerCauris));
    // Slots 1 and 2 of kTextesAnnulation are "continuer" and "retour"; swapping them would put
    // each label on the other button.
    p.textesAnnulation[1] = ui::captionOf(continuer);
    engine::Button& retour =
        ui::button(scene, danger, "BtnAnnulerCauris2", "", ui::at(150, -38, 260, 44),
                   ui::call(p, &R::BtnAnnulerCauris2));
    p.textesAnnulation[2] = ui::captionOf(retour);
    danger.setActive(false);

    engine::Button& ameliorer = ui::button(scene, existe, "RessourceCaurisButton", "",
                                           ui::at(0, -232, 300, 44), ui::call(p, &R::BtnCauris));
    p.RessourceCaurisButton = ameliorer;
    // Slot 2 is "AmeliorerAuNiveau", so the reply words the button.
    p.textesChamp[2] = ui::captionOf(ameliorer);
    // Shares the button's place, since appliquerExistant shows one or the other, or neither during
    // an upgrade.
    engine::Text& condition = champ(existe, "RessourceCaurisCondition", ui::at(0, -232, 600, 44));
    condition.alignment = engine::TextAnchor::MiddleCenter;
    p.RessourceCaurisCondition = condition;
    condition.object().setActive(false);

    // ---- the field to create ----
    engine::Object& creation = ui::element(scene, racine, "CreationCaurisPanel", ui::fill());
    p.CreationCaurisPanel = creation;
    placer(scene, creation, R::kTextesCreation, p.textesCreation, "RessourceCaurisTitre",
           ui::at(0, 200, 600, 36), 22)
        .alignment = engine::TextAnchor::MiddleCenter;
    placer(scene, creation, R::kTextesCreation, p.textesCreation, "RessourceCaurisDescription",
           ui::at(0, 60, 700, 200));
    ui::button(scene, creation, "BtnCreerCauris", "Créer", ui::at(0, -200, 260, 48),
               ui::call(p, &R::BtnCreerCauris));
    creation.setActive(false);
    // A child of the root, not of the creation panel, so hiding that panel does not hide the
    // arrow; appliquer switches it separately.
    p.CaurisCreerFleche =
        ui::image(scene, racine, "CaurisCreerFleche", ui::at(-190, -200, 60, 40), "Fleche")
            .object();
    p.CaurisCreerFleche->setActive(false);

    shell::boutonFermer(scene, racine, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 40), ui::call(p, &R::DestroyScriptInstance));
    shell::PanneauMessage message = shell::creerPanneauMessage(scene, racine);
    p.MessageSuccessPanel = message.panel;
    p.MessageSuccessTexts = message.texte;
    // Passed by requete with each request, and hidden again at the end of appliquer.
    p.Chargement = shell::creerChargement(scene, racine);
    return {racine, p};
}

}  // namespace town
