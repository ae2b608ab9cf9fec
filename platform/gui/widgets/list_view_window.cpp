/*
 * Offers a Win32-style list view interface on top of Qt's item views. The rows and columns live in
 * Model, which outlasts the view when a style change swaps a list for a report, while selection
 * and focus live in the view's selection model. WriteItem and ReadItem translate between LVITEM
 * and both places. ListViewPainter draws the cells and lets the control take part through
 * CustomDraw. Style changes end in ApplyStyle, which carries the flags over to the view, and mouse
 * events end in NotifyClick, which reports them through ItemClick.
 */
#include "platform/gui/widgets/list_view_window.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QListView>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>
#include <numeric>

#include "platform/gui/internal/peer.h"
#include "platform/rtl/enum_array.h"

namespace qx {
namespace {

constexpr LongWord kUnticked = StateImageBits(1);
constexpr LongWord kTicked = StateImageBits(2);

// Relies on the control's widget being one of the item views made in CreateWidget.
QAbstractItemView& View(const TWinControl& control) { return WidgetOf<QAbstractItemView>(control); }

}  // namespace

// Holds the data that the views show. TListViewWindow changes rows and columns directly, so it
// must bracket the changes with the matching begin and end calls, which are made public here for
// that purpose. Each row keeps at least one text, because setData writes to texts[0].
class TListViewWindow::Model : public QAbstractTableModel {
public:
    struct Row {
        std::vector<std::string> texts;
        int image = -1;
        LongWord state_image = 0;
        std::intptr_t param = 0;
    };

    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    // At least one column is reported even when none has been inserted, since the items themselves
    // are shown in column 0. Code that indexes columns must therefore check its real size.
    int columnCount(const QModelIndex& = {}) const override { return std::max(static_cast<int>(columns.size()), 1); }
    bool Has(int row) const { return row >= 0 && row < rowCount(); }

    std::string Text(int row, int column) const {
        // A row stores texts just up to the highest subitem written; cells beyond that read as
        // empty.
        const auto& texts = rows[row].texts;
        return static_cast<std::size_t>(column) < texts.size() ? texts[column] : std::string();
    }

    QVariant data(const QModelIndex& cell, int role) const override {
        // Qt may still ask for data when the control has gone, and the methods used below
        // dereference it.
        if (!control) return {};
        const Row& row = rows[cell.row()];
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return ToQt(Text(cell.row(), cell.column())).replace('\r', "").replace('\n', ' ');
        if (role == Qt::TextAlignmentRole)
            return IsReport() ? headerData(cell.column(), Qt::Horizontal, role) : QVariant();
        // Check box and icon belong to the first column; the others show text alone.
        if (cell.column() > 0) return {};
        if (role == Qt::CheckStateRole && HasCheckBoxes())
            return row.state_image == kTicked ? Qt::Checked : Qt::Unchecked;
        return role == Qt::DecorationRole ? Decoration(row) : QVariant();
    }

    QVariant headerData(int section, Qt::Orientation, int role) const override {
        constexpr EnumArray<taCenter, int> kFlags{Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
        // The cast turns a negative section into a huge number, so one comparison covers both
        // ends. It also catches section 0 while there are no columns.
        if (static_cast<std::size_t>(section) >= columns.size()) return {};
        if (role == Qt::TextAlignmentRole) return kFlags[columns[section].fmt] | Qt::AlignVCenter;
        return role == Qt::DisplayRole ? ToQt(columns[section].pszText) : QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& cell) const override {
        Qt::ItemFlags result = QAbstractTableModel::flags(cell);
        if (!control || cell.column() != 0) return result;
        return result.setFlag(Qt::ItemIsEditable, control->style_ & LVS_EDITLABELS)
            .setFlag(Qt::ItemIsUserCheckable, HasCheckBoxes());
    }

    bool setData(const QModelIndex& cell, const QVariant& value, int role) override {
        if (role == Qt::CheckStateRole)
            rows[cell.row()].state_image = value.toInt() == Qt::Checked ? kTicked : kUnticked;
        if (role == Qt::EditRole) rows[cell.row()].texts[0] = FromQt(value.toString());
        RowChanged(cell.row());
        return true;
    }

    void RowChanged(int row) { Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1)); }

