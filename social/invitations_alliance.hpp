#pragma once
// The alliance's invitations and join requests, as rows of the hub's lists.
//
// `InviterJoueurAlliance` (the invitations page): a player the alliance may
// invite, with the invite button, or the pending text once he is invited;
// his pseudo opens his card. Its row is a player for `nb` "0" and the
// empty-list line for any other value, a missing `nb` included.
// `InvitationAllianceTableView` (invitations received): the inviting
// alliance, and accept and refuse; a player who already has an alliance can
// only refuse. `InvitationDelAlliance` (the leaders' list of requests): the
// player who asks to join, accept and refuse, his card; `nb` "0" is the
// empty-list line.
//
// Requests, run on the row, each a GET whose answer is read only for its
// status messages: "/alliance?id=" row `pseudo` then "&invitations&pseudo="
// row `nom`, "&accepter=" or "&refuser=" row `id_invitation` (invitations
// received), "&accepter_joueur=" or "&refuser_joueur=" row `id_invitation`
// (join requests). When the answer comes the address is logged, the row's
// overlay shows and goes again unless the transport failed, and the messages
// of whatever came back show on the list's panel. The cards: POST
// "/membres?id=" row `pseudo` "&nom=" row `nom` or `pseudo_invite`.
#include <array>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace social {

// What the three rows share: no highlight or selection of their own, the
// overlay, the flag their buttons set, and their exchange.
class LigneInvitation : public shell::TableViewCell {
  public:
    engine::Ref<engine::Image> m_avatar;
    // Set by every button; nothing clears it.
    bool test = false;
    engine::Ref<engine::Object> Chargement;

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}

  protected:
    // The row's GET of "/alliance?id=" row `pseudo`, `action` and the row's
    // value of `cle`.
    void envoyer(const char* action, const char* cle);
    // The card of the player named by the row's `cle`.
    void ouvrirProfil(const char* cle);
};

class InviterJoueurAlliance : public LigneInvitation {
  public:
    engine::Ref<engine::Text> NomJoueur, Encours, TerritoireJoueur, InviterJoueurButtonText,
        AucunJoueurText;
    engine::Ref<engine::Button> InviterJoueurButton;
    engine::Ref<engine::Object> InviterPanel, AucunJoueurPanel;
    std::array<std::string, 6> Avatars{"Avatar1", "Avatar2", "Avatar3",
                                       "Avatar4", "Avatar5", "Avatar6"};

    void Display() override { remplir(); }

    void BtnInvitationAlliance();
    void voirProfil();
    void DestroyScriptInstance();

  protected:
    void update() override { remplir(); }

  private:
    void remplir();
};

class InvitationAllianceTableView : public LigneInvitation {
  public:
    engine::Ref<engine::Text> NomAllianceText, NomFondateurText, NombreMembreText, PuissanseText,
        TerritoireText, AccepterButtonText, RefuserButtonText;
    engine::Ref<engine::Button> Accepter, Refuser;
    std::array<std::string, 10> Avatars{"Avatar1", "Avatar2", "Avatar3", "Avatar4", "Avatar5",
                                        "Avatar6", "Avatar7", "Avatar8", "Avatar9", "Avatar10"};

    void Display() override { remplir(); }

    void BtnAccepter();
    void BtnRefuser();

  protected:
    void update() override { remplir(); }

  private:
    void remplir();
};

class InvitationDelAlliance : public LigneInvitation {
  public:
    engine::Ref<engine::Text> NomJoueur;
    engine::Ref<engine::Button> AccepterOuiButton, AccepterNonButton;
    engine::Ref<engine::Object> AucuneInvitation;
    std::array<std::string, 6> Avatars{"Avatar1", "Avatar2", "Avatar3",
                                       "Avatar4", "Avatar5", "Avatar6"};

    void Display() override { remplir(); }

    void BtnAccepter();
    void BtnRefuser();
    void voirProfil();

  protected:
    void update() override { remplir(); }

  private:
    void remplir();
};

// The row templates, named after their row types.
engine::Prefab inviterJoueurPrefab();
engine::Prefab invitationAlliancePrefab();
engine::Prefab invitationDelAlliancePrefab();

}  // namespace social
