#include "shell/mon_propre_profil.hpp"

#include "common/champs.hpp"
#include "common/fermeture_cadeau.hpp"
#include "common/rafraichissement.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/index_avatar.hpp"
#include "shell/medailles.hpp"
#include "shell/panneaux.hpp"

namespace shell {

namespace {

// Its own texts; the medal counts follow.
constexpr std::array<ChampTexte, 17> kPropres{{
    {"pseudo", "ProfilNomJoueurText"},
    // The own card has no empire line: this text shows the alliance.
    {"alliance", "ProfilNomEmpireText"},
    {"sexe", "ProfilSexeJoueurText"},
    {"age", "ProfilAgeJoueurText"},
    {"pays", "ProfilPaysJoueurText"},
    {"sexeTitre", "ProfilSexeJoueurTitre"},
    {"ageTitre", "ProfilAgeJoueurTitre"},
    {"paysTitre", "ProfilPaysJoueurTitre"},
    {"description", "ProfilDescriptionJoueurTitre"},
    {"dateInscription", "ProfilDateInscriptionTitre"},
    {"derniereConnexion", "ProfilDerniereConnexionTitre"},
    {"tempsDeconnexion", "ProfilTempsConnexionTitre"},
    {"dateInscriptionData", "ProfilDateInscriptionData"},
    {"derniereConnexionData", "ProfilDerniereConnexionData"},
    {"tempsDeconnexionData", "ProfilTempsConnexionData"},
    {"medaillesGagnees", "ProfilEmpireDetaillesText"},
    {"titreDescription", "MonPropreDescription"},
}};

}  // namespace

const std::array<ChampTexte, 26> MonPropreProfil::kChamps = joindre(kPropres, kChampsMedailles);

std::string MonPropreProfil::adresse() const {
    return common::RequeteServeur(*this, "/membres?id=").valeur(common::lire(profillogin)).adresse();
}

void MonPropreProfil::start() {
    test = true;
    startRoutine(MonProfil(adresse()));
}

void MonPropreProfil::update() {
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    if (common::echeance(time(), temps, test, 5.0)) startRoutine(MonProfil(adresse()));
}

engine::Routine MonPropreProfil::MonProfil(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(resultat.text));
}

void MonPropreProfil::appliquer(const common::ReponseServeur& reponse) {
    common::Valeur membre = reponse["membre"];
    remplirTextes(kChamps, textes, membre);
    appliquerAvatar(m_avatar, Avatars, membre["avatar"].entier());
    common::cacherChargement(Chargement);
}

void MonPropreProfil::modifierProfil() {
    common::ouvrir(ParametrePanel);
}

void MonPropreProfil::DestroyScriptInstance() { common::fermer(*this); }

MonPropreProfilPrefab buildMonPropreProfil(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(scene, parent, "MonProfilParent", ui::fill());
    ui::panel(scene, root, "Fond", ui::fill());
    auto& p = root.addComponent<MonPropreProfil>();
    p.Avatars = portraitsJoueur();
    p.m_avatar = ui::image(scene, root, "m_avatar", ui::corner({0, 1}, 8, -8, 140, 140), "Avatar1");
    for (size_t i = 0; i < MonPropreProfil::kChamps.size(); ++i) {
        float x = i < 13 ? -120.0f : 340.0f;
        float y = 200.0f - static_cast<float>(i % 13) * 30.0f;
        p.textes[i] = ui::text(scene, root, MonPropreProfil::kChamps[i].texte, ui::at(x, y, 420, 26), "", 15);
    }
    ui::button(scene, root, "modifierProfil", "Modifier", ui::corner({0.5f, 0}, 0, 8, 200, 44), ui::call(p, &MonPropreProfil::modifierProfil));
    boutonFermer(scene, root, "Fermer", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                 ui::call(p, &MonPropreProfil::DestroyScriptInstance));
    p.Chargement = creerChargement(scene, root);
    return {&root, &p};
}

}  // namespace shell
