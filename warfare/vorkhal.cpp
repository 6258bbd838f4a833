/*
 * Fills the rival king's screen from a server reply, launches the battle from its attack button
 * and builds the widgets both rely on. The reply passed to appliquer is kept in Tableau and marked
 * by recu; Attaquer later reads its opponent data from that same stored reply, so a click before
 * the first reply does nothing. buildVorkhal must run first, since it binds the text fields that
 * appliquer writes to and connects the buttons to their methods.
 */
#include "warfare/vorkhal.hpp"

#include "common/champs.hpp"
#include "common/messages_statut.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"
#include "warfare/combat.hpp"
#include "warfare/combat_prefab.hpp"
#include "warfare/combattant.hpp"

namespace warfare {

void Vorkhal::update() {
    common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau);
}

engine::Routine Vorkhal::VorkhalList(std::string url) {
    return shell::requetePopup(this, std::move(url), Chargement);
}

void Vorkhal::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    // Nothing here sets this back to false, so after a second reply Attaquer stays enabled and
    // uses the newer data in Tableau.
    recu = true;
    const common::Valeur v = Tableau["vorkhal"];
    common::ecrire(Header, v, "header");
    // Array indexes start at 0 but reply keys start at 1: Description[0] takes "description1" and
    // Description[9] takes "description10".
    for (size_t i = 0; i < Description.size(); ++i)
        common::ecrire(Description[i], v, "description" + std::to_string(i + 1));
    common::ecrire(NomEmpereurHeader, v, "empereur");
    common::ecrire(EmpireHeader, v, "royaume");
    common::ecrire(SorciersHeader, v, "sorciers");
    common::ecrire(NomEmpereurTexts, v, "empereurdata");
    common::ecrire(EmpireTexts, v, "royaumedata");
    common::ecrire(SorciersTexts, v, "sorciersdata");
    common::ecrire(ButtonAttaquerTexts, v, "attaquer");
    common::appliquerMessages(Tableau.racine(), MessageSuccessPanel, MessageSuccessTexts);
    common::afficher(Chargement, false);
}

void Vorkhal::Attaquer() {
    if (!recu) return;
    // The battle hides the interface, the town and its camera as it starts,
    // and shows again at its end those that were on. Without a template
    // nothing happens.
    Combat* c = demarrerCombat(scene(), combat, CombatLiens{empire, Canvas, Camera1, {}, parents1, combat});
    if (!c) return;
    const common::Valeur v = Tableau["vorkhal"];
    // The battle object already exists when its opponent is filled in, so code that runs inside
    // demarrerCombat cannot rely on these three fields.
    c->idcolonie = v["id_colonie"].texte();
    c->login = v["moi"].texte();
    c->typecombat = kRoiRival;
}

void Vorkhal::DestroyScriptInstance() {
    common::fermer(*this);
}

// ---- the prefab ----

VorkhalPrefab buildVorkhal(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::panel(scene, parent, "Vorkhal", ui::at(0, 0, 760, 560)).object();
    // The root is switched off before its children are added, so the screen stays hidden until
    // something activates it.
    root.setActive(false);
    auto& v = root.addComponent<Vorkhal>();
    v.Header = ui::text(scene, root, "Header", ui::corner({0.5f, 1}, 0, -14, 600, 36), "", 24);
    v.Header->alignment = engine::TextAnchor::MiddleCenter;
    for (size_t i = 0; i < v.Description.size(); ++i) {
        // Rows are 30 apart and 28 high, leaving a gap of 2: the first sits at -60 and the tenth
        // at -60 - 30 * 9 = -330.
        auto& t =
            ui::text(scene, root, "Description" + std::to_string(i + 1),
                     ui::corner({0, 1}, 20, -60 - 30.0f * static_cast<float>(i), 460, 28), "", 15);
        t.alignment = engine::TextAnchor::MiddleLeft;
        v.Description[i] = t;
    }
    // Pointers to members let one loop create each title and value pair and store it in the
    // matching Vorkhal field.
    struct Figure {
        const char* titre;
        const char* valeur;
        engine::Ref<engine::Text> Vorkhal::*champTitre;
        engine::Ref<engine::Text> Vorkhal::*champValeur;
    };
    const Figure figures[] = {
        {"NomEmpereurHeader", "NomEmpereurTexts", &Vorkhal::NomEmpereurHeader,
         &Vorkhal::NomEmpereurTexts},
        {"EmpireHeader", "EmpireTexts", &Vorkhal::EmpireHeader, &Vorkhal::EmpireTexts},
        {"SorciersHeader", "SorciersTexts", &Vorkhal::SorciersHeader, &Vorkhal::SorciersTexts},
    };
    // Each value sits 28 below its title and each pair 70 below the last: titles land at -70, -140
    // and -210, values at -98, -168 and -238.
    float y = -70;
    for (const Figure& f : figures) {
        v.*(f.champTitre) =
            ui::text(scene, root, f.titre, ui::corner({1, 1}, -20, y, 240, 26), "", 16);
        v.*(f.champValeur) =
            ui::text(scene, root, f.valeur, ui::corner({1, 1}, -20, y - 28, 240, 26), "", 18);
        y -= 70;
    }
    auto& attaquer =
        ui::button(scene, root, "ButtonAttaquer", "", ui::corner({0.5f, 0}, 0, 20, 240, 48),
                   ui::call(v, &Vorkhal::Attaquer));
    auto& legende = ui::text(scene, attaquer.object(), "ButtonAttaquerTexts", ui::fill(4), "", 20);
    legende.alignment = engine::TextAnchor::MiddleCenter;
    // The caption covers nearly the whole button, so it is left out of pointer hits to let clicks
    // reach the button itself.
    legende.raycastTarget = false;
    v.ButtonAttaquerTexts = legende;
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -6, -6, 40, 36),
                        ui::call(v, &Vorkhal::DestroyScriptInstance));
    shell::PanneauMessage message = shell::creerPanneauMessage(scene, root);
    v.MessageSuccessPanel = message.panel;
    v.MessageSuccessTexts = message.texte;
    v.Chargement = &shell::creerChargement(scene, root);
    return {root, v};
}

}  // namespace warfare
