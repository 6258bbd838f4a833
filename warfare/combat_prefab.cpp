// Sections: the fighter templates; their anchors; the views' small builders;
// the battlefield; the choice panels; the outcome panels; the battle template
// and its starter.
#include "warfare/combat_prefab.hpp"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "common/types_unite.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/world/animator.hpp"
#include "engine/world/audio_source.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/light.hpp"
#include "engine/world/mesh.hpp"
#include "engine/world/particle_system.hpp"
#include "engine/world/rigidbody.hpp"
#include "shell/ligne_valeur.hpp"
#include "shell/panneaux.hpp"
#include "warfare/attaquer_behaviour.hpp"
#include "warfare/combat.hpp"
#include "warfare/combattants.hpp"

namespace warfare {

namespace ui = engine::ui;
using engine::Object;
using engine::Scene;

namespace {

// ---- the fighter templates ----

// A figure runs 4 units a second; the sides start 40 apart.
constexpr float kVitesseCourse = 4.0f;
// The player's front row stands at z = -20 and the enemy's at z = 20. Two figures running straight
// at each other close 8 units a second, so they would meet after about 5 seconds of the 20.
constexpr float kDemiEcart = 20.0f;

// Built at the first call and then shared by every fighter's animator, hence the const: a change
// made for one figure would change them all.
std::shared_ptr<const engine::AnimatorController> controleurCombattant() {
    static const auto controleur = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->states = {
            {"respirer", 2.0f, true, 0, {}},
            {"courir", 0.6f, true, kVitesseCourse, {}},
            // A strike on the run carries the figure on; one standing does not.
            {"attaquer", 0.8f, true, kVitesseCourse, {}},
            {"frapper", 0.8f, true, 0, {}},
            {"victoire", 1.5f, true, 0, {}},
            {"mourir", 1.2f, false, 0, {}},
        };
        using C = engine::AnimatorCondition;
        // The conditions exclude one another, so exactly one row holds for any mix of the four
        // flags, whatever the rows' order: `mourir` beats `victoire`, which beats `attaquer`,
        // which beats `courir`. With attaquer and courir both true the figure strikes on the run;
        // with victoire also true it celebrates instead. A new state must be ruled out in the
        // other rows to keep this.
        c->transitions = {
            {"", "mourir", {C{"mourir", true}}, false},
            {"", "victoire", {C{"mourir", false}, C{"victoire", true}}, false},
            {"",
             "attaquer",
             {C{"mourir", false}, C{"victoire", false}, C{"attaquer", true}, C{"courir", true}},
             false},
            {"",
             "frapper",
             {C{"mourir", false}, C{"victoire", false}, C{"attaquer", true}, C{"courir", false}},
             false},
            {"",
             "courir",
             {C{"mourir", false}, C{"victoire", false}, C{"attaquer", false}, C{"courir", true}},
             false},
            {"",
             "respirer",
             {C{"mourir", false}, C{"victoire", false}, C{"attaquer", false}, C{"courir", false}},
             false},
        };
        // Agrees with the last row above: a new figure with no flag raised stands in `respirer`.
        c->entry = "respirer";
        return std::shared_ptr<const engine::AnimatorController>(c);
    }();
    return controleur;
}

// With no steady emission and no loop, a copy gives a single burst of 30 particles.
engine::Prefab explosion() {
    return engine::Prefab{"BigExplosion", [](Scene& s, Object& parent) -> Object& {
                              Object& o = s.create("BigExplosion", &parent);
                              auto& p = o.addComponent<engine::ParticleSystem>();
                              p.duration = 0.6f;
                              p.loop = false;
                              p.burst = 30;
                              p.emissionRate = 0;
                              p.startSpeed = 6.0f;
                              p.spreadAngle = 80.0f;
                              return o;
                          }};
}

// One fighter template: its tag, a sphere that the bodies push, an animator
// run in fixed steps, a mesh in its side's colour. Every battle holds the same
// fourteen templates, so each is made once: a copy of one shares its name and
// its builder, which holds no more than the name's address and the side.
engine::Prefab faireModeleCombattant(const std::string& nom, bool joueur) {
    // Because the builder keeps a pointer to `nom`, the string must outlive every copy of the
    // prefab. nomsCombattants passes names held in static arrays; a temporary here would leave the
    // pointer dangling.
    return engine::Prefab{
        nom, [nom = &nom, joueur](Scene& s, Object& parent) -> Object& {
            Object& o = s.create(*nom, &parent);
            o.tag = joueur ? kTagJoueur : kTagEnnemi;
            o.addComponent<engine::Mesh>(
                engine::MeshShape::Capsule, glm::vec3(1.2f, 2.0f, 1.2f),
                joueur ? glm::vec4(0.2f, 0.4f, 0.9f, 1) : glm::vec4(0.8f, 0.2f, 0.15f, 1));
            // Two spheres of radius 1 touch at 2 units, which is also the spacing between
            // neighbouring anchors, so a row starts side by side without overlapping.
            o.addComponent<engine::SphereCollider>().setRadius(1.0f);
            auto& corps = o.addComponent<engine::Rigidbody>();
            corps.mass = 1.0f;
            corps.drag = 0.5f;
            // Contacts push the bodies about; these two settings are there so that a push moves a
            // figure without tipping it over.
            corps.freezeRotation = true;
            corps.upright = true;
            auto& anim = o.addComponent<engine::Animator>();
            anim.controller = controleurCombattant();
            // The fight has to depend on fixed steps alone; animation advanced by rendered frames
            // would let the same reply give different fights at different frame rates.
            anim.fixedSteps = true;
            auto& f = o.addComponent<ScriptTourabouMassa>();
            f.bigExploision = explosion();
            return o;
        }};
}

// The fighters' names by slot - 1: the player's ("Joueur_" + band), then the
// enemy's ("Ennemi_" + band). Made once, they never move.
const std::array<std::string, 7>& nomsCombattants(bool joueur) {
    static const std::array<std::string, 7> joueurs = [] {
        std::array<std::string, 7> n;
        // Placed by slot rather than by table order: "feu" has player slot 3, so n[2] is
        // "Joueur_feu". Reordering kCodesSofas therefore leaves the names where they belong.
        for (const CodeSofas& code : kCodesSofas)
            n[static_cast<size_t>(code.slotJoueur - 1)] = std::string("Joueur_") + code.cle;
        return n;
    }();
    static const std::array<std::string, 7> ennemis = [] {
        std::array<std::string, 7> n;
        // kSlotsEnnemi is already in enemy slot order, so its index serves directly; it must not
        // hold more than the 7 entries of `n`.
        for (size_t slot = 0; slot < kSlotsEnnemi.size(); ++slot)
            n[slot] = std::string("Ennemi_") + kSlotsEnnemi[slot];
        return n;
    }();
    return joueur ? joueurs : ennemis;
}

// The fighter templates of one side by slot - 1.
const std::array<engine::Prefab, 7>& modelesCombattants(bool joueur) {
    // Hands each template a reference into the static name array, whose address stays good for the
    // whole run.
    static const auto faire = [](bool j) {
        std::array<engine::Prefab, 7> m;
        for (size_t i = 0; i < m.size(); ++i) m[i] = faireModeleCombattant(nomsCombattants(j)[i], j);
        return m;
    };
    // Both sides are built at the first call, whichever side it asks for; later battles copy these
    // prefabs.
    static const std::array<engine::Prefab, 7> joueurs = faire(true), ennemis = faire(false);
    return joueur ? joueurs : ennemis;
}

// ---- their anchors ----

// The names of one side's anchor groups by slot - 1 ("position" + slot for
// the player, "positionEnnemi" + slot for the enemy) and of their six anchors
// (the group's name + "_" + 0 to 5). Made once.
struct NomsAncres {
    std::array<std::string, 7> groupe;
    std::array<std::array<std::string, 6>, 7> ancre;
};

const NomsAncres& nomsAncres(bool joueur) {
    static const auto faire = [](const char* prefixe) {
        NomsAncres n;
        for (size_t slot = 0; slot < 7; ++slot) {
            // Slot 3 of the enemy gives the group "positionEnnemi3" and the anchors
            // "positionEnnemi3_0" to "positionEnnemi3_5".
            n.groupe[slot] = prefixe + std::to_string(slot + 1);
            for (size_t i = 0; i < 6; ++i) n.ancre[slot][i] = n.groupe[slot] + "_" + std::to_string(i);
        }
        return n;
    };
    static const NomsAncres joueurs = faire("position"), ennemis = faire("positionEnnemi");
    return joueur ? joueurs : ennemis;
}

// Six anchors in two rows of three for one slot (1 to 7) of one side.
std::vector<engine::Ref<Object>> ancres(Scene& s, Object& champ, int slot, bool joueur) {
    const NomsAncres& noms = nomsAncres(joueur);
    const size_t k = static_cast<size_t>(slot - 1);
    // The group hangs from the ground object, so the anchors follow the battle wherever its root
    // is placed.
    Object& groupe = s.create(noms.groupe[k], &champ);
    std::vector<engine::Ref<Object>> out;
    out.reserve(6);
    // Spreads the seven slots evenly about the middle: slot 1 is centred on x = -21, slot 4 on 0
    // and slot 7 on 21. A group is 4 wide, which leaves 3 units between the anchors of
    // neighbouring groups.
    const float x0 = -21.0f + 7.0f * static_cast<float>(slot - 1);
    const float z0 = joueur ? -kDemiEcart : kDemiEcart;
    // The sign sends the second row away from the enemy: to z = -22.5 for the player and 22.5 for
    // the other side.
    const float recul = joueur ? -2.5f : 2.5f;
    for (int i = 0; i < 6; ++i) {
        Object& a = s.create(noms.ancre[k][static_cast<size_t>(i)], &groupe);
        // i % 3 picks the column and i / 3 the row. For the player's slot 1, i = 4 gives x = -21 +
        // 2 - 2 = -21 and z = -22.5. The height of 1 is half the capsule's 2 units and the
        // sphere's radius, so a figure starts standing on the ground.
        a.transform().setLocalPosition(glm::vec3(x0 + 2.0f * static_cast<float>(i % 3) - 2.0f, 1.0f,
                                                z0 + recul * static_cast<float>(i / 3)));
        out.emplace_back(a);
    }
    return out;
}

// ---- the views' small builders ----

engine::Ref<engine::Text> texte(Scene& s, Object& parent, const std::string& nom, ui::Placement at,
                                int taille = 16) {
    // Created blank; whoever keeps the returned reference writes the words later.
    return engine::Ref<engine::Text>(ui::text(s, parent, nom, at, "", taille));
}

engine::Button& bouton(Scene& scene, Object& dans, const std::string& nom, const std::string& legende,
                       ui::Placement at, std::function<void()> action) {
    return ui::button(scene, dans, nom, legende, at, std::move(action));
}

void annuler(Scene& scene, Object& dans, Combat& c, ui::Placement at) {
    // Used by the place choice, the fight view and both outcome panels, so leaving from any of
    // them follows the same path: views restored, fighters destroyed, battle closed.
    bouton(scene, dans, "AnnulerAttaque", "Quitter", at, ui::call(c, &Combat::AnnulerAttaque));
}

// ---- the battlefield ----

// The battlefield: the ground and both sides' places, the camera and the sun.
void terrain(Scene& scene, Object& root, Combat& c, Ennemi& en) {
    Object& champ = scene.create("Terrain", &root);
    // Wide enough to leave room around the anchors, which reach 23 units sideways and 22.5 in
    // depth from the centre.
    champ.addComponent<engine::GroundCollider>().setSize({160.0f, 160.0f});
    champ.addComponent<engine::Mesh>(engine::MeshShape::Plane, glm::vec3(160.0f, 0, 160.0f),
                                     glm::vec4(0.45f, 0.38f, 0.22f, 1));
    for (const CodeSofas& code : kCodesSofas) {
        // `position` and `modele` must share this index, since BtnQuorrinu uses one slot number to
        // pick both the template and the places for its copies.
        const size_t j = static_cast<size_t>(code.slotJoueur - 1);
        c.position[j] = ancres(scene, champ, code.slotJoueur, true);
        c.modele[j] = modelesCombattants(true)[j];
    }
    for (size_t slot = 0; slot < kSlotsEnnemi.size(); ++slot) {
        // ancres counts slots from 1, while the arrays start at 0.
        const int n = static_cast<int>(slot + 1);
        en.position[slot] = ancres(scene, champ, n, false);
        en.modele[slot] = modelesCombattants(false)[slot];
    }
    // A child of the battle's root, so it comes and goes with the battle, which hides Camera1 and
    // Camera2 when it starts.
    Object& camera = scene.create("CameraCombat", &root);
    camera.tag = "MainCamera";
    camera.addComponent<engine::Camera>();
    // Stands above and behind the player's side: z = -40 is 20 units behind the player's front
    // row, looking towards the enemy.
    camera.transform().setLocalPosition(glm::vec3(0.0f, 26.0f, -40.0f));
    // The target is a world position, so the root must already be in its final place; buildCombat
    // moves it before calling terrain.
    camera.transform().lookAt(root.transform().position());
    Object& soleil = scene.create("SoleilCombat", &root);
    soleil.addComponent<engine::Light>();
    soleil.transform().setLocalEulerAngles({50.0f, -30.0f, 0.0f});
}

// ---- the choice panels ----

// The choices before a battle: its place, then the troops.
void panneauxChoix(Scene& scene, Object& canvas, Combat& c, AttaquerBehaviour& att) {
    Object& lieux = ui::panel(scene, canvas, "LieuPanel", ui::at(0, 0, 640, 300)).object();
    ui::text(scene, lieux, "Titre", ui::at(0, 110, 600, 30), "Lieu de l'attaque", 20);
    const char* nomsLieux[3] = {"Terrain", "Dôme", "Loge"};
    // The three buttons sit at x = -200, 0 and 200, and each passes its number to LieuAttaque,
    // which hands it to the attack panel: "Dôme" sends 2.
    for (int l = 1; l <= 3; ++l)
        bouton(scene, lieux, "Lieu" + std::to_string(l), nomsLieux[l - 1],
               ui::at(-200.0f + 200.0f * (l - 1), 20, 180, 50),
               ui::call(c, &Combat::LieuAttaque, l));
    annuler(scene, lieux, c, ui::at(0, -100, 180, 44));
    // Stays hidden until Combat::start() opens it, since some purposes skip this choice.
    lieux.setActive(false);
    c.LieuPanel = lieux;

    Object& choix = ui::panel(scene, canvas, "PanelChoxSofas", ui::at(0, 0, 900, 460)).object();
    ui::text(scene, choix, "Titre", ui::at(0, 200, 860, 30), "Troupes de l'attaque", 20);
    for (size_t i = 0; i < kBandesChoix.size(); ++i) {
        const int k = static_cast<int>(i + 1);
        // The entry is used without a test, so every key in kBandesChoix must be one that
        // common::typeUnite knows.
        const common::TypeUnite* type = common::typeUnite(kBandesChoix[i].cle);
        // Four bands to a row: i = 5 falls in the second column of the second row, at x = -110 and
        // y = -20.
        const float x = -330.0f + 220.0f * static_cast<float>(i % 4);
        const float y = 110.0f - 130.0f * static_cast<float>(i / 4);
        // Captioned with the band's name once the fetch reply is in.
        auto& b = bouton(scene, choix, std::string(type->panneau), "", ui::at(x, y, 200, 60),
                         ui::call(att, &AttaquerBehaviour::Changeslider, k));
        // The attack panel keeps the caption so that it can write the band's name into it later.
        att.legendes[i] = ui::captionOf(b);
        // Indexed by the band's `compteur`, not by its place in this grid, so the count texts keep
        // the battle's order even if the buttons are rearranged.
        c.SofasNbres[static_cast<size_t>(kBandesChoix[i].compteur)] =
            texte(scene, choix, "SofasNbres_" + std::string(kBandesChoix[i].cle),
                  ui::at(x, y - 45, 200, 24));
        // The first six bands get an entry in `boutons` and a padlock; a band after them has
        // neither, so it cannot be shown as locked through these arrays.
        if (i < 6) {
            att.boutons[i] = b;
            // Parented to the button, so the padlock moves and hides with it.
            auto& verrou = ui::image(scene, b.object(), std::string(type->verrou),
                                     ui::at(80, 20, 30, 30), "Cadenas");
            verrou.object().setActive(false);
            att.verrous[i] = verrou.object();
        }
    }
    bouton(scene, choix, "BtnAttaquer", "Attaquer", ui::at(260, -190, 200, 50),
           ui::call(att, &AttaquerBehaviour::BtnAttaquer, std::string()));
    // Goes back to the place choice with the battle still open, whereas the X below calls the
    // attack panel's own Fermer.
    bouton(scene, choix, "quittersofas", "Retour", ui::at(0, -190, 180, 50),
           ui::call(c, &Combat::quittersofas));
    // Offered when the target's colony is held by another: the fetch again,
    // asking to intervene there.
    auto& intervenir = bouton(scene, choix, "ForceInterventionAttaquer", "Intervenir", ui::at(-260, -190, 200, 50),
                              ui::call(att, &AttaquerBehaviour::ForceInterventionAttaquer, std::string("oui")));
    intervenir.object().setActive(false);
    att.ForceInterventionButton = intervenir.object();
    bouton(scene, choix, "Fermer", "X", ui::at(420, 200, 40, 40),
           ui::call(att, &AttaquerBehaviour::Fermer));
    choix.setActive(false);
    // Two owners share this panel: Combat shows and hides it when moving between the choices, and
    // the attack panel has its own reference to it.
    c.PanelChoxSofas = choix;
    att.PanelChoixSofas = choix;
}

// ---- the outcome panels ----

// The battle's own panels: the health bars, the result and the report.
void panneauxIssue(Scene& scene, Object& canvas, Combat& c, AttaquerBehaviour& att) {
    Object& vie = ui::element(scene, canvas, "PanelVie", ui::fill());
    // Each bar is pinned to its own top corner, 20 units in from both edges, so the two stay
    // mirrored at any screen width.
    auto& vj = ui::image(scene, vie, "VieJoueur",
                         ui::Placement{{0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 24}}, "",
                         {0.2f, 0.4f, 0.9f, 1});
    auto& ve = ui::image(scene, vie, "VieEnnemi",
                         ui::Placement{{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 24}}, "",
                         {0.8f, 0.2f, 0.15f, 1});
    // From here VieJoueurs sets their fill, from the first power reply onwards.
    c.VieJoueur = vj;
    c.VieEnnemi = ve;
    auto& ij = ui::image(scene, vie, "ImageJoueurInventaire",
                         ui::Placement{{0, 1}, {0, 1}, {0, 1}, {20, -50}, {48, 48}}, "Joueur");
    auto& ie = ui::image(scene, vie, "ImageEnnemiInventaire",
                         ui::Placement{{1, 1}, {1, 1}, {1, 1}, {-20, -50}, {48, 48}}, "Ennemi");
    // appliquerPuissances shows both portraits once the powers are known.
    ij.object().setActive(false);
    ie.object().setActive(false);
    c.ImageJoueurInventaire = ij.object();
    c.ImageEnnemiInventaire = ie.object();
    // The two buttons are centred as a pair at the bottom: at x = -110 and 110 with a width of
    // 180, they leave a gap of 40.
    bouton(scene, vie, "Afficher", "Charger",
           ui::Placement{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-110, 20}, {180, 44}},
           ui::call(c, &Combat::Afficher));
    annuler(scene, vie, c, ui::Placement{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {110, 20}, {180, 44}});
    vie.setActive(false);
    // Handed to the attack panel and not to Combat, so the fight view is opened from there.
    att.PanelVie = vie;

