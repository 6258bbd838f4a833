#include "warfare/combattant.hpp"

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/transform.hpp"
#include "shell/panneaux.hpp"
#include "shell/zone_ecrans.hpp"
#include "warfare/carte_ennemis.hpp"
#include "warfare/combat.hpp"
#include "warfare/combat_prefab.hpp"

namespace warfare {

// ---- the reply ----

void Combattant::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    recu = true;
    const common::Valeur c = conquerant();
    common::ecrire(AttaquerText, c, "attaquer");
    common::ecrire(EspionnerText, c, "espionner");
    common::ecrire(DecoloniserText, c, "decoloniser");
    common::ecrire(ConvoiterText, c, "convoiter");
    // Each flag in turn, the later ones overriding the attack and spy
    // buttons: a colonised empire or the player's own colony is never
    // attacked from here. The convoy button keeps the template's state.
    if (c["peutAttaquer"].entier() == 1) {
        common::afficher(AttaquerButton, true);
        common::afficher(EspionnerButton, true);
    } else {
        common::afficher(AttaquerButton, false);
        common::afficher(EspionnerButton, false);
        common::afficher(ImpotButton, false);
    }
    if (c["estColoniser"].entier() != 0) {
        common::afficher(DecoloniserButton, true);
        common::afficher(AttaquerButton, false);
        common::afficher(EspionnerButton, false);
    } else {
        common::afficher(DecoloniserButton, false);
    }
    if (c["mycolonie"].entier() != 0) {
        common::afficher(ImpotButton, true);
        common::afficher(AttaquerButton, false);
        common::afficher(EspionnerButton, false);
    } else {
        common::afficher(ImpotButton, false);
    }
    common::afficher(Canvas2, true);
}

engine::Routine Combattant::Listeennemie(std::string url) {
    return shell::requetePopup(this, std::move(url), engine::Ref<engine::Object>());
}

// ---- the actions ----

std::string Combattant::adresse(const char* chemin, const char* cle) const {
    const common::Valeur c = conquerant();
    return common::RequeteServeur(*this, chemin)
        .valeur(c["id"].texte())
        .litteral(cle)
        .valeur(c["id_colonie"].texte())
        .adresse();
}

void Combattant::lancerCombat(int typecombat) {
    if (!recu) return;
    // The battle hides the map, the interface and both cameras as it starts,
    // and shows again at its end those that were on. Without a template
    // nothing happens and the map stays.
    Combat* combat = demarrerCombat(scene(), this->combat,
                                    CombatLiens{Carte, Canvas, Camera1, Camera2, parents, this->combat});
    if (!combat) return;
    const common::Valeur c = conquerant();
    combat->idcolonie = c["id_colonie"].texte();
    combat->login = c["id"].texte();
    combat->typecombat = typecombat;
    common::fermer(*this, kFermetureAction);
}

void Combattant::Attaquer() {
    lancerCombat(kAttaqueEmpire);
}

void Combattant::Decoloniser() {
    lancerCombat(kLiberation);
}

void Combattant::Espinionner() {
    if (!recu || !Espionnages) return;
    // The screen runs its own first request: its reply fills it although
    // this popup goes at once.
    shell::ouvrirPopupAutonome(scene(), Espionnages, parents1.get(),
                               adresse("/espionner?id=", "&colonie="));
    common::fermer(*this, kFermetureAction);
}

void Combattant::MesColonies() {
    if (!recu) return;
    shell::ouvrirPopup(*this, settingsMesColonies, parents1.get(),
                       adresse("/Colonisations/InfoColonies?id=", "&id_colonie="));
}

void Combattant::convoite() {
    if (!recu) return;
    shell::ouvrirPopup(*this, convoiter, parents1.get(),
                       adresse("/marche/convoiter?id=", "&colonie="));
}

void Combattant::voirProfil() {
    if (!recu) return;
    const common::Valeur c = conquerant();
    std::string url = common::RequeteServeur(*this, "/membres?id=")
                          .valeur(c["id"].texte())
                          .litteral("&nom=")
                          .valeur(c["pseudo1"].texte())
                          .adresse();
    shell::ouvrirPopup(*this, profil, parents1.get(), std::move(url));
}

void Combattant::fermer() {
    common::fermer(*this);
}

// ---- the prefab ----

CombattantPrefab buildCombattant(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = scene.create("Combattant", &parent);
    auto& popup = root.addComponent<Combattant>();

    // A panel over the marker, turned to the map camera at its start view,
    // drawn over the map's towers as it takes the pointer before them.
    auto& canvas = ui::canvas(scene, &root, "Canvas2", 8);
    canvas.renderMode = engine::RenderMode::WorldSpace;
    canvas.overWorld = true;
    engine::Object& c = canvas.object();
    if (auto* rt = engine::rectOf(c)) rt->setSizeDelta({320, 290});
    c.transform().setLocalPosition({0, 5.2f, -3.0f});
    c.transform().setLocalScale(glm::vec3(0.04f));
    c.transform().setLocalEulerAngles(kVueCarte.angles);
    c.setActive(false);
    // Wherever the marker lies on the screen, the panel shows clear of the
    // header bar, the hub's column and the window's edges.
    c.addComponent<shell::GarderDansZone>();
    popup.Canvas2 = c;
    ui::panel(scene, c, "Fond", ui::fill());
    shell::boutonFermer(scene, c, "fermer", "X", ui::corner({1, 1}, -6, -6, 40, 36),
                        ui::call(popup, &Combattant::fermer));
    ui::button(scene, c, "voirProfil", "Profil", ui::corner({0, 1}, 6, -6, 120, 36),
               ui::call(popup, &Combattant::voirProfil));

    struct Bouton {
        const char* nom;
        const char* texte;
        engine::Ref<engine::Button> Combattant::*bouton;
        engine::Ref<engine::Text> Combattant::*legende;
        void (Combattant::*action)();
    };
    const Bouton boutons[] = {
        {"AttaquerButton", "AttaquerText", &Combattant::AttaquerButton, &Combattant::AttaquerText,
         &Combattant::Attaquer},
        {"EspionnerButton", "EspionnerText", &Combattant::EspionnerButton,
         &Combattant::EspionnerText, &Combattant::Espinionner},
        {"DecoloniserButton", "DecoloniserText", &Combattant::DecoloniserButton,
         &Combattant::DecoloniserText, &Combattant::Decoloniser},
        {"ConvoiterButton", "ConvoiterText", &Combattant::ConvoiterButton,
         &Combattant::ConvoiterText, &Combattant::convoite},
        {"ImpotButton", nullptr, &Combattant::ImpotButton, nullptr, &Combattant::MesColonies},
    };
    float y = 70;
    for (const Bouton& b : boutons) {
        auto& bouton = ui::button(scene, c, b.nom, b.legende ? "" : "Ma colonie",
                                  ui::at(0, y, 280, 40), ui::call(popup, b.action));
        popup.*(b.bouton) = bouton;
        if (b.legende) {
            auto& t = ui::text(scene, bouton.object(), b.texte, ui::fill(4), "", 18);
            t.alignment = engine::TextAnchor::MiddleCenter;
            t.raycastTarget = false;
            popup.*(b.legende) = t;
        }
        y -= 46;
    }
    return {root, popup};
}

}  // namespace warfare
