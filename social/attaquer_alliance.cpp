/*
 * Posts the popup's requests and applies each successful reply whole, through one coroutine that
 * serves both the opening and the send. The opening reply fills `obj` and labels the drop-downs;
 * the send button then reads the player's choices from those drop-downs and the alliance's id from
 * `obj`, so it depends on a reply having come first. The reply to the send takes the same path and
 * puts the choices back to blank. One index, that of the unit table, ties together the names, the
 * share drop-downs and the query keys, and the builder creates the widgets in that order.
 */
#include "social/attaquer_alliance.hpp"

#include <vector>

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/lieux_troupes.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/seuil_perte.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"

namespace social {

using A = AttaquerAllianceBehaviour;

namespace {

// The blank option, then the labels of `cles` in `libelle`.
template <std::size_t N>
std::vector<std::string> options(const common::Valeur& libelle,
                                 const std::array<std::string_view, N>& cles) {
    // The blank takes index 0, so the label of `cles[i]` is option i + 1: in the share lists
    // "DePerte50", at index 1 of its table, is option 2.
    std::vector<std::string> textes{""};
    for (std::string_view cle : cles) textes.push_back(libelle[cle].texte());
    return textes;
}

// The attack's troops stay on the alliance's ground.
constexpr int kTerrain = 1;

}  // namespace

// Started by the directory row on itself for the opening request, by the
// popup for a send.
engine::Routine A::Attaquer(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    // The overlay depends on the member `test`, not on an argument: false for the opening, true
    // once BtnAttaquer has run.
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed request stops here, so `obj` and the choices in the drop-downs stay as they were.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void A::appliquer(const common::ReponseServeur& reponse) {
    // Kept for the next send, which takes `id_alliance` from it.
    obj = reponse;
    // `noms[i]` gets the "nom" field of the object under the kind's key: `noms[0]` shows
    // `reponse["soldate"]["nom"]`.
    for (std::size_t i = 0; i < kUnitesAttaqueAlliance.size(); ++i)
        common::ecrire(noms[i], reponse[kUnitesAttaqueAlliance[i].cle], "nom");
    common::ecrire(AttaquerButtonText, reponse["button"], "attaquer");
    common::ecrire(AttaquerRappelTitreText, reponse["message"], "Rappel");
    // Rebuilt at every reply, each back on its blank option: the popup has
    // no periodic fetch, so a reply only ever follows the opening or a send.
    const common::Valeur libelle = reponse["libelle"];
    common::remplirListe(percent, options(libelle, kOptionsPerte));
    // The labels are the same for the eight kinds, so they are built once and copied into each
    // list.
    const std::vector<std::string> part = options(libelle, kOptionsPart);
    for (const Liste& l : parts) common::remplirListe(l, part);
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

void A::BtnAttaquer(const std::string&) {
    // Without a reply there is no alliance to name.
    if (!obj) return;
    // Set before the routine is created, since Attaquer hands it to `envoyer`; it stays true for
    // later sends.
    test = true;
    common::RequeteServeur r(*this, "/alliance/attaque?id=");
    r.valeur(common::lire(IdMembre))
        .litteral("&id_alliance=")
        .valeur((*obj)["id_alliance"].texte())
        .litteral("&lieu=")
        .litteral(common::lieuAttaque(kTerrain)->cle)
        .litteral("&percent=")
        .valeur(common::seuilPerte(percent ? percent->value() : 0));
    // What is sent is the option's index, not a percentage: "DePerte50" chosen for the first kind
    // gives "&soldate=2". A kind left blank, or without a drop-down, sends 0, so the eight keys
    // are present in each send.
    for (std::size_t i = 0; i < kUnitesAttaqueAlliance.size(); ++i)
        r.litteral("&")
            .litteral(kUnitesAttaqueAlliance[i].cle)
            .litteral("=")
            .valeur(parts[i] ? parts[i]->value() : 0);
    startRoutine(Attaquer(r.adresse()));
}

// Each opening makes a copy: closing one takes it away.
void A::BtnClose() {
    common::fermer(*this);
}

// Hides the message alone; the popup stays open for another send.
void A::FermerZimor() {
    common::afficher(MessageSuccessPanel, false);
}

AttaquerAlliancePrefab buildAttaquerAlliance(engine::Scene& s, engine::Object& parent,
                                             engine::Ref<engine::Text> pseudo) {
    namespace ui = engine::ui;
    engine::Object& root =
        ui::panel(s, parent, "AttaquerAlliance", ui::at(0, 0, 1000, 560)).object();
    auto& a = root.addComponent<AttaquerAllianceBehaviour>();
    // The text is kept by reference and read at each send, not copied here.
    a.IdMembre = pseudo;
    a.AttaquerParent = root;
    auto texte = [&](engine::Object& p, const std::string& nom, const ui::Placement& ou,
                     int taille = 16) {
        auto& t = ui::text(s, p, nom, ou, "", taille);
        t.alignment = engine::TextAnchor::MiddleCenter;
        return engine::Ref<engine::Text>(t);
    };
    a.bar = ui::image(s, root, "bar", ui::top(6, -64), "", glm::vec4(0.55f, 0.36f, 0.16f, 1));
    a.AttaquerRappelTitreText =
        texte(root, "AttaquerRappelTitreText", ui::corner({0.5f, 1}, 0, -12, 800, 44), 20);
    shell::boutonFermer(s, root, "BtnClose", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(a, &A::BtnClose));

    // The eight kinds in two columns of four, each its name and its share.
    for (std::size_t i = 0; i < kUnitesAttaqueAlliance.size(); ++i) {
        // For i = 5, x is 250 and y is -96 - 80 = -176, which puts the name at 140 and its
        // drop-down at 360 on the second line of the right column.
        const UniteAttaqueAlliance& u = kUnitesAttaqueAlliance[i];
        const float x = i < 4 ? -250.0f : 250.0f;
        const float y = -96 - 80.0f * static_cast<float>(i % 4);
        a.noms[i] = texte(root, std::string(u.nom), ui::corner({0.5f, 1}, x - 110, y, 230, 44));
        a.parts[i] =
            ui::dropdown(s, root, std::string(u.liste), ui::corner({0.5f, 1}, x + 110, y, 200, 44));
    }
    a.percent = ui::dropdown(s, root, "percent", ui::corner({0.5f, 0}, -150, 40, 260, 48));
    auto& attaquer =
        ui::button(s, root, "AttaqueButton", "", ui::corner({0.5f, 0}, 170, 40, 260, 52),
                   ui::call(a, &A::BtnAttaquer, std::string()));
    a.AttaqueButton = attaquer;
    a.AttaquerButtonText = ui::captionOf(attaquer);

    shell::PanneauMessage message =
        shell::creerPanneauMessage(s, root, "MessageSuccessPanel", "MessageSuccessTexts");
    a.MessageSuccessPanel = message.panel;
    a.MessageSuccessTexts = message.texte;
    shell::fermerPanneauPar(message, ui::call(a, &A::FermerZimor));
    a.Chargement = shell::creerChargement(s, root);
    return {root, a};
}

}  // namespace social
