#pragma once
// The mailbox's five row types, one per kind of entry (social/type_rapport.hpp):
// `MessagerieBehaviourScript` for the private message threads, `rapportCombat`,
// `rapportChasse`, `rapportCommerce` and `rapportEspionnage` for the reports.
// Each fills itself from its element when the list binds it and again in
// every frame: the servers' placeholder element (`nb` "0") shows the
// empty-list line, any other the title and the date, with the unread button
// for `statut` "NonLu" and the read button otherwise. Every text it writes
// begins with a blank. Its buttons open the entry: a message view made from
// the row's `message` template under its `parents`, whose first request
// (POST "/messagerie/contenu?id=" the row's `id` "&fil=" its `fil`) belongs
// to the row, so that a row parked or destroyed before the reply leaves the
// view unfilled.
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"
#include "social/type_rapport.hpp"

namespace social {

class LigneMessagerie : public shell::TableViewCell {
  public:
    explicit LigneMessagerie(const TypeRapport& type) : type_(type) {}

    // The row's parts; the template names them after its kind.
    engine::Ref<engine::Object> panneauLigne;
    engine::Ref<engine::Object> panneauVide;
    engine::Ref<engine::Text> texteVide;
    engine::Ref<engine::Text> titreNonLu;
    engine::Ref<engine::Text> titreLu;
    engine::Ref<engine::Text> date;
    engine::Ref<engine::Button> boutonNonLu;
    engine::Ref<engine::Button> boutonLu;

    const TypeRapport& type() const { return type_; }

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override { remplir(); }

    void VoirMessage();

  protected:
    void update() override { remplir(); }

  private:
    void remplir();
    const TypeRapport& type_;
};

class MessagerieBehaviourScript : public LigneMessagerie {
  public:
    MessagerieBehaviourScript() : LigneMessagerie(kTypesRapport[kMessages]) {}
};
class rapportCombat : public LigneMessagerie {
  public:
    rapportCombat() : LigneMessagerie(kTypesRapport[kCombat]) {}
};
class rapportChasse : public LigneMessagerie {
  public:
    rapportChasse() : LigneMessagerie(kTypesRapport[kChasse]) {}
};
class rapportCommerce : public LigneMessagerie {
  public:
    rapportCommerce() : LigneMessagerie(kTypesRapport[kCommerce]) {}
};
class rapportEspionnage : public LigneMessagerie {
  public:
    rapportEspionnage() : LigneMessagerie(kTypesRapport[kEspionnage]) {}
};

// The row template of kind `k` (0 to 4, kTypesRapport's order), named after
// its row type.
engine::Prefab ligneMessageriePrefab(std::size_t k);

}  // namespace social
