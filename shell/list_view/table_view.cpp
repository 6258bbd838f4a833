// Sections: wake and frame steps; the download; reload; the window and the spacers; creating,
// configuring and parking row objects; scrolling and positions; row events.
#include "shell/list_view/table_view.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/champs.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"

namespace shell {

using RangeExtension::Last;

// ---- wake and frame steps ----

void TableView::awake() {
    isEmpty = true;
    const std::string chemin = "/" + lien + "?id=";
    common::RequeteServeur requete(*this, chemin);
    requete.valeur(common::lire(abonnementlogin));
    if (!id_colonie.empty()) requete.litteral("&id_colonie=").valeur(id_colonie);
    adresse_ = requete.adresse();
    liste(adresse_);
}

void TableView::liste(const std::string& address) {
    // The download goes out before the machinery is built.
    startRoutine(Listearmys(address));

    cellSizes.SetRowsCount(0);
    visibleCells.Range = Range{0, 0};
    engine::RectTransform* own = engine::rectOf(object());
    if (!own) own = &object().addComponent<engine::RectTransform>();
    reusableCells.AddToParentTransform(*own);

    tableViewContent.AddToParent(*own);
    tableViewContent.SetLayoutOrientation(layoutOrientation);
    engine::Object& content = tableViewContent.Container->object();

    tableViewScroll.AddToObject(object(), *tableViewContent.Container);
    tableViewScroll.SetLayoutOrientation(layoutOrientation);
    tableViewScroll.Elasticity(elasticity);
    tableViewScroll.MovementType(movementType);
    tableViewScroll.Inertia(inertia);
    tableViewScroll.DecelerationRate(decelerationRate);
    tableViewScroll.ScrollSensitivity(scrollSensitivity);

    tableViewPlaceHolders.AddToParent(content);
    tableViewPlaceHolders.SetLayoutOrientation(layoutOrientation);

    tableViewLayout = TableViewLayout(layoutOrientation);
    tableViewLayout.AddToParent(content);
    tableViewLayout.Spacing(interItemSpacing);
    tableViewLayout.Padding(padding);

    if (!object().getComponent<engine::Mask>()) object().addComponent<engine::Mask>();
    if (!object().getComponent<engine::CanvasRenderer>())
        object().addComponent<engine::CanvasRenderer>();
}

void TableView::onEnable() {
    if (auto* changed = tableViewScroll.OnValueChanged())
        scrollListener_ =
            changed->addListener([this](glm::vec2 value) { ScrollViewValueChanged(value); });
}

void TableView::onDisable() {
    if (auto* changed = tableViewScroll.OnValueChanged()) changed->removeListener(scrollListener_);
    scrollListener_ = 0;
}

void TableView::update() {
    if (requiresReload) ReloadData();
}

void TableView::lateUpdate() {
    if (requiresRefresh) RefreshVisibleCells();
}

// ---- the download ----

// One GET per list copy: a failure leaves the copy empty for its whole life,
// without a message; the screen's next copy downloads again.
engine::Routine TableView::Listearmys(std::string address) {
    log().debug(address);
    engine::HttpRequest requete = common::requeteGet(address);
    engine::HttpResult resultat = co_await engine::send(requete);
    if (common::echouerEnSilence(resultat)) co_return;
    log().debug(resultat.text);
    tableau = common::ReponseServeur(std::move(resultat.text));
}

// ---- reload ----

void TableView::DataSource(ITableViewDataSource* value) {
    dataSource = engine::Ref<ITableViewDataSource>(value);
    requiresReload = true;
}

// A reply without element (an empty array, a scalar, text that did not
// parse) keeps the reload pending: the same reply is looked at again next
// frame, and nothing is requested again.
void TableView::ReloadData() {
    if (!tableau) return;
    const long long count = tableau->taille();
    if (count < 1) return;
    ITableViewDataSource* source = DataSource();
    if (!source) return;
    const int n = static_cast<int>(std::min<long long>(count, std::numeric_limits<int>::max()));
    cellSizes.SetRowsCount(n);
    isEmpty = false;
    RemoveAllCells();
    const float sp = spacing();
    for (int row = 0; row < n; ++row)
        cellSizes.SetSizeForRow(source->SizeForRowInTableView(*this, row) + sp, row);
    tableViewScroll.SizeDelta(
        static_cast<float>(cellSizes.GetCumulativeRowSize(n - 1) + endPadding()));
    RemoveAllCells();
    SetInitialVisibleCells();
    requiresReload = false;
}

void TableView::RegisterTemplateForCellReuseIdentifier(const engine::Prefab& cellTemplate,
                                                       const std::string& reuseIdentifier) {
    templateCells.RegisterTemplateForCellReuseIdentifier(cellTemplate, reuseIdentifier);
}

// ---- the window and the spacers ----

float TableView::tableViewSize() const {
    engine::RectTransform* own = engine::rectOf(object());
    if (!own) return 0.0f;
    return own->rect().size()[isVertical() ? 1 : 0];
}

float TableView::ContentSize() const {
    return tableViewScroll.Size() - tableViewSize();
}

Range TableView::CurrentVisibleCellsRange() {
    const int n = cellSizes.RowsCount();
    if (n == 0) return Range{0, 0};
    const double size = tableViewSize();
    const double content = tableViewScroll.Size();
    const double a = std::max(static_cast<double>(position) - startPadding() - size, 0.0);
    const double b = std::min(static_cast<double>(position) + 2.0 * size, content);
    const int first = cellSizes.FindIndexOfRowAtPosition(a);
    const int end = cellSizes.FindIndexOfRowAtPosition(b);
    // The row found for b lies past the window, unless it is the final row.
    // When a and b fall in one slot that is not the final one, the window
    // holds no row: the spacers then cover the content and the next refresh
    // builds the window afresh.
    const int number = end == n - 1 ? n - first : end - first;
    return Range{first, std::max(number, 0)};
}

void TableView::SetInitialVisibleCells() {
    const Range window = CurrentVisibleCellsRange();
    for (int row = window.first; row < window.first + window.number; ++row) CreateCell(row, true);
    visibleCells.Range = window;
    UpdatePaddingElements();
}

void TableView::UpdatePaddingElements() {
    const Range r = visibleCells.Range;
    const double before = cellSizes.SumWithRange(0, r.first);
    const double shown = cellSizes.SumWithRange(r.first, r.first + r.number);
    const double endSize =
        tableViewScroll.Size() - (before + shown) - startPadding() - endPadding() - spacing();
    tableViewPlaceHolders.UpdatePlaceHoldersWithSize(static_cast<float>(before),
                                                     static_cast<float>(endSize));
}

// ---- creating, configuring and parking row objects ----

void TableView::CreateCell(int row, bool atEnd) {
    ITableViewDataSource* source = DataSource();
    if (!source) return;
    TableViewCell* cell = source->CellForRowInTableView(*this, row);
    if (!cell) return;
    ConfigureCellWithRowAtEnd(*cell, row, atEnd);
}

TableViewCell* TableView::ReusableCellForRow(const std::string& reuseIdentifier, int row) {
    if (TableViewCell* parked = reusableCells.GetReusableCell(reuseIdentifier)) return parked;
    return CreateCellFromTemplate(reuseIdentifier, row);
}

TableViewCell* TableView::CreateCellFromTemplate(const std::string& reuseIdentifier, int row) {
    const engine::Prefab* cellTemplate =
        templateCells.TemplateForCellReuseIdentifier(reuseIdentifier);
    if (!cellTemplate || !*cellTemplate) return nullptr;
    // Made in the content at once: ConfigureCellWithRowAtEnd then only
    // orders it, rather than move a whole row tree in from the scene's root.
    engine::Object* content =
        tableViewContent.Container ? &tableViewContent.Container->object() : nullptr;
    engine::Object* copy = scene().instantiate(*cellTemplate, content);
    if (!copy) return nullptr;
    TableViewCell* cell = copy->getComponent<TableViewCell>();
    if (!cell) {
        // A template without a row component gives no row.
        copy->setActive(false);
        scene().destroy(*copy);
        return nullptr;
    }
    cell->Tableau = tableau;
    cell->ProfilAttaquerParent = ProfilAttaquerParent;
    cell->ProfilEspionnerParent = ProfilEspionnerParent;
    cell->MessageSuccessText = MessageSuccessText;
    cell->zimor = zimor;
    cell->AttaquerBehaviours = AttaquerBehaviours;
    cell->Espionnages = Espionnages;
    cell->profil = profil;
    cell->AttaquerAlliance = AttaquerAlliance;
    cell->parents = parents;
    cell->convoiter = convoiter;
    cell->message = message;
    cell->DetailMembre = DetailMembre;
    cell->pacte = pacte;
    cell->rowNumber = row;
    cell->NouveauMessage = NouveauMessage;
    cell->Display();
    ConfigureCellWithRowAtEnd(*cell, row, true);
    return cell;
}

void TableView::ConfigureCellWithRowAtEnd(TableViewCell& cell, int row, bool atEnd) {
    cell.SetRowNumber(row);
    engine::Object* content =
        tableViewContent.Container ? &tableViewContent.Container->object() : nullptr;
    if (content) cell.object().setParent(content, false);
    // Row 0 fills its whole slot; every later row leaves the spacing before it.
    const float size = row > 0 ? cellSizes.SizeForRow(row) - spacing() : cellSizes.SizeForRow(0);
    CreateLayoutIfNeededForCellWithSize(cell, size);

    engine::Ref<TableView> self(this);
    cell.DidHighlightEvent.removeListener(cell.highlightListener_);
    cell.highlightListener_ = cell.DidHighlightEvent.addListener([self](int r) {
        if (TableView* list = self.get()) list->CellDidHighlight(r);
    });
    cell.DidSelectEvent.removeListener(cell.selectListener_);
    cell.selectListener_ = cell.DidSelectEvent.addListener([self](int r) {
        if (TableView* list = self.get()) list->CellDidSelect(r);
    });

    visibleCells.SetCellAtIndex(row, cell);
    if (content) {
        const int count = static_cast<int>(content->childCount());
        cell.object().setSiblingIndex(atEnd ? count - 2 : 1);
    }
}

void TableView::CreateLayoutIfNeededForCellWithSize(TableViewCell& cell, float size) {
    auto* element = cell.object().getComponent<engine::LayoutElement>();
    if (!element) element = &cell.object().addComponent<engine::LayoutElement>();
    element->setPreferredWidth(0.0f);
    element->setPreferredHeight(0.0f);
    if (isVertical())
        element->setPreferredHeight(size);
    else
        element->setPreferredWidth(size);
}

void TableView::RemoveCell(bool last) {
    Range& range = visibleCells.Range;
    if (range.number <= 0) return;
    const int row = last ? Last(range) : range.first;
    if (TableViewCell* cell = visibleCells.GetCellAtIndex(row)) {
        // The select listener stays until the object is configured again.
        cell->DidHighlightEvent.removeListener(cell->highlightListener_);
        cell->highlightListener_ = 0;
        // Without its container (someone destroyed it) a row object cannot be
        // parked; it goes rather than stay among the window's rows.
        if (!reusableCells.AddReusableCell(*cell, log()) && !reusableCells.IsValidContainer()) {
            cell->object().setActive(false);
            scene().destroy(cell->object());
        }
    }
    visibleCells.RemoveCellAtIndex(row);
    range.number -= 1;
    if (!last) range.first += 1;
}

void TableView::RemoveAllCells() {
    while (visibleCells.Count() > 0 && visibleCells.Range.number > 0) RemoveCell(false);
    // Row objects mapped outside the range (made by a caller of
    // ReusableCellForRow outside a reload or refresh) are parked as well.
    while (visibleCells.Count() > 0) {
        const int row = visibleCells.cells.begin()->first;
        visibleCells.Range = Range{row, 1};
        RemoveCell(false);
    }
    visibleCells.Range = Range{0, 0};
}

void TableView::CreateCells() {
    if (isEmpty) return;
    RemoveAllCells();
    SetInitialVisibleCells();
}

// ---- scrolling and positions ----

void TableView::ScrollViewValueChanged(glm::vec2 value) {
    position = ContentSize() * (isVertical() ? 1.0f - value.y : value.x);
    requiresRefresh = true;
}

void TableView::RefreshVisibleCells() {
    requiresRefresh = false;
    if (isEmpty) return;
    const Range previous = visibleCells.Range;
    const Range current = CurrentVisibleCellsRange();
    // An empty window overlaps nothing: it is built afresh, as are two
    // windows without a row in common.
    if (previous.number == 0 || current.number == 0 || Last(previous) < current.first ||
        Last(current) < previous.first) {
        RemoveAllCells();
        SetInitialVisibleCells();
        return;
    }
    RemoveCellsIfNeededWithRanges(previous, current);
    CreateCellsIfNeededWithRanges(previous, current);
    visibleCells.Range = current;
    UpdatePaddingElements();
}

void TableView::RemoveCellsIfNeededWithRanges(Range previous, Range current) {
    for (int i = previous.first; i < current.first; ++i) RemoveCell(false);
    for (int row = Last(current); row < Last(previous); ++row) RemoveCell(true);
}

void TableView::CreateCellsIfNeededWithRanges(Range previous, Range current) {
    for (int row = previous.first - 1; row >= current.first; --row) CreateCell(row, false);
    for (int row = Last(previous) + 1; row <= Last(current); ++row) CreateCell(row, true);
}

float TableView::PositionForRow(int row) {
    return static_cast<float>(cellSizes.GetCumulativeRowSize(row) - cellSizes.SizeForRow(row) +
                              startPadding());
}

void TableView::SetPosition(float newPosition) {
    if (isEmpty || std::isnan(newPosition)) return;
    const float highest = PositionForRow(cellSizes.RowsCount() - 1);
    float p = newPosition;
    if (p < 0.0f)
        p = 0.0f;
    else if (p > highest)
        p = highest;
    if (p == position) return;
    position = p;
    requiresRefresh = true;
    // A content no longer than the list cannot move; its scroll area is left
    // alone rather than handed a position divided by zero.
    const float scrollable = ContentSize();
    if (scrollable > 0.0f) {
        const float normalized = p / scrollable;
        tableViewScroll.SetNormalizedPosition(isVertical() ? 1.0f - normalized : normalized);
    }
}

void TableView::SetPosition(float newPosition, float time) {
    startRoutine(AnimateToPosition(newPosition, time));
}

// Nothing stops an animation still running when another starts.
engine::Routine TableView::AnimateToPosition(float target, float time) {
    const double t0 = clock().time();
    const float p0 = position;
    const double t1 = t0 + time;
    while (clock().time() < t1) {
        const double progress = (clock().time() - t0) / (t1 - t0);
        SetPosition(p0 + (target - p0) * static_cast<float>(progress));
        co_await engine::endOfFrame();
    }
    SetPosition(target);
}

void TableView::ScrollToStartIfNeededWithRow(int row) {
    float p = PositionForRow(row);
    if (row == 0) p -= static_cast<float>(startPadding());
    if (position > p) startRoutine(AnimateToPosition(p, scrollingSpeed));
}

void TableView::ScrollToEndIfNeededWithRow(int row) {
    float p = PositionForRow(row) + cellSizes.SizeForRow(row) + spacing();
    if (row == cellSizes.RowsCount() - 1) p += static_cast<float>(endPadding());
    const float content = tableViewScroll.Size();
    if (p > content) p = content;
    const float size = tableViewSize();
    if (p > position + size) startRoutine(AnimateToPosition(p - size, scrollingSpeed));
}

void TableView::MakeVisibleRowIfNeeded(int row) {
    if (isEmpty) return;
    ScrollToStartIfNeededWithRow(row);
    ScrollToEndIfNeededWithRow(row);
}

// ---- row events ----

void TableView::CellDidHighlight(int row) {
    if (ITableViewDelegate* listener = Delegate())
        listener->TableViewDidHighlightCellForRow(*this, row);
    if (scrollToHighlighted) {
        ScrollToStartIfNeededWithRow(row);
        ScrollToEndIfNeededWithRow(row);
    }
}

void TableView::CellDidSelect(int row) {
    if (ITableViewDelegate* listener = Delegate())
        listener->TableViewDidSelectCellForRow(*this, row);
}

}  // namespace shell
