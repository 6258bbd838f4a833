#pragma once
// Profil: another player's card. Its opener creates a copy under its parent and
// starts `MonProfil` (POST "/membres?id=...") on itself; the reply's `membre`
// fills the card and decides which actions are offered. The action buttons open
// the compose-message, convoy, attack, espionage and decolonisation popups and
// run their first request ("/messagerie", "/marche/convoiter", "/ennemies",
// "/espionner").
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/champs_texte.hpp"
#include "shell/popup_requete.hpp"

namespace shell {

class Profil : public engine::Component, public PopupRequete {
public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    // Keys under `membre` and their texts, in the order they are written.
    static const std::array<ChampTexte, 39> kChamps;

    common::ReponseServeur obj;

    std::array<engine::Ref<engine::Text>, 39> textes;  // same order as kChamps
    engine::Ref<engine::Button> AttaquerButton;
    engine::Ref<engine::Button> EspionnerButton;
    engine::Ref<engine::Button> DecoloniserButton;
    engine::Ref<engine::Button> ConvoiterButton;
    engine::Ref<engine::Button> ProfilLuiEcrireButton;
    engine::Ref<engine::Image> m_avatar;
    std::array<std::string, 6> Avatars;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> FinirConctruction1;
    // How it gives way to the gift (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Detruire;
    // Templates of the popups the actions open, and where they are created. An
    // empty template makes its button do nothing.
    engine::Prefab Messages;
    engine::Prefab convoiter;
    engine::Prefab AttaquerBehaviours;
    engine::Prefab Espionnages;
    engine::Prefab Decolonisation;
    engine::Ref<engine::Object> parents;

    void appliquer(const common::ReponseServeur& reponse);

    void LuiEcrire();
    void convoite();
    void Attaquer();
    void Espinionner();
    void Decoloniser();
    // Closing destroys the copy: every opening makes a new one.
    void DestroyScriptInstance();

protected:
    void update() override;
    // The card's one request, started by its opener (ouvrirPopup).
    engine::Routine MonProfil(std::string url);
    engine::Routine premiereRequete(std::string url) override { return MonProfil(std::move(url)); }

private:
    void ouvrir(const engine::Prefab& modele, const char* chemin, const char* cle, const std::string& valeur);
};

struct ProfilPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Profil> profil;
};

// What every copy of the card is wired to.
struct ProfilLiens {
    engine::Prefab Messages;
    engine::Prefab convoiter;
    engine::Prefab AttaquerBehaviours;
    engine::Prefab Espionnages;
    engine::Prefab Decolonisation;
    engine::Ref<engine::Object> parents;
    engine::Ref<engine::Object> FinirConctruction1;
};

// The card's tree under `parent`, as "Profil", wired to `liens`.
ProfilPrefab buildProfil(engine::Scene& scene, engine::Object& parent, const ProfilLiens& liens = {});

}  // namespace shell