    Object& resultat = ui::element(scene, canvas, "PanelVictoireDefaite", ui::at(0, 0, 700, 360));
    Object& gagne = ui::panel(scene, resultat, "VictoireAttaque", ui::fill()).object();
    c.victoire = texte(scene, gagne, "victoire", ui::at(0, 120, 660, 36), 24);
    c.messageVictoire = texte(scene, gagne, "messageVictoire", ui::at(0, 50, 660, 80));
    Object& perdu = ui::panel(scene, resultat, "DefaitAttaque", ui::fill()).object();
    c.defaites = texte(scene, perdu, "defaites", ui::at(0, 120, 660, 36), 24);
    c.messagedefaite = texte(scene, perdu, "messagedefaite", ui::at(0, 50, 660, 80));
    // Both outcomes offer the same report, re-attack and quit buttons, so a change here reaches
    // the won and the lost panel alike.
    for (Object* p : {&gagne, &perdu}) {
        bouton(scene, *p, "BonusBte", "Rapport", ui::at(-220, -130, 180, 44),
               ui::call(c, &Combat::BonusBte));
        bouton(scene, *p, "Re_attaquer", "Attaquer encore", ui::at(0, -130, 200, 44),
               ui::call(c, &Combat::Re_attaquer));
        annuler(scene, *p, c, ui::at(220, -130, 180, 44));
    }
    gagne.setActive(false);
    perdu.setActive(false);
    // The container and both its panels start off: to show an outcome, the container and the
    // matching panel must both be switched on.
    resultat.setActive(false);
    c.VictoireAttaque = gagne;
    c.DefaitAttaque = perdu;
    c.PanelVictoireDefaite = resultat;

