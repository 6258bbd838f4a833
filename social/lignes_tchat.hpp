#pragma once
// The chat's list rows. A line row (`DiscussionTchatBehaviourScript` in the
// general chat, `TchatAllianceDiscussion` in the alliance chat) shows one
// line of its element in one of two layouts: the reader's own, when the text
// of `user` equals the text of `id_user`, or everybody else's; each layout has
// the author's name, the date, the line and the author's portrait (`avatar`
// 0 to 5; any other value keeps the picture shown). Its texts begin with a
// blank. A tap on the name opens the author's card from the row's `profil`
// template under its `parents`: POST "/membres?id=" the row's `moi` "&nom="
// its `pseudo`, a request of the row's own, so that a row parked or destroyed
// before the reply leaves the card unfilled.
//
// `TchatAllianceJoueurEnLigne` shows the name of one of the alliance's
// players online. `DiscussionBehaviourScript` shows nothing and only writes
// its highlight and selection to the debug log; `DiscussionTableViewContainer`
// marks the object that holds a chat's list copies and does nothing.
#include <array>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace social {

// What both line rows share: the two layouts and the profile.
class LigneTchat : public shell::TableViewCell {
  public:
    // One layout: its panel, texts and portrait; the general row has a name
    // button, the alliance row's name is itself the button.
    struct Cote {
        engine::Ref<engine::Object> panel;
        engine::Ref<engine::Text> nom, date, texte;
        engine::Ref<engine::Image> avatar;
        engine::Ref<engine::Button> bouton;
    };
    Cote moi;    // Paneoi
    Cote autre;  // PanelAutre
    // The six portraits, Avatar1 to Avatar6.
    std::array<std::string, 6> Avatars;

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override { remplir(); }

    void voirProfil();

    // The line is the reader's own: texts compared as they are, so "12"
    // against "012" is somebody else's line.
    static bool estAMoi(const common::Valeur& element);

  protected:
    void update() override { remplir(); }

  private:
    void remplir();
};

class DiscussionTchatBehaviourScript : public LigneTchat {};
class TchatAllianceDiscussion : public LigneTchat {};

class TchatAllianceJoueurEnLigne : public shell::TableViewCell {
  public:
    engine::Ref<engine::Text> TchatAllianceNomJoueurEnLigne;

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override { remplir(); }

  protected:
    void update() override { remplir(); }

  private:
    void remplir();
};

class DiscussionBehaviourScript : public shell::TableViewCell {
  public:
    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override { logCellSetHighlighted(); }
    void SetSelected() override { logCellSetSelected(); }
    void Display() override {}
};

class DiscussionTableViewContainer : public engine::Component {};

// The row templates, named after their row types.
engine::Prefab ligneTchatPrefab();          // DiscussionTchatBehaviourScript
engine::Prefab ligneTchatAlliancePrefab();  // TchatAllianceDiscussion
engine::Prefab ligneJoueurEnLignePrefab();  // TchatAllianceJoueurEnLigne

}  // namespace social
