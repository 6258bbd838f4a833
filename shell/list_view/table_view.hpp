#pragma once
// TableView: the server-fed, recycling list under every list screen. Each copy
// of a list template is one list: when it first becomes active it sends one
// GET of <base>/<lien>?id=<pseudo>[&id_colonie=<colony>], and once the reply
// has an element it shows one row per element. Only the rows of a window
// around the visible part (one list size back, two forward from its start)
// have row objects; rows leaving the window are parked and reused, oldest
// first, for rows entering it, and two spacers stand in for the rest. A copy
// never downloads twice: a screen refreshes a list by making a new copy.
//
// Sections of table_view.cpp: wake and frame steps; the download; reload;
// the window and the spacers; creating, configuring and parking row objects;
// scrolling and positions; row events.
#include <memory>
#include <optional>
#include <string>

#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/cell_sizes.hpp"
#include "shell/list_view/i_table_view.hpp"
#include "shell/list_view/reusable_cells.hpp"
#include "shell/list_view/table_view_cell.hpp"
#include "shell/list_view/table_view_content.hpp"
#include "shell/list_view/table_view_layout.hpp"
#include "shell/list_view/table_view_orientation.hpp"
#include "shell/list_view/table_view_place_holders.hpp"
#include "shell/list_view/table_view_scroll.hpp"
#include "shell/list_view/template_cells.hpp"
#include "shell/list_view/visible_cells.hpp"

namespace shell {

// The list's settings, set by the screen that builds it: how it lays out and
// scrolls, read at wake.
struct TableViewReglages {
    TableViewLayoutOrientation layoutOrientation = TableViewLayoutOrientation::Vertical;
    float interItemSpacing = 10.0f;
    // Start padding = top (vertical) or left (horizontal), end padding =
    // bottom or right.
    engine::RectOffset padding;
    bool inertia = true;
    engine::MovementType movementType = engine::MovementType::Elastic;
    float elasticity = 0.1f;
    float scrollSensitivity = 1.0f;
    float decelerationRate = 0.135f;
    bool scrollToHighlighted = true;
    // Seconds of the scroll-into-view animation.
    float scrollingSpeed = 0.2f;
};

// What a screen sets on its list before wake: what it hands to every row
// object and what it holds for them.
struct TableViewLiens {
    // Handed to every row object this list creates (rows open their popups
    // from these templates under `parents` and report on `zimor`). A template
    // whose screen is not built is empty; rows cope with that.
    engine::Prefab AttaquerBehaviours;
    engine::Prefab Espionnages;
    engine::Prefab profil;
    // Held only: never handed to rows, never read.
    engine::Ref<engine::Object> AlliancesMembre;
    engine::Prefab AttaquerAlliance;
    engine::Prefab convoiter;
    engine::Ref<engine::Object> ProfilAttaquerParent;
    engine::Ref<engine::Object> ProfilEspionnerParent;
    engine::Ref<engine::Text> MessageSuccessText;
    engine::Ref<engine::Object> zimor;
    engine::Ref<engine::Object> parents;
    // The current pseudo.
    engine::Ref<engine::Text> abonnementlogin;
    engine::Prefab message;
    engine::Prefab NouveauMessage;
    engine::Prefab DetailMembre;
    engine::Prefab pacte;
    // Set before wake; "" sends no colony.
    std::string id_colonie;
    // The list's server path, put after "/" in the address at wake.
    std::string lien;
};

class TableView : public engine::Component,
                  public ITableView,
                  public TableViewReglages,
                  public TableViewLiens {
  public:
    // Built at wake.
    CellSizes cellSizes;
    TemplateCells templateCells;
    VisibleCells visibleCells;
    ReusableCells reusableCells;
    TableViewScroll tableViewScroll;
    TableViewLayout tableViewLayout;
    TableViewContent tableViewContent;
    TableViewPlaceHolders tableViewPlaceHolders;

    // Row provider and listener; they read as null once destroyed.
    engine::Ref<ITableViewDataSource> dataSource;
    engine::Ref<ITableViewDelegate> tableViewDelegate;

    // Pixels from the start of the content.
    float position = 0.0f;
    bool isEmpty = true;
    bool requiresReload = false;
    bool requiresRefresh = false;
    // None until the download succeeds.
    std::optional<common::ReponseServeur> tableau;

    // ITableView, in its order.
    ITableViewDataSource* DataSource() const override { return dataSource.get(); }
    void DataSource(ITableViewDataSource* value) override;
    ITableViewDelegate* Delegate() const override { return tableViewDelegate.get(); }
    void Delegate(ITableViewDelegate* value) override { tableViewDelegate = engine::Ref<ITableViewDelegate>(value); }
    Range VisibleRange() const override { return visibleCells.Range; }
    float ContentSize() const override;
    float Position() const override { return position; }
    TableViewCell* ReusableCellForRow(const std::string& reuseIdentifier, int row) override;
    TableViewCell* CellForRow(int row) const override { return visibleCells.GetCellAtIndex(row); }
    float PositionForRow(int row) override;
    void ReloadData() override;
    void SetPosition(float newPosition) override;
    void SetPosition(float newPosition, float time) override;
    void RegisterTemplateForCellReuseIdentifier(const engine::Prefab& cellTemplate,
                                                const std::string& reuseIdentifier) override;

    const std::string& Lien() const { return lien; }
    void Lien(std::string value) { lien = std::move(value); }
    // The list's own rectangle along the axis, pixels.
    float tableViewSize() const;
    bool isVertical() const { return layoutOrientation == TableViewLayoutOrientation::Vertical; }
    // The address of the download, as built at wake.
    const std::string& adresse() const { return adresse_; }

    // Parks every row object and builds the window again.
    void CreateCells();
    // Scrolls the row into view as a highlight does.
    void MakeVisibleRowIfNeeded(int row);

    // The window: one list size before the visible part to two list sizes
    // after its start. It can hold no row (a list thinner than a third of a
    // slot, or not laid out yet).
    Range CurrentVisibleCellsRange();
    // Called by the scroll area with its normalized position.
    void ScrollViewValueChanged(glm::vec2 value);
    void RefreshVisibleCells();
    engine::Routine AnimateToPosition(float target, float time);
    void ScrollToStartIfNeededWithRow(int row);
    void ScrollToEndIfNeededWithRow(int row);
    void CellDidHighlight(int row);
    void CellDidSelect(int row);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void lateUpdate() override;

  private:
    void liste(const std::string& address);
    engine::Routine Listearmys(std::string address);
    void SetInitialVisibleCells();
    void UpdatePaddingElements();
    void CreateCell(int row, bool atEnd);
    TableViewCell* CreateCellFromTemplate(const std::string& reuseIdentifier, int row);
    void ConfigureCellWithRowAtEnd(TableViewCell& cell, int row, bool atEnd);
    void CreateLayoutIfNeededForCellWithSize(TableViewCell& cell, float size);
    void RemoveCell(bool last);
    void RemoveAllCells();
    void RemoveCellsIfNeededWithRanges(Range previous, Range current);
    void CreateCellsIfNeededWithRanges(Range previous, Range current);
    int startPadding() const { return tableViewLayout.StartPadding(); }
    int endPadding() const { return tableViewLayout.EndPadding(); }
    float spacing() const { return tableViewLayout.Spacing(); }

    std::string adresse_;
    engine::ListenerId scrollListener_ = 0;
};

}  // namespace shell