    Object& rapport = ui::panel(scene, canvas, "PanelRapport", ui::at(0, 0, 760, 480)).object();
    // The loot, each figure beside what it is, in two columns of three.
    const char* butins[6] = {"Bois", "Terre", "Pierre", "Nourriture", "Terrain", "Ouvrières"};
    // Fills the left column first: i = 4, "Terrain", lands in the right column's second line, at x
    // = 180 and y = 170. The order of `butins` must match the order in which BonusLabels is
    // filled.
    for (size_t i = 0; i < 6; ++i) {
        const float x = i < 3 ? -180.0f : 180.0f;
        const float y = 200.0f - 30.0f * static_cast<float>(i % 3);
        c.BonusLabels[i] = shell::ligneValeur(scene, rapport, "BonusTitre" + std::to_string(i),
                                              "BonusLabel" + std::to_string(i), ui::at(x, y, 320, 28),
                                              shell::StyleLigne{0.45f, 16}, butins[i])
                               .valeur;
    }
    // The losses: a band a row, under the headings of its two figures.
    auto colonne = [&](const char* nom, const char* legende, float x, float largeur) {
        ui::text(scene, rapport, nom, ui::at(x, 95, largeur, 28), legende, 16).alignment =
            engine::TextAnchor::MiddleLeft;
    };
    colonne("TitreSofas", "Troupe", -200, 300);
    colonne("TitreEngages", "Engagés", 60, 120);
    colonne("TitreMorts", "Morts", 220, 120);
    for (size_t r = 0; r < 7; ++r) {
        // Rows go down by 34 from y = 60, so the seventh lies at -144, still inside a panel that
        // reaches -240.
        const float y = 60.0f - 34.0f * static_cast<float>(r);
        c.SofasNames[r] =
            texte(scene, rapport, "SofasNames" + std::to_string(r), ui::at(-200, y, 300, 30));
        c.SofasEnages[r] =
            texte(scene, rapport, "SofasEnages" + std::to_string(r), ui::at(60, y, 120, 30));
        c.SofasMorts[r] =
            texte(scene, rapport, "SofasMorts" + std::to_string(r), ui::at(220, y, 120, 30));
        // Walks pointers to the stored references, so the alignment is set on the texts the battle
        // keeps.
        for (auto* t : {&c.SofasNames[r], &c.SofasEnages[r], &c.SofasMorts[r]})
            (*t)->alignment = engine::TextAnchor::MiddleLeft;
    }
    bouton(scene, rapport, "quitterRapport", "X", ui::at(350, 210, 40, 40),
           ui::call(c, &Combat::quitterRapport));
    rapport.setActive(false);
    c.PanelRapport = rapport;
}

}  // namespace