    /// Row i becomes the one that was at `order[i]`. The selection moves with the rows.
    void Reorder(const std::vector<int>& order) {
        // The first signal lets views and selection models register their persistent indexes, so
        // the list of these must be read after it and remapped before layoutChanged.
        Q_EMIT layoutAboutToBeChanged({}, VerticalSortHint);
        std::vector<Row> sorted;
        std::vector<int> places(order.size());
        // Rows are moved out, so order must name each row exactly once. With order {2, 0, 1}, old
        // row 2 becomes row 0 and places is {1, 2, 0}: an index that pointed at row 0 now points
        // at row 1.
        for (const int old : order) {
            places[old] = static_cast<int>(sorted.size());
            sorted.push_back(std::move(rows[old]));
        }
        rows = std::move(sorted);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        for (const QModelIndex& cell : before) after << index(places[cell.row()], cell.column());
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, VerticalSortHint);
    }

    bool IsReport() const { return (control->style_ & LVS_TYPEMASK) == LVS_REPORT; }
    bool HasCheckBoxes() const { return control->extended_style_ & LVS_EX_CHECKBOXES; }

    Weak<TListViewWindow> control;
    std::vector<LVCOLUMN> columns;
    std::vector<Row> rows;

private:
    /// The state image and the item's own, side by side.
    QVariant Decoration(const Row& row) const {
        // With check boxes on, the state image holds the tick, which Qt draws from CheckStateRole,
        // so the state list is left out.
        const TImageList* states = HasCheckBoxes() ? nullptr : control->images_[ilStateIcons].get();
        const TImageList* icons =
            control->images_[(control->style_ & LVS_TYPEMASK) == LVS_ICON ? ilLargeIcons : ilSmallIcons];
        if (!states && !icons) return {};
        const auto size = [](const TImageList* list) {
            return list ? QSize(list->GetWidth(), list->GetHeight()) : QSize(0, 0);
        };
        // A 16 by 16 state list beside 32 by 32 icons gives an image of 48 by 32. The space stays
        // reserved when a row has no valid image, which keeps the texts aligned.
        QImage image(size(states).width() + size(icons).width(), std::max(size(states).height(), size(icons).height()),
                     QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        const auto draw = [&image](const TImageList* list, int index, int x) {
            if (list && list->Contains(index)) QPainter(&image).drawImage(x, 0, list->GetImage(index)->Image());
        };
        // The state image is a one-based number that starts at bit 12: 0x2000 gives 2 - 1 = 1, the
        // second image. Zero gives -1, meaning no image.
        draw(states, static_cast<int>(row.state_image >> 12) - 1, 0);
        draw(icons, row.image, size(states).width());
        return image;
    }
};

