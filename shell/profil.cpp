#include "shell/profil.hpp"

#include "common/champs.hpp"
#include "common/fermeture_cadeau.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "shell/index_avatar.hpp"

namespace shell {

const std::array<ChampTexte, 39> Profil::kChamps{{
    {"pseudo", "ProfilNomJoueurText"},
    {"alliance", "ProfilNomAllianceText"},
    {"TitreA", "ProfilNomAllianceTitre"},
    {"Empire", "ProfilNomEmpireText"},
    {"luiEcrire", "ProfilLuiEcrireButtonText"},
    {"sexeTitre", "ProfilSexeJoueurTitre"},
    {"ageTitre", "ProfilAgeJoueurTitre"},
    {"paysTitre", "ProfilPaysJoueurTitre"},
    {"langueTitre", "ProfilLangueJoueurTitre"},
    {"sexe", "ProfilSexeJoueurData"},
    {"age", "ProfilAgeJoueurData"},
    {"pays", "ProfilPaysJoueurData"},
    {"langue", "ProfilLangueJoueurData"},
    {"description", "ProfilDescriptionJoueurText"},
    {"dateInscription", "ProfilDateInscriptionTitre"},
    {"derniereConnexion", "ProfilDerniereConnexionTitre"},
    {"nomDelEmpire", "ProfilEmpireDetaillesTitre"},
    {"distance", "ProfilDistanceDetaillesTitre"},
    {"liberte", "ProfilEtatLiberteTitre"},
    {"dateInscriptionData", "ProfilDateInscriptionData"},
    {"derniereConnexionData", "ProfilDerniereConnexionData"},
    {"nomDelEmpireData", "ProfilEmpireDetaillesData"},
    {"distanceData", "ProfilDistanceDetaillesData"},
    {"distanceData1", "ProfilDistanceDetaillesData1"},
    {"liberteData", "ProfilEtatLiberteData"},
    {"attaquer", "AttaquerText"},
    {"espionner", "EspionnerText"},
    {"decoloniser", "DecoloniserText"},
    {"convoiter", "ConvoiterText"},
    {"titreDescription", "MonProfilDescription"},
    {"nombreOrAttaque", "NombreMediallesOrAttaquantText"},
    {"nombreArgentAttaque", "NombreMediallesArgentAttaquantText"},
    {"nombreBronzeAttaque", "NombreMediallesBronzeAttaquantText"},
    {"nombreOrDefense", "NombreMediallesOrDefenseurText"},
    {"nombreArgentDefense", "NombreMediallesArgentDefenseurText"},
    {"nombreBronzeDefense", "NombreMediallesBronzeDefenseurText"},
    {"nombreOrPillage", "NombreMediallesOrPilleurText"},
    {"nombreArgentPillage", "NombreMediallesArgentPilleurText"},
    {"nombreBronzePillage", "NombreMediallesBronzePilleurText"},
}};

void Profil::update() {
    common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau);
}

void Profil::DestroyScriptInstance() {
    object().setActive(false);
    scene().destroy(object());
}

// Runs on the opener: the card may be closed before the reply comes.
engine::Routine Profil::MonProfil(std::string url) { return requetePopup(this, std::move(url), Chargement); }

void Profil::appliquer(const common::ReponseServeur& reponse) {
    obj = reponse;
    common::Valeur membre = reponse["membre"];
    remplirTextes(kChamps, textes, membre);

    using common::afficher;
    if (membre["MoiMeme"].entier() == 1) {
        afficher(AttaquerButton, false);
        afficher(EspionnerButton, false);
        afficher(DecoloniserButton, false);
        afficher(ConvoiterButton, false);
        afficher(ProfilLuiEcrireButton, false);
    } else {
        if (membre["peutAttaquer"].entier() == 1) {
            afficher(AttaquerButton, true);
            afficher(EspionnerButton, true);
        } else {
            if (AttaquerButton) AttaquerButton->interactable = false;
            if (EspionnerButton) EspionnerButton->interactable = false;
        }
        afficher(DecoloniserButton, membre["estColoniser"].entier() != 0);
    }
    appliquerAvatar(m_avatar, Avatars, membre["avatar"].entier());
    common::cacherChargement(Chargement);
}