// ---- the battle template and its starter ----

CombatPrefab buildCombat(Scene& scene, Object& parent, const CombatLiens& liens) {
    Object& root = scene.create("Combat", &parent);
    // Must come before terrain, whose camera aims at this position. The anchors are placed
    // relative to the root and need no change if the centre moves.
    root.transform().setPosition({kCentreCombatX, 0.0f, 0.0f});
    // Combat::start() picks this source up as `son`, so a battle built without it would play no
    // victory or defeat clip.
    root.addComponent<engine::AudioSource>();
    auto& c = root.addComponent<Combat>();
    // The three components share one object because Combat finds the attack panel and the enemy
    // side with getComponent on its own object.
    auto& att = root.addComponent<AttaquerBehaviour>();
    auto& en = root.addComponent<Ennemi>();
    c.Carte = liens.Carte;
    c.Canvas = liens.Canvas;
    c.Camera1 = liens.Camera1;
    c.Camera2 = liens.Camera2;
    c.parents = liens.parents;
    c.Combats = liens.Combats;
    // Both sides get the same parent, so the enemy's figures have the same place to go as the
    // player's.
    en.parents = liens.parents;
    c.clipvictoire = {"victoire", 2.5};
    c.clipdefaite = {"defaite", 2.5};
    c.clipattaque = {"attaque", 0.4};
    c.clipmarches = {"marches", 0.8};
    c.clipcollision = {"collision", 0.5};
    c.m_Audio_Button1 = {"clic1", 0.2};
    c.m_Audio_Button2 = {"clic2", 0.2};

    terrain(scene, root, c, en);

    // ---- the views ----
    Object& canvas = ui::canvas(scene, &root, "CanvasCombat", 5).object();
    panneauxChoix(scene, canvas, c, att);
    panneauxIssue(scene, canvas, c, att);

    Object& message =
        ui::panel(scene, canvas, "MessageSuccessPanel", ui::at(0, 260, 700, 60)).object();
    auto msg = texte(scene, message, "MessageSuccessText", ui::at(-20, 0, 620, 50));
    Object* messageObj = &message;
    // The closure outlives this function, so it holds a Ref and tests it when pressed, rather than
    // relying on the local variable.
    bouton(scene, message, "Fermer", "X", ui::at(320, 0, 40, 40), [ref = engine::Ref<Object>(messageObj)] {
        if (ref) ref->setActive(false);
    });
    message.setActive(false);
    // Combat and the attack panel write to the same message line, so a new message from either
    // replaces the one before.
    c.MessageSuccessPanel = message;
    c.MessageSuccessText = msg;
    att.MessageSuccessPanel = message;
    att.MessageSuccessText = msg;

    Object& popups = ui::element(scene, canvas, "PopupsCombat", ui::fill());
    // Not the same as the battle's own `parents`: this one is a layer of the battle's canvas, so
    // what is opened under it goes away with the battle.
    att.parents = popups;
    att.panelDetailSofas = panelDetailSofasPrefab();
    att.Chargement = shell::creerChargement(scene, canvas);
    // These pointers are views of objects the scene holds; they are good for as long as the
    // battle's root exists.
    return {&root, &c, &att, &en};
}