/// Draws the cells, and takes the control through the stages of drawing.
class ListViewPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void BeginPaint(QWidget& viewport) {
        notifies_ = false;
        // The painter lives just inside this lambda, because Qt allows one active painter per
        // widget and the view's own paintEvent opens another afterwards.
        GuardPainting(viewport, [&] {
            QPainter painter(&viewport);
            NMLVCUSTOMDRAW draw{CDDS_PREPAINT, nullptr, FromQt(viewport.rect())};
            if (control) notifies_ = Notify(painter, draw) & CDRF_NOTIFYITEMDRAW;
        });
    }

    // Brackets the drawing of one item with the control's notifications. The answer to the first
    // decides whether drawCells runs and, by a separate bit, whether a second follows; an item
    // that skips the default drawing can still ask for the second.
    void DrawItem(QPainter& painter, const QRect& rect, int row, const std::function<void()>& drawCells) const {
        draw_ = {};
        if (!notifies_ || !control) return drawCells();
        // The full state mask makes ReadItem report selection, focus and state image together.
        LVITEM item{.mask = LVIF_STATE | LVIF_PARAM, .iItem = row, .stateMask = ~0U};
        control->ReadItem(item);
        draw_ = {CDDS_ITEMPREPAINT, nullptr, FromQt(rect), row, item.state, item.lParam, control->GetFont().GetColor()};
        int answer = CDRF_DODEFAULT;
        // The handler gets draw_ itself, so colours that it changes there reach initStyleOption
        // while drawCells runs. It may also destroy the control, which is why control is tested
        // again below.
        GuardPainting(control->GetWidget(), [&] { answer = Notify(painter, draw_); });
        if (!(answer & CDRF_SKIPDEFAULT)) drawCells();
        draw_.dwDrawStage = CDDS_ITEMPOSTPAINT;
        if (control && (answer & CDRF_NOTIFYPOSTPAINT))
            GuardPainting(control->GetWidget(), [&] { Notify(painter, draw_); });
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& cell) const override {
        const auto drawCell = [&] { QStyledItemDelegate::paint(painter, option, cell); };
        // In a report, ReportView::drawRow has already wrapped the whole row in DrawItem; doing it
        // here too would notify once for each cell.
        qobject_cast<const QTreeView*>(option.widget) ? drawCell()
                                                      : DrawItem(*painter, option.rect, cell.row(), drawCell);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& cell) const override {
        return QStyledItemDelegate::sizeHint(option, cell).expandedTo({0, option.fontMetrics.height() + 3});
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& cell) override {
        // A tip appears just for cut text, such as a cell that needs 200 pixels in a column of
        // 120.
        const bool cut = cell.isValid() && sizeHint(option, cell).width() > option.rect.width();
        if (!cut || !control || !(control->GetExtendedStyle() & LVS_EX_LABELTIP)) return false;
        // The paragraph tag makes Qt treat the tip as rich text, which wraps long lines; escaping
        // keeps characters such as < visible as typed.
        QToolTip::showText(event->globalPos(), "<p>" + cell.data().toString().toHtmlEscaped(), view->viewport(),
                           option.rect);
        return true;
    }

    Weak<TListViewWindow> control;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& cell) const override {
        QStyledItemDelegate::initStyleOption(option, cell);
        if (!control) return;
        if (draw_.dwDrawStage != 0) option->palette.setColor(QPalette::Text, ToQColor(draw_.clrText));
        if (draw_.clrTextBk != clNone) option->backgroundBrush = ToQColor(draw_.clrTextBk);
        // Without full row selection just the first column is highlighted, and without
        // LVS_SHOWSELALWAYS the highlight disappears while the control lacks focus. This changes
        // the drawing, not the selection.
        const bool marked = cell.column() == 0 || (control->GetExtendedStyle() & LVS_EX_FULLROWSELECT);
        const bool shown = control->Focused() || (control->GetWindowStyle() & LVS_SHOWSELALWAYS);
        if (!marked || !shown) option->state &= ~QStyle::State_Selected;
        option->showDecorationSelected = control->GetExtendedStyle() & LVS_EX_FULLROWSELECT;
    }

private:
    int Notify(QPainter& painter, NMLVCUSTOMDRAW& draw) const {
        const auto canvas = Painting::CanvasOn(painter, draw.rc);
        canvas->SetFont(control->GetFont());
        // The canvas ends with this call, so draw.hdc may point to it only that long.
        const ScopedValue dc(draw.hdc, canvas.get());
        return control->CustomDraw(draw);
    }

    // Carries the current item's colours from DrawItem to initStyleOption; mutable because Qt's
    // paint methods are const.
    mutable NMLVCUSTOMDRAW draw_;
    bool notifies_ = false;
};

namespace {

template <class Base>
class ItemView : public Base {
public:
    explicit ItemView(QWidget* parent) : Base(parent) { this->setItemDelegate(&painter); }

    ListViewPainter painter;

protected:
    void paintEvent(QPaintEvent* event) override {
        painter.BeginPaint(*this->viewport());
        Base::paintEvent(event);
    }
};

class ReportView : public ItemView<QTreeView> {
public:
    explicit ReportView(QWidget* parent) : ItemView(parent) {
        setRootIsDecorated(false);
        setUniformRowHeights(true);
        header()->setStretchLastSection(false);
        header()->setSectionsMovable(false);
        header()->setMinimumSectionSize(0);
    }

protected:
    void drawRow(QPainter* qtPainter, const QStyleOptionViewItem& option, const QModelIndex& cell) const override {
        // One rectangle as wide as the header, since the notification concerns the row and not a
        // single cell.
        const QRect row(0, option.rect.y(), header()->length(), option.rect.height());
        painter.DrawItem(*qtPainter, row, cell.row(), [&] { QTreeView::drawRow(qtPainter, option, cell); });
    }
};

}  // namespace