void Profil::ouvrir(const engine::Prefab& modele, const char* chemin, const char* cle, const std::string& valeur) {
    common::Valeur membre = obj["membre"];
    std::string url =
        common::RequeteServeur(*this, chemin).valeur(membre["moi"].texte()).litteral(cle).valeur(valeur).adresse();
    ouvrirPopup(*this, modele, parents.get(), std::move(url));
}

void Profil::LuiEcrire() { ouvrir(Messages, "/messagerie?id=", "&destinataire=", obj["membre"]["pseudo"].texte()); }
void Profil::convoite() {
    ouvrir(convoiter, "/marche/convoiter?id=", "&colonie=", obj["membre"]["id_colonie"].texte());
}
// The attack popup is a battle: it keeps who attacks which colony.
void Profil::Attaquer() {
    common::Valeur membre = obj["membre"];
    const std::string moi = membre["moi"].texte();
    const std::string colonie = membre["id_colonie"].texte();
    std::string url =
        common::RequeteServeur(*this, "/ennemies?id=").valeur(moi).litteral("&colonie=").valeur(colonie).adresse();
    ouvrirPopup(*this, AttaquerBehaviours, parents.get(), std::move(url), IdentiteOuverture{moi, colonie});
}
void Profil::Espinionner() {
    ouvrir(Espionnages, "/espionner?id=", "&colonie=", obj["membre"]["id_colonie"].texte());
}
void Profil::Decoloniser() {
    ouvrir(Decolonisation, "/ennemies?id=", "&colonie=", obj["membre"]["id_colonie"].texte());
}

ProfilPrefab buildProfil(engine::Scene& scene, engine::Object& parent, const ProfilLiens& liens) {
    namespace ui = engine::ui;
    auto& fond = ui::panel(scene, parent, "Profil", ui::at(0, 0, 900, 560));
    engine::Object& root = fond.object();
    auto& p = root.addComponent<Profil>();
    p.Messages = liens.Messages;
    p.convoiter = liens.convoiter;
    p.AttaquerBehaviours = liens.AttaquerBehaviours;
    p.Espionnages = liens.Espionnages;
    p.Decolonisation = liens.Decolonisation;
    p.parents = liens.parents;
    p.FinirConctruction1 = liens.FinirConctruction1;
    p.Avatars = portraitsJoueur();
    p.m_avatar = ui::image(scene, root, "m_avatar", ui::at(-360, 200, 120, 120), "Avatar1");
    for (size_t i = 0; i < Profil::kChamps.size(); ++i) {
        float x = i < 20 ? -120.0f : 300.0f;
        float y = 252.0f - static_cast<float>(i % 20) * 24.0f;
        p.textes[i] = ui::text(scene, root, Profil::kChamps[i].texte, ui::at(x, y, 400, 24), "", 14);
    }
    engine::Object& actions = ui::element(scene, root, "Actions", ui::at(0, -246, 860, 44));
    auto action = [&](const char* nom, float x, void (Profil::*methode)()) {
        return engine::Ref<engine::Button>(ui::button(scene, actions, nom, nom, ui::at(x, 0, 160, 40), ui::call(p, methode)));
    };
    p.ProfilLuiEcrireButton = action("ProfilLuiEcrireButton", -340, &Profil::LuiEcrire);
    p.ConvoiterButton = action("ConvoiterButton", -170, &Profil::convoite);
    p.AttaquerButton = action("AttaquerButton", 0, &Profil::Attaquer);
    p.EspionnerButton = action("EspionnerButton", 170, &Profil::Espinionner);
    p.DecoloniserButton = action("DecoloniserButton", 340, &Profil::Decoloniser);
    boutonFermer(scene, root, "Fermer", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                 ui::call(p, &Profil::DestroyScriptInstance));
    p.Chargement = creerChargement(scene, root);
    return {&root, &p};
}

engine::Prefab profilPrefab(ProfilLiens liens) {
    return engine::Prefab{"Profil", [liens](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                              return *buildProfil(s, parent, liens).root;
                          }};
}

}  // namespace shell