engine::Prefab combatPrefab(CombatLiens liens) {
    return engine::Prefab{"Combat", [liens](Scene& s, Object& parent) -> Object& {
                              // Works on a copy, so the captured links stay as given. The
                              // re-attack template is made here, when a battle is built, and not
                              // in combatPrefab itself, which would otherwise call itself without
                              // end.
                              CombatLiens l = liens;
                              // The re-attack copies the same template.
                              if (!l.Combats) l.Combats = combatPrefab(liens);
                              return *buildCombat(s, parent, l).root;
                          }};
}

// Makes a copy of the template and shows it. Returns nullptr if the template is empty, the copy
// fails or it carries no Combat, so callers must test the result before setting who attacks whom.
Combat* demarrerCombat(Scene& scene, const engine::Prefab& modele, const CombatLiens& liens) {
    if (!modele) return nullptr;
    Object* copie = scene.instantiate(modele, liens.parents.get());
    if (!copie) return nullptr;
    auto* c = copie->getComponent<Combat>();
    if (!c) return nullptr;
    // A link left empty keeps what the template already had, so a starter passes just the ones it
    // wants to replace.
    if (liens.Carte) c->Carte = liens.Carte;
    if (liens.Canvas) c->Canvas = liens.Canvas;
    if (liens.Camera1) c->Camera1 = liens.Camera1;
    if (liens.Camera2) c->Camera2 = liens.Camera2;
    if (liens.parents) c->parents = liens.parents;
    if (liens.Combats) c->Combats = liens.Combats;
    // Comes after the links, because the battle's start() reads Canvas and parents to move itself
    // and hides the views through these fields.
    copie->setActive(true);
    return c;
}

}  // namespace warfare