void TListViewWindow::Create(TComponent* owner) {
    inherited::Create(owner);
    ApplyStyle();
}

QWidget* TListViewWindow::CreateWidget(QWidget* parent) {
    // The model is a child of the parent and not of the view, so recreating the view keeps the
    // rows and columns.
    if (!model_) model_ = MakeChild<Model>(parent);
    model_->control = this;
    const auto prepare = [this](auto* view) {
        view->painter.control = this;
        view->setFrameShape(QFrame::NoFrame);
        view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
        view->setModel(model_);
        return view;
    };
    if (!model_->IsReport()) return prepare(MakeChild<ItemView<QListView>>(parent));
    QTreeView* report = prepare(MakeChild<ReportView>(parent));
    QObject::connect(report->header(), &QHeaderView::sectionClicked, [control = Weak(this)](int column) {
        Dispatch([&] {
            if (control) control->ColumnClick(column);
        });
    });
    // Stores each new width, so that ApplyStyle can restore it in a later view. The model serves
    // as context object, so the connection ends with it.
    QObject::connect(report->header(), &QHeaderView::sectionResized, model_,
                     [model = model_](int column, int, int width) {
                         if (static_cast<std::size_t>(column) < model->columns.size())
                             model->columns[column].cx = width;
                     });
    return report;
}

void TListViewWindow::ApplyStyle() {
    QAbstractItemView& view = View(*this);
    view.setSelectionMode(style_ & LVS_SINGLESEL ? QAbstractItemView::SingleSelection
                                                 : QAbstractItemView::ExtendedSelection);
    view.viewport()->setAutoFillBackground(!(extended_style_ & LVS_EX_TRANSPARENTBKGND));
    if (auto* report = qobject_cast<QTreeView*>(&view)) {
        report->setAllColumnsShowFocus(extended_style_ & LVS_EX_FULLROWSELECT);
        report->header()->setSectionsClickable(!(style_ & LVS_NOSORTHEADER));
        // Counts the real columns, because the model reports one even when there are none.
        for (int i = 0; i < GetColumnCount(); ++i) report->setColumnWidth(i, model_->columns[i].cx);
    } else if (auto* list = qobject_cast<QListView*>(&view)) {
        const LongWord type = style_ & LVS_TYPEMASK;
        list->setViewMode(type == LVS_ICON ? QListView::IconMode : QListView::ListMode);
        list->setMovement(QListView::Static);
        list->setFlow(type == LVS_LIST ? QListView::TopToBottom : QListView::LeftToRight);
        list->setWrapping(true);
        list->setSpacing(type == LVS_ICON ? 6 : 1);
        list->setResizeMode(style_ & LVS_AUTOARRANGE ? QListView::Adjust : QListView::Fixed);
    }
    view.doItemsLayout();
    Invalidate();
}

