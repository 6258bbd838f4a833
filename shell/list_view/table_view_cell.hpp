#pragma once
// TableViewCell: the base of every list row. A list hands each row object it
// creates the list's reply, its row number, the popup templates and parents
// a row may open popups with, and the message panel that row actions report
// on; the row fills itself from element `rowNumber` of `Tableau` in Display()
// and acts through its own buttons. It reports being highlighted (it became
// the selected element of the interface) and selected (submitted or clicked)
// through its two events, raised with the row number.
//
// Display() must give the same result however often it is called: the list
// calls it four times on a new row object and twice on a reused one, the
// first of these while `rowNumber` still holds the row shown before.
//
// A row type that overrides awake() calls TableViewCell::awake() first.
#include <optional>
#include <string>

#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/text.hpp"

namespace shell {

class TableView;

// Raised with the row number.
class TableViewCellDidSelectEvent : public engine::Event<int> {};
class TableViewCellDidHighlightEvent : public engine::Event<int> {};

// The reuse identifier every row type answers and the row provider asks for.
inline constexpr const char* kExampleReuseIdentifier = "ExampleTableViewCellReuseIdentifier";

class TableViewCell : public engine::Component,
                      public engine::ISelectHandler,
                      public engine::ISubmitHandler,
                      public engine::IPointerClickHandler {
  public:
    // The list's whole reply, shared with the list; none before a row object
    // is handed one.
    std::optional<common::ReponseServeur> Tableau;
    engine::Prefab AttaquerBehaviours;
    engine::Prefab Espionnages;
    engine::Prefab profil;
    engine::Prefab message;
    // Carried by the row template itself; the list does not hand it over.
    engine::Prefab Decolonisation;
    engine::Prefab convoiter;
    engine::Ref<engine::Object> ProfilAttaquerParent;
    engine::Ref<engine::Object> ProfilEspionnerParent;
    engine::Ref<engine::Text> MessageSuccessText;
    engine::Ref<engine::Object> zimor;
    engine::Ref<engine::Object> ProfilDecoloniserParent;
    engine::Prefab AttaquerAlliance;
    // Where the row creates its popups.
    engine::Ref<engine::Object> parents;
    engine::Prefab NouveauMessage;
    engine::Prefab DetailMembre;
    engine::Prefab pacte;
    TableViewCellDidSelectEvent DidSelectEvent;
    TableViewCellDidHighlightEvent DidHighlightEvent;

    // The row became the selected element of the interface.
    virtual void OnSelect();
    virtual void OnSubmit();
    virtual void OnPointerClick();
    virtual std::string ReuseIdentifier() const = 0;
    virtual void SetHighlighted() = 0;
    virtual void SetSelected() = 0;
    virtual void Display() = 0;

    int RowNumber() const { return rowNumber; }
    void SetRowNumber(int number);

    // The element this row shows; a missing value while the row has no reply.
    common::Valeur Element() const;

    void handleSelect() override { OnSelect(); }
    void handleSubmit() override { OnSubmit(); }
    void handlePointerClick(const engine::PointerEventData&) override { OnPointerClick(); }

  protected:
    // Gives the row a selectable element, so that the row itself can be
    // selected, submitted and clicked.
    void awake() override;

    // The debug lines of the row types that report highlight and selection.
    void logCellSetHighlighted();
    void logCellSetSelected();

  private:
    friend class TableView;
    int rowNumber = 0;
    // The list's own listeners on the two events, so that it can take back
    // exactly those it added.
    engine::ListenerId highlightListener_ = 0;
    engine::ListenerId selectListener_ = 0;
};

}  // namespace shell
