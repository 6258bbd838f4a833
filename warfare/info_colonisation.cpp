/*
 * Shows the colonisation the player is under: a common report with a rebel button, and below it a
 * list of rows with their own actions. The opening request, the periodic one and the rebel button
 * all go through Info, which writes the two texts from the `lieu` part of the reply. The `test`
 * flag goes with each of these requests beside the loading overlay, so it has to be set before the
 * routine starts. The rows do not use that reply: they read their element from the list's table,
 * which is built with a path of its own. The builder at the end ties screen, list and message
 * panel together.
 */
#include "warfare/info_colonisation.hpp"

#include "common/champs.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/list_view/action_ligne.hpp"
#include "shell/list_view/gabarit_ligne.hpp"
#include "shell/list_view/table_view_prefab.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"

namespace warfare {

namespace ui = engine::ui;

// ---- the screen ----

std::string InfoColonisation::adresse(std::string_view drapeau) const {
    // The flag is appended as it stands, so it must bring its own "&". With the default empty flag
    // the address ends at the pseudo; with "&rebellion" it becomes "/army/infoColonisation?id=",
    // the pseudo, then "&rebellion".
    return common::RequeteServeur(*this, "/army/infoColonisation?id=")
        .valeur(common::lire(infoColonisationlogin))
        .litteral(drapeau)
        .adresse();
}

void InfoColonisation::start() {
    // Raised before the routine starts, because Info passes it on with the overlay.
    test = true;
    startRoutine(Info(adresse()));
}

void InfoColonisation::update() {
    // Cleared on every update, so a value raised by start or by the rebel button lasts until the
    // next update at most, and the periodic request goes out without the overlay.
    test = false;
    if (common::echeance(time(), temps, test, kIntervalle)) startRoutine(Info(adresse()));
}

void InfoColonisation::BtnSeRebelle() {
    // Raised again because this request comes from a tap and should show the overlay. The reply
    // has the same shape as the periodic one, so Info rewrites the report and the button's caption
    // from it.
    test = true;
    startRoutine(Info(adresse("&rebellion")));
}

// The address is taken by value: the routine is suspended while the request runs, and a reference
// to the caller's temporary would dangle by the time it resumes.
engine::Routine InfoColonisation::Info(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // On failure nothing below runs, so both texts keep what the last good reply wrote.
    if (!common::reussi(*this, resultat)) co_return;
    const common::ReponseServeur reponse(std::move(resultat.text));
    const common::Valeur lieu = reponse["lieu"];
    common::ecrire(InfoColonisationRapportCommun, lieu, "rapport");
    common::ecrire(InfoColonisationSeRebelleButtonText, lieu, "SeRebelle");
    common::cacherChargement(Chargement);
}

// ---- the row ----

void InfosColonisation::Display() {
    // The row's update calls Display too, so this can run before a table is attached. The element
    // is asked for only once Tableau is set.
    if (!Tableau) return;
    const common::Valeur ligne = Element();
    // Pairs each label with the key it reads, so a new text needs just one more entry. Labels and
    // keys do not always match: `or` is a reserved token in C++, hence orText, and InfosNomEmpire
    // reads "nomColonie".
    const std::pair<engine::Ref<engine::Text> InfosColonisation::*, const char*> textes[] = {
        {&InfosColonisation::impot, "impot"},
        {&InfosColonisation::Troupespresntes, "troupespresentes"},
        {&InfosColonisation::cauris, "cauris"},
        {&InfosColonisation::orText, "or"},
        {&InfosColonisation::fer, "fer"},
        {&InfosColonisation::nourriture, "nourriture"},
        {&InfosColonisation::InfosNomEmpire, "nomColonie"},
        {&InfosColonisation::InfosColonisationText, "rapport"},
    };
    for (const auto& [champ, cle] : textes) common::ecrireApresBlanc(this->*champ, ligne, cle);
    shell::appliquerAvatar(m_avatar, Avatars, ligne["avatar"].entier());
}

void InfosColonisation::liberer() {
    if (!Tableau) return;
    // Same path and flag as the screen's rebel button, but the id is the row's `moi` field and not
    // the login text.
    common::RequeteServeur r(*this, "/army/infoColonisation?id=");
    r.valeur(Element()["moi"].texte()).litteral("&rebellion");
    shell::lancerActionLigne(*this, r);
}

void InfosColonisation::voirProfil() {
    if (!Tableau) return;
    const common::Valeur e = Element();
    // The address is built from the current element at the tap: "/membres?id=" with `moi`, then
    // "&nom=" with `pseudo`.
    shell::ouvrirPopup(*this, profil, parents.get(),
                       common::RequeteServeur(*this, "/membres?id=")
                           .valeur(e["moi"].texte())
                           .litteral("&nom=")
                           .valeur(e["pseudo"].texte())
                           .adresse());
}

engine::Prefab ligneInfosColonisationPrefab() {
    return engine::Prefab{
        "InfosColonisation", [](engine::Scene& s, engine::Object& parent) -> engine::Object& {
            namespace lignes = shell::lignes;
            using lignes::zone;
            // Filled in by the call below, which returns the component and hands back its object
            // through this pointer; it is dereferenced right after.
            engine::Object* ligne = nullptr;
            auto& l = lignes::ligne<InfosColonisation>(s, parent, "InfosColonisation", ligne);
            engine::Object& row = *ligne;
            auto texte = [&](const char* nom, const ui::Placement& ou) {
                return lignes::texte(s, row, nom, ou, 15);
            };
            // Zones are fractions of the row, left, right, bottom, top. The portrait takes the
            // first 8% at full height, the texts share 0.08 to 0.7 in two halves, and the two
            // buttons fill 0.7 to 1.
            auto& portrait = ui::image(s, row, "m_avatar", zone(0, 0.08f, 0, 1));
            portrait.raycastTarget = false;
            l.m_avatar = portrait;
            l.InfosNomEmpire = texte("InfosNomEmpire", zone(0.08f, 0.3f, 0.5f, 1));
            l.impot = texte("impot", zone(0.3f, 0.45f, 0.5f, 1));
            l.Troupespresntes = texte("Troupespresntes", zone(0.45f, 0.7f, 0.5f, 1));
            l.cauris = texte("cauris", zone(0.08f, 0.2f, 0, 0.5f));
            l.orText = texte("or", zone(0.2f, 0.32f, 0, 0.5f));
            l.fer = texte("fer", zone(0.32f, 0.44f, 0, 0.5f));
            l.nourriture = texte("nourriture", zone(0.44f, 0.56f, 0, 0.5f));
            l.InfosColonisationText = texte("InfosColonisationText", zone(0.56f, 0.7f, 0, 0.5f));
            ui::button(s, row, "ProfilButton", "Profil", zone(0.7f, 0.85f, 0, 1), ui::call(l, &InfosColonisation::voirProfil));
            ui::button(s, row, "SeRebelleButton", "Se rebeller", zone(0.85f, 1, 0, 1),
                       ui::call(l, &InfosColonisation::liberer));
            return row;
        }};
}

// ---- the screen's tree ----

InfoColonisationPrefab buildInfoColonisation(engine::Scene& s, engine::Object& parent,
                                             const InfoColonisationLiens& liens) {
    engine::Object& racine = ui::element(s, parent, "InfColonisationParent", ui::fill());
    // Hidden from the outset, so start and its first request wait until the screen is shown.
    racine.setActive(false);
    ui::panel(s, racine, "Fond", ui::fill());
    auto& c = racine.addComponent<InfoColonisation>();
    c.infoColonisationlogin = liens.login;
    ui::text(s, racine, "InfoColonisationTitre", ui::corner({0.5f, 1}, 0, -12, 600, 36), "Colonisation", 24).alignment =
        engine::TextAnchor::MiddleCenter;
    auto& rapport = ui::text(s, racine, "InfoColonisationRapportCommun", ui::corner({0.5f, 1}, 0, -60, 860, 60), "", 16);
    rapport.alignment = engine::TextAnchor::MiddleCenter;
    c.InfoColonisationRapportCommun = rapport;
    engine::Button& rebelle = ui::button(s, racine, "InfoColonisationSeRebelleButton", "Se rebeller", ui::corner({0.5f, 1}, 0, -120, 260, 40),
                                         ui::call(c, &InfoColonisation::BtnSeRebelle));
    // The caption may be absent; the reference then stays empty. When present, it is renamed so
    // that the object in the tree bears the same name as the field.
    if (engine::Text* libelle = ui::captionOf(rebelle)) {
        libelle->object().setName("InfoColonisationSeRebelleButtonText");
        c.InfoColonisationSeRebelleButtonText = *libelle;
    }
    shell::PanneauMessage panneau = shell::creerPanneauMessage(s, racine, "MessageSuccessPanel", "MessageSuccessText");
    // Stretched over the screen, 32 narrower and 176 shorter, then moved down by 80. That leaves
    // 88 + 80 = 168 free at the top, just under the rebel button, which ends at 160, and 88 - 80 =
    // 8 at the bottom.
    engine::Object& zone = ui::element(s, racine, "InfosColonisationListe",
                                       ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -80}, {-32, -176}});
    shell::TableViewSettings t;
    t.name = "InfosColonisationTableView";
    t.lien = liens.lien;
    t.abonnementlogin = liens.login;
    t.zimor = panneau.panel;
    t.MessageSuccessText = panneau.texte;
    t.profil = liens.profil;
    t.parents = liens.parents;
    t.rowTemplate = ligneInfosColonisationPrefab();
    shell::buildTableView(s, zone, t);
    // The panel was created before the list, because the list's settings need it, so it has to be
    // moved to the last place to be drawn over the rows. The overlay is created after this and so
    // comes above both.
    panneau.panel->setSiblingIndex(static_cast<int>(racine.childCount()) - 1);
    c.Chargement = shell::creerChargement(s, racine);
    return {&racine, &c};
}

}  // namespace warfare