void TListViewWindow::SetWindowStyle(LongWord value) {
    // IsReport reads style_, so the old answer must be taken before the assignment.
    const bool wasReport = model_->IsReport();
    style_ = value;
    if (wasReport != model_->IsReport()) {
        // The new view comes with a selection model of its own. The saved selection still fits
        // because the model is the same.
        const QItemSelection selection = View(*this).selectionModel()->selection();
        RecreateWidget();
        View(*this).selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    ApplyStyle();
}

void TListViewWindow::SetExtendedStyle(LongWord value) {
    const bool hadBoxes = model_->HasCheckBoxes();
    extended_style_ = value;
    if (hadBoxes != model_->HasCheckBoxes()) {
        // The state image changes its meaning with this flag, so old values are discarded:
        // switching boxes on unticks each row, switching them off leaves no state image.
        for (Model::Row& row : model_->rows) row.state_image = hadBoxes ? 0 : kUnticked;
    }
    ApplyStyle();
}

TColor TListViewWindow::GetBackColor() const {
    return (extended_style_ & LVS_EX_TRANSPARENTBKGND) && GetParent() ? GetParent()->GetColor() : GetColor();
}

void TListViewWindow::SetImageList(TListViewImgLists which, TImageList* images) {
    images_[which] = images;
    ApplyStyle();
}

int TListViewWindow::GetColumnCount() const { return static_cast<int>(model_->columns.size()); }

void TListViewWindow::InsertColumn(int index, const LVCOLUMN& column) {
    if (index < 0) return;
    std::vector<LVCOLUMN> columns = model_->columns;
    // An index past the end appends: with two columns, index 9 inserts at 2.
    columns.insert(columns.begin() + std::min(index, GetColumnCount()), column);
    model_->beginResetModel();
    model_->columns = columns;
    model_->endResetModel();
    model_->columns = columns;  // The header has reported its default widths meanwhile.
    ApplyStyle();
}

int TListViewWindow::GetRowCount() const { return model_->rowCount(); }

int TListViewWindow::InsertItem(const LVITEM& item) {
    if (item.iItem < 0 || item.iSubItem != 0) return -1;
    LVITEM placed = item;
    // An index past the end appends: with three rows, index 10 becomes 3, which is also the value
    // returned.
    placed.iItem = std::min(item.iItem, GetRowCount());
    model_->beginInsertRows({}, placed.iItem, placed.iItem);
    model_->rows.insert(model_->rows.begin() + placed.iItem,
                        {.texts = {""}, .state_image = model_->HasCheckBoxes() ? kUnticked : 0});
    model_->endInsertRows();
    // Must follow endInsertRows, because WriteItem selects through an index of the new row, which
    // the views must know by then.
    WriteItem(placed);
    return placed.iItem;
}

bool TListViewWindow::WriteItem(const LVITEM& item) {
    if (!model_->Has(item.iItem) || item.iSubItem < 0 || item.iSubItem >= model_->columnCount()) return false;
    Model::Row& row = model_->rows[item.iItem];
    // Subitems own nothing but a text; image, param and state belong to the whole row.
    const LongWord mask = item.iSubItem == 0 ? item.mask : item.mask & LVIF_TEXT;
    // Just the bits in stateMask change. LVIS_SELECTED in the mask with a state of 0 deselects;
    // set in the state but not in the mask, it has no effect.
    const LongWord states = mask & LVIF_STATE ? item.stateMask : 0;
    if (mask & LVIF_TEXT) {
        row.texts.resize(std::max<std::size_t>(row.texts.size(), item.iSubItem + 1));
        row.texts[item.iSubItem] = item.pszText;
    }
    if (mask & LVIF_IMAGE) row.image = item.iImage;
    if (mask & LVIF_PARAM) row.param = item.lParam;
    if (states & LVIS_STATEIMAGEMASK) row.state_image = item.state & LVIS_STATEIMAGEMASK;
    QItemSelectionModel& selection = *View(*this).selectionModel();
    const QModelIndex cell = model_->index(item.iItem, 0);
    if (states & item.state & LVIS_FOCUSED) selection.setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    // Selecting through the selection model bypasses the view's selection mode, so the single
    // selection is enforced by hand.
    if (states & item.state & LVIS_SELECTED && style_ & LVS_SINGLESEL) selection.clearSelection();
    if (states & LVIS_SELECTED) {
        selection.select(
            cell, QItemSelectionModel::Rows |
                      (item.state & LVIS_SELECTED ? QItemSelectionModel::Select : QItemSelectionModel::Deselect));
    }
    model_->RowChanged(item.iItem);
    return true;
}

bool TListViewWindow::ReadItem(LVITEM& item) const {
    if (!model_->Has(item.iItem) || item.iSubItem < 0) return false;
    const Model::Row& row = model_->rows[item.iItem];
    if (item.mask & LVIF_TEXT) item.pszText = model_->Text(item.iItem, item.iSubItem);
    if (item.mask & LVIF_IMAGE) item.iImage = row.image;
    if (item.mask & LVIF_PARAM) item.lParam = row.param;
    if (item.mask & LVIF_STATE) {
        const QItemSelectionModel& selection = *View(*this).selectionModel();
        item.state = row.state_image;
        if (selection.isSelected(model_->index(item.iItem, 0))) item.state |= LVIS_SELECTED;
        if (selection.currentIndex().row() == item.iItem) item.state |= LVIS_FOCUSED;
        // A zero mask means the full state here, whereas in WriteItem it changes nothing.
        if (item.stateMask != 0) item.state &= item.stateMask;
    }
    return true;
}

void TListViewWindow::SortItems(const std::function<bool(int, int)>& less) {
    std::vector<int> order(GetRowCount());
    std::iota(order.begin(), order.end(), 0);
    // The comparison receives current row numbers, and the rows stay in place until Reorder, so it
    // can look items up meanwhile. For texts b, a, c the order is {1, 0, 2}; equal rows keep their
    // sequence.
    std::ranges::stable_sort(order, less);
    model_->Reorder(order);
}

// The client area begins below the header, so that it agrees with the positions of the mouse.
TPoint TListViewWindow::GetClientOrigin() const {
    return inherited::GetClientOrigin() + FromQt(View(*this).viewport()->pos());
}

void TListViewWindow::HitTest(LVHITTESTINFO& info) const {
    const QModelIndex cell = View(*this).indexAt(ToQt(info.pt));
    // A point on a later column counts as a miss unless the full row is selectable.
    const bool hit = cell.isValid() && (cell.column() == 0 || (extended_style_ & LVS_EX_FULLROWSELECT));
    info.iItem = hit ? cell.row() : -1;
    info.flags = hit ? LVHT_ONITEM : LVHT_NOWHERE;
}

TRect TListViewWindow::ItemRect(int index) const { return FromQt(View(*this).visualRect(model_->index(index, 0))); }

void TListViewWindow::EnsureVisible(int index, bool partialOk) {
    QAbstractItemView& view = View(*this);
    const QModelIndex cell = model_->index(index, 0);
    // An index out of range gives an invalid cell and is ignored. With partialOk, one visible
    // strip of the item is enough to prevent scrolling.
    if (cell.isValid() && !(partialOk && view.visualRect(cell).intersects(view.viewport()->rect())))
        view.scrollTo(cell);
}

// The four arrow keys have consecutive codes: left, up, right, down.
bool TListViewWindow::WantsKey(Word key, TShiftState) const { return key >= VK_LEFT && key <= VK_DOWN; }

int TListViewWindow::NotifyClick(TListViewClick kind, TShiftState shift, TPoint point) {
    LVHITTESTINFO hit{point};
    HitTest(hit);
    // The column is looked up apart from the hit, so a click on column 2 without full row
    // selection reports item -1 and column 2. Outside the cells it is 0.
    NMITEMACTIVATE click{hit.iItem, std::max(View(*this).indexAt(ToQt(point)).column(), 0), point, shift};
    return ItemClick(kind, click);
}

// A click is told once Qt has moved the selection: a left one at the release, a right one with the request for a menu.
void TListViewWindow::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Remembered until the next press, so that the release ending a double click sends no further
    // click: a left double click reports NM_CLICK and then NM_DBLCLK.
    double_click_ = shift.Contains(ssDouble);
    right_click_ = button == mbRight ? std::optional(shift) : std::nullopt;
    const Weak<TListViewWindow> alive(this);
    inherited::MouseDown(button, shift, x, y);
    // The inherited handler may have destroyed the control, so alive is tested before the members
    // are read.
    if (alive && double_click_ && button != mbMiddle)
        NotifyClick(button == mbLeft ? NM_DBLCLK : NM_RDBLCLK, shift, {x, y});
}

void TListViewWindow::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const Weak<TListViewWindow> alive(this);
    if (button == mbLeft && !double_click_) NotifyClick(NM_CLICK, shift, {x, y});
    if (alive) inherited::MouseUp(button, shift, x, y);
}

bool TListViewWindow::DoContextPopup(TPoint position) {
    const Weak<TListViewWindow> alive(this);
    // Taking the value out makes each right press count once; a menu requested without one, such
    // as from the keyboard, reports no click.
    const auto shift = std::exchange(right_click_, std::nullopt);
    // A nonzero answer marks the request as handled and suppresses the inherited menu.
    if (shift && !double_click_ && NotifyClick(NM_RCLICK, *shift, position) != 0) return true;
    // If the click handler destroyed the control, the request also counts as handled, since
    // nothing is left to show a menu for.
    return !alive || inherited::DoContextPopup(position);
}

}  // namespace qx
