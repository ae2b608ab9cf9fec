/*
 * Shows the records in a data link's buffer as rows and lets the user move, select, edit, insert
 * and delete. Dataset events reach the grid through TGridDataLink and lead to new columns, scroll
 * bars, editor position and a repaint; keys and the mouse go the other way and move the dataset
 * itself. One editor serves the whole grid: it sits over the active record and selected column,
 * and editor_modified_ says that it holds text not yet written to the field. That text has to be
 * written or dropped before the selected column or the record changes. Grid coordinates count the
 * title row and the indicator and start at left_col_, while data columns and data rows count from
 * 0 without them.
 */
#include "platform/data/controls/db_grid.h"

#include <algorithm>

#include "platform/gui/desktop/message_box.h"
#include "platform/gui/graphics/drawing.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr char kDeleteRecordQuestion[] = "Delete record?";
constexpr char kConfirmCaption[] = "Confirm";
/// How near a column's edge the mouse must be to resize it.
constexpr int kSizingMargin = 3;
// Applies to dragging with the mouse only; TColumn::SetWidth accepts anything down to 0.
constexpr int kMinColumnWidth = 8;
constexpr int kCellMargin = 2;

/// Positions of the vertical scroll bar for a data set that cannot count its records.
constexpr int kUncountedTop = 0;
// Stands for every place that is neither the first nor the last record, so the thumb can be
// dragged both ways from it.
constexpr int kUncountedMiddle = 2;
constexpr int kUncountedBottom = 4;

}  // namespace

// Columns.

TCustomDBGrid* TColumn::GetGrid() const {
    // Null for a column outside a grid's collection, and the other methods of TColumn allow for
    // that.
    auto* columns = dynamic_cast<TDBGridColumns*>(GetCollection());
    return columns ? &columns->GetGrid() : nullptr;
}

void TColumn::SetFieldName(const std::string& value) {
    field_name_ = value;
    Changed(false);
}

TField* TColumn::GetField() const {
    const TCustomDBGrid* grid = GetGrid();
    const TDataSet* dataset = grid ? grid->GetDataLink().GetDataSet() : nullptr;
    // The field is looked up by name at each call and not kept, so no pointer outlives a closed or
    // exchanged dataset.
    if (!dataset || !grid->GetDataLink().GetActive() || field_name_.empty()) return nullptr;
    return dataset->FindField(field_name_);
}

int TColumn::GetWidth() const {
    // A negative width_ means that none has been set, and the width is then worked out from the
    // field and the title.
    if (width_ >= 0) return width_;
    const TCustomDBGrid* grid = GetGrid();
    if (!grid) return 64;
    const TField* field = GetField();
    // The limits keep a long field from filling the grid. With a display width of 100, a "0" of 7
    // pixels and a shorter title, the result is 40 * 7 + 2 * 2 + 2 = 286.
    const int characters = field ? std::clamp(field->GetDisplayWidth(), 1, 40) : 10;
    const int text = grid->GetCanvas().TextWidth("0") * characters;
    const int title = grid->GetCanvas().TextWidth(GetTitleCaption());
    return std::max(text, title) + 2 * kCellMargin + 2;
}

void TColumn::SetWidth(int value) {
    // Negative values become 0, because a negative width_ would mean "not set" to GetWidth.
    width_ = std::max(value, 0);
    Changed(false);
}

TAlignment TColumn::GetAlignment() const {
    // An alignment that has been set wins over the field's, even when it is the same one.
    if (alignment_) return *alignment_;
    const TField* field = GetField();
    return field ? field->GetAlignment() : taLeftJustify;
}

void TColumn::SetAlignment(TAlignment value) {
    alignment_ = value;
    Changed(false);
}

std::string TColumn::GetTitleCaption() const {
    // The column's own caption comes first, then the field's display name, and the bare field name
    // while there is no field to ask.
    if (!title_caption_.empty()) return title_caption_;
    const TField* field = GetField();
    return field ? field->GetDisplayName() : field_name_;
}

void TColumn::SetTitleCaption(const std::string& value) {
    title_caption_ = value;
    Changed(false);
}

void TColumn::SetTitleAlignment(TAlignment value) {
    title_alignment_ = value;
    Changed(false);
}

void TColumn::Publish(Publisher<TColumn> published) {
    using Self = TColumn;
    published.Property("FieldName", &Self::GetFieldName, &Self::SetFieldName);
    published.Property("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).Default(false);
}

void TDBGridColumns::Create(TCustomDBGrid& grid) { TCollection::Create(&grid, Class<TColumn>()); }

// The cast holds because Create passes the grid as the owner.
TCustomDBGrid& TDBGridColumns::GetGrid() const { return static_cast<TCustomDBGrid&>(*GetOwner()); }

void TDBGridColumns::RebuildColumns() {
    // While this is set, Update leaves default_ alone. It has to last beyond EndUpdate, or filling
    // the list here would count as a change made by the user.
    const ScopedValue rebuilding(rebuilding_, true);
    BeginUpdate();
    Clear();
    // Without an active dataset the list stays empty but still counts as default, so that
    // LinkActive fills it later.
    if (const TDataSet* dataset = GetGrid().GetDataLink().GetDataSet();
        dataset && GetGrid().GetDataLink().GetActive()) {
        for (const TField* field : dataset->GetFields()) {
            if (field->GetVisible()) Add().SetFieldName(field->GetFieldName());
        }
    }
    default_ = true;
    EndUpdate();
}

void TDBGridColumns::Update(TCollectionItem*) {
    // A change from outside RebuildColumns makes the columns custom, and they are no longer
    // rebuilt from the fields. Removing the last of them makes the list default again.
    if (!rebuilding_ && GetCount() > 0) default_ = false;
    if (!rebuilding_ && GetCount() == 0) default_ = true;
    GetGrid().LayoutChanged();
}

// Selected rows.

bool TBookmarkList::Contains(const TBookmark& bookmark) const {
    // An empty bookmark names no record, so it is not looked for.
    return !bookmark.empty() && std::ranges::find(items_, bookmark) != items_.end();
}

bool TBookmarkList::GetCurrentRowSelected() const {
    TDataSet* dataset = grid_->GetDataLink().GetDataSet();
    return dataset && grid_->GetDataLink().GetActive() && Contains(dataset->GetBookmark());
}

void TBookmarkList::SetCurrentRowSelected(bool value) {
    TDataSet* dataset = grid_->GetDataLink().GetDataSet();
    if (!dataset || !grid_->GetDataLink().GetActive()) return;
    const TBookmark bookmark = dataset->GetBookmark();
    // Leaving when the state is already right keeps each bookmark in the list once. Empty
    // bookmarks are not stored.
    if (bookmark.empty() || Contains(bookmark) == value) return;
    if (value) {
        items_.push_back(bookmark);
    } else {
        std::erase(items_, bookmark);
    }
    grid_->Invalidate();
}

void TBookmarkList::Clear() {
    if (items_.empty()) return;
    items_.clear();
    grid_->Invalidate();
}

void TBookmarkList::Delete() {
    TDataSet* dataset = grid_->GetDataLink().GetDataSet();
    if (!dataset) return;
    dataset->WithControlsDisabled([&] {
        while (!items_.empty()) {
            // A bookmark whose record has gone in the meantime is dropped without deleting
            // anything.
            if (dataset->BookmarkValid(items_.back())) {
                dataset->GotoBookmark(items_.back());
                dataset->Delete();
            }
            // Taken off after the deletion, so that when Delete throws, this record and those
            // still to do remain selected. It is also done for invalid bookmarks, which lets the
            // loop end.
            items_.pop_back();
        }
    });
}

// The link.

void TGridDataLink::ActiveChanged() {
    // The grid clears grid_ in its Destroy before it lets go of the link, so an event arriving
    // after that goes nowhere. The same test stands in the other handlers.
    if (grid_) grid_->LinkActive(GetActive());
}
void TGridDataLink::EditingChanged() {
    if (grid_) grid_->EditingChanged();
}
void TGridDataLink::RecordChanged(TField* field) {
    if (grid_) grid_->RecordChanged(field);
}
void TGridDataLink::DataSetChanged() {
    if (grid_) grid_->DataChanged();
}
// The distance is ignored: the whole view is refreshed, whether the rows moved or only the active
// one changed.
void TGridDataLink::DataSetScrolled(int) {
    if (grid_) grid_->DataChanged();
}
void TGridDataLink::LayoutChanged() {
    if (grid_) grid_->LayoutChanged();
}
void TGridDataLink::UpdateData() {
    if (grid_) grid_->UpdateData();
}

// The editor.

bool TInplaceEdit::WantsKey(Word key, TShiftState shift) const {
    // The editor asks for these keys so that they arrive at its KeyDown, which passes them to the
    // grid.
    return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || inherited::WantsKey(key, shift);
}

void TInplaceEdit::KeyDown(Word& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    const bool home = (key == VK_HOME || key == VK_END) && shift.Contains(ssCtrl);
    // These keys move between cells or records, or end editing. Left, Right, Home and End without
    // Ctrl, and plain Delete stay with the text being edited.
    const bool leaves = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_TAB ||
                        key == VK_RETURN || key == VK_ESCAPE || home || key == VK_INSERT ||
                        (key == VK_DELETE && shift.Contains(ssCtrl));
    if (!grid_ || !leaves) return;
    grid_->KeyDown(key, shift);
    // Cleared even if the grid did not use the key, so that the editor does not act on it as well.
    key = 0;
}

void TInplaceEdit::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    const bool changes = key >= 32 || key == VK_BACK || key == 22 || key == 24;
    // CanEditModify also puts the dataset into edit mode. When that is refused the key is
    // swallowed, so the editor does not show a change that the field cannot take.
    if (grid_ && changes && !grid_->CanEditModify()) key = 0;
}

void TInplaceEdit::Change() {
    // Text that UpdateEditor loads also arrives here; loading_editor_ keeps it from being taken
    // for typing.
    if (grid_ && !grid_->loading_editor_) grid_->editor_modified_ = true;
    inherited::Change();
}

// The grid.

void TCustomDBGrid::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Include(csOpaque);
    SetTabStop(true);
    SetColor(clWindow);
    SetParentColor(false);
    // The link and the editor do not exist yet at this point, which is why UpdateRowCount and
    // GetEditorMode test for null.
    SetBounds(GetLeft(), GetTop(), 320, 120);
    title_font_ = New<TFont>();
    title_font_->Assign(&GetFont());
    columns_ = New<TDBGridColumns>(*this);
    data_link_ = New<TGridDataLink>();
    data_link_->SetGrid(this);
    // The editor has no owning component. The grid keeps it in editor_ and lets go of it in
    // Destroy.
    editor_ = New<TInplaceEdit>(nullptr);
    editor_->SetGrid(this);
    editor_->SetBorderStyle(bsNone);
    // Hidden before it gets its parent. Being visible is what GetEditorMode takes for editing, so
    // the grid starts outside editor mode.
    editor_->SetVisible(false);
    editor_->SetParent(this);
}

void TCustomDBGrid::Destroy() {
    // The link is cut off first, so that no dataset event reaches a grid whose columns and editor
    // are already gone.
    if (data_link_) data_link_->SetGrid(nullptr);
    data_link_ = nullptr;
    editor_ = nullptr;
    columns_ = nullptr;
    title_font_ = nullptr;
    inherited::Destroy();
}

void TCustomDBGrid::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // data_link_ is tested because notices may also come while the grid is being built or
    // destroyed.
    if (operation == opRemove && data_link_ && component == GetDataSource()) SetDataSource(nullptr);
}

void TCustomDBGrid::SetDataSource(TDataSource* value) {
    data_link_->SetDataSource(value);
    // Asks the source to report its own destruction, which Notification answers by setting the
    // data source to null.
    if (value) value->FreeNotification(this);
    // Called here directly, so that the selection and the default columns are renewed even when
    // one active source replaces another.
    LinkActive(data_link_->GetActive());
}

void TCustomDBGrid::SetOptions(TDBGridOptions value) {
    // Selecting whole rows excludes editing, so the stored options do not hold dgRowSelect
    // together with either editing option.
    if (value.Contains(dgRowSelect)) {
        value.Exclude(dgEditing);
        value.Exclude(dgAlwaysShowEditor);
    }
    if (std::exchange(options_, value) == value) return;
    LayoutChanged();
}

void TCustomDBGrid::SetFixedColor(TColor value) {
    fixed_color_ = value;
    Invalidate();
}

TColumn* TCustomDBGrid::GetSelectedColumn() const {
    const int index = GetSelectedIndex();
    // With no columns selected_index_ is 0 and still out of range, hence the test and the null
    // result.
    return index >= 0 && index < columns_->GetCount() ? &columns_->GetItem(index) : nullptr;
}

TField* TCustomDBGrid::GetSelectedField() const {
    const TColumn* column = GetSelectedColumn();
    return column ? column->GetField() : nullptr;
}

void TCustomDBGrid::SetSelectedIndex(int value) { MoveCol(value); }

// Includes the pixel of the line below the row: a text height of 16 gives rows of 20, of which
// CellRect leaves 19 to the cell.
int TCustomDBGrid::GetDefaultRowHeight() const { return std::max(GetCanvas().TextHeight("Wg") + 4, 14); }

int TCustomDBGrid::GetVisibleRowCount() const {
    // A row that fits only in part is not counted. With a height of 120, a title of 20 and rows of
    // 20 the result is 5. The minimum of 1 keeps room for one record in the link's buffer.
    return std::max((GetClientHeight() - TitleHeight()) / GetDefaultRowHeight(), 1);
}

/// The left edge of a column, before the horizontal scroll is taken into account.
int TCustomDBGrid::ColumnX(int column) const {
    int x = FixedCols() ? kIndicatorWidth + 1 : 0;
    // Adds up from left_col_, with one pixel for the line after each column, so the first column
    // shown starts directly behind the indicator. Columns further left have no place of their own,
    // and CellRect turns them away.
    for (int i = left_col_; i < column && i < columns_->GetCount(); ++i) x += columns_->GetItem(i).GetWidth() + 1;
    return x;
}

TRect TCustomDBGrid::CellRect(int col, int row) const {
    if (col < 0 || row < 0) return {};
    const int rowHeight = GetDefaultRowHeight();
    // With a title and rows 20 pixels high, grid row 3 is data row 2 and starts at 20 + 2 * 20 =
    // 60.
    const int top = row < FixedRows() ? 0 : TitleHeight() + (row - FixedRows()) * rowHeight;
    const int height = rowHeight - 1;
    if (col < FixedCols()) return {0, top, kIndicatorWidth, top + height};
    const int column = DataColumnOf(col);
    // Columns scrolled off to the left and those past the last one get an empty rectangle. A
    // column beyond the right edge still gets a real one, and Paint stops there.
    if (column < left_col_ || column >= columns_->GetCount()) return {};
    const int left = ColumnX(column);
    return {left, top, left + columns_->GetItem(column).GetWidth(), top + height};
}

TGridCoord TCustomDBGrid::MouseCoord(int x, int y) const {
    TGridCoord coord;
    if (x < 0 || y < 0 || x >= GetClientWidth() || y >= GetClientHeight()) return coord;
    const int titleHeight = TitleHeight();
    // The row is not checked against the number of records, which MoveToRow does. With a title and
    // rows of 20, y = 65 gives 1 + 45 / 20 = 3.
    coord.Y = y < titleHeight ? 0 : FixedRows() + (y - titleHeight) / GetDefaultRowHeight();
    if (FixedCols() && x <= kIndicatorWidth) {
        coord.X = 0;
        return coord;
    }
    for (int column = left_col_; column < columns_->GetCount(); ++column) {
        // The line to the right of a column belongs to that column.
        if (x <= ColumnX(column) + columns_->GetItem(column).GetWidth()) {
            coord.X = column - left_col_ + FixedCols();
            return coord;
        }
    }
    // To the right of the last column the row is still filled in, so callers have to test X.
    coord.X = -1;
    return coord;
}

int TCustomDBGrid::SizingColumnAt(int x, int y) const {
    if (!options_.Contains(dgColumnResize) || !FixedRows() || y >= TitleHeight()) return -1;
    for (int column = left_col_; column < columns_->GetCount(); ++column) {
        const int edge = ColumnX(column) + columns_->GetItem(column).GetWidth();
        // Counts on both sides of the edge. When two edges are within reach, the column further
        // left is taken.
        if (std::abs(x - edge) <= kSizingMargin) return column;
    }
    return -1;
}

// Painting.

void TCustomDBGrid::Paint() {
    TCanvas& canvas = GetCanvas();
    const TRect client = GetClientRect();
    canvas.FillRect(client, GetColor());
    // An inactive link has no records, and only the title row is drawn.
    const int rows = FixedRows() + (data_link_->GetActive() ? data_link_->GetRecordCount() : 0);
    const int visibleRows = FixedRows() + GetVisibleRowCount();
    const int cols = FixedCols() + columns_->GetCount() - left_col_;
    const int activeRow = data_link_->GetActive() ? data_link_->GetActiveRecord() : -1;
    // While a cell is being edited the editor has the focus, and the grid must still look focused.
    const bool focused = Focused() || editor_->Focused();
    // One row more than fits, for the one that is cut off at the bottom.
    for (int row = 0; row < std::min(rows, visibleRows + 1); ++row) {
        for (int col = 0; col < cols; ++col) {
            const TRect rect = CellRect(col, row);
            if (rect.IsEmpty() || rect.Left >= client.Right) break;
            TGridDrawState state;
            if (col < FixedCols() || row < FixedRows()) state.Include(gdFixed);
            const int dataRow = row - FixedRows();
            // The test for gdFixed is needed because the title row has dataRow -1, which is also
            // activeRow when the link is inactive.
            const bool current = dataRow == activeRow && !state.Contains(gdFixed);
            // With dgRowSelect every data cell of the active row is marked, otherwise only the one
            // in the selected column.
            if (current && (options_.Contains(dgRowSelect) || DataColumnOf(col) == selected_index_)) {
                if (focused || options_.Contains(dgAlwaysShowSelection)) state.Include(gdSelected);
                if (focused) state.Include(gdFocused);
            }
            // The lines first: a fixed cell may paint over those at its sides.
            if (options_.Contains(dgColLines))
                canvas.FillRect({rect.Right, rect.Top, rect.Right + 1, rect.Bottom + 1}, clGray);
            if (options_.Contains(dgRowLines))
                canvas.FillRect({rect.Left, rect.Bottom, rect.Right + 1, rect.Bottom + 1}, clGray);
            DrawCell(col, row, rect, state);
        }
    }
}

void TCustomDBGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    const int dataRow = row - FixedRows();
    // The indicator comes before the title test, so the top left corner is drawn as an indicator
    // with a negative data row.
    if (col < FixedCols()) return DrawIndicator(rect, dataRow);
    TColumn& column = columns_->GetItem(DataColumnOf(col));
    if (row < FixedRows()) return DrawTitle(rect, column);
    // The fields show another row until the guard goes; nothing in between paints or moves the data set.
    const auto shown = data_link_->ShowRecord(dataRow);
    // The bookmark is read while the guard shows this row, so it is the bookmark of the row being
    // drawn and not of the active one.
    const bool multiSelected =
        options_.Contains(dgMultiSelect) && selected_rows_.Contains(data_link_->GetDataSet()->GetBookmark());
    if (multiSelected) state.Include(gdSelected);
    DrawColumnCell(rect, DataColumnOf(col), column, state);
}

void TCustomDBGrid::DrawColumnCell(const TRect& rect, int dataCol, TColumn& column, TGridDrawState state) {
    // A handler replaces the default drawing entirely. It can call DefaultDrawColumnCell to have
    // it back.
    if (OnDrawColumnCell) return OnDrawColumnCell(*this, rect, dataCol, column, state);
    DefaultDrawColumnCell(rect, column, state);
}

void TCustomDBGrid::DefaultDrawColumnCell(const TRect& rect, TColumn& column, TGridDrawState state) {
    TCanvas& canvas = GetCanvas();
    const bool highlight = state.Contains(gdSelected);
    canvas.SetFont(GetFont());
    canvas.GetFont().SetColor(highlight ? clHighlightText : GetFont().GetColor());
    canvas.Brush.Color = highlight ? clHighlight : GetColor();
    // A column whose field is not found is drawn as an empty cell.
    TField* field = column.GetField();
    const std::string text = field ? field->GetDisplayText() : std::string();
    const int width = canvas.TextWidth(text);
    const TAlignment alignment = column.GetAlignment();
    // For a cell from 100 to 200 and a text 30 wide, x is 168 at the right, 135 in the centre and
    // 102 at the left.
    const int x = alignment == taRightJustify ? rect.Right - width - kCellMargin
                  : alignment == taCenter     ? (rect.Left + rect.Right - width) / 2
                                              : rect.Left + kCellMargin;
    canvas.TextRect(rect, x, rect.Top + (rect.Height() - canvas.TextHeight(text)) / 2, text);
    // With dgRowSelect all cells of the row carry gdFocused, and a frame around each would not
    // show the row as one.
    if (state.Contains(gdFocused) && !options_.Contains(dgRowSelect)) canvas.DrawFocusRect(rect);
}

void TCustomDBGrid::DrawTitle(const TRect& rect, TColumn& column) {
    TCanvas& canvas = GetCanvas();
    canvas.Brush.Color = fixed_color_;
    canvas.FillRect(rect);
    DrawEdge(canvas, rect, BDR_RAISEDINNER, BF_RECT);
    canvas.SetFont(*title_font_);
    TRect text = rect.Inflated(-kCellMargin, 0);
    // DT_NOPREFIX shows an ampersand in a caption as it is, and DT_END_ELLIPSIS marks a caption
    // too long for the column.
    DrawText(canvas, column.GetTitleCaption(), text,
             AlignmentFlag(column.GetTitleAlignment()) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The indicator marks the current row: a triangle while browsing, a pencil-like bar while editing, a star on a new
// record.
void TCustomDBGrid::DrawIndicator(const TRect& rect, int dataRow) {
    TCanvas& canvas = GetCanvas();
    canvas.Brush.Color = fixed_color_;
    canvas.FillRect(rect);
    DrawEdge(canvas, rect, BDR_RAISEDINNER, BF_RECT);
    // Tested after the background is drawn, because rows without a mark need that too.
    if (dataRow < 0 || !data_link_->GetActive() || dataRow != data_link_->GetActiveRecord()) return;
    const TPoint centre{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    canvas.Brush.Color = clBlack;
    canvas.Pen.Color = clBlack;
    switch (data_link_->GetDataSet()->GetState()) {
        case dsEdit: canvas.FillRect({centre.X - 1, centre.Y - 4, centre.X + 2, centre.Y + 5}); break;
        case dsInsert:
            canvas.FillRect({centre.X - 3, centre.Y, centre.X + 4, centre.Y + 1});
            canvas.FillRect({centre.X, centre.Y - 3, centre.X + 1, centre.Y + 4});
            canvas.FillRect({centre.X - 2, centre.Y - 2, centre.X + 3, centre.Y + 3});
            break;
        default:
            canvas.Polygon({{centre.X - 2, centre.Y - 4}, {centre.X + 2, centre.Y}, {centre.X - 2, centre.Y + 4}});
            break;
    }
}

// What the link reports.

void TCustomDBGrid::LinkActive(bool active) {
    // Editor mode ends before the columns are rebuilt, while the selected column is still the one
    // that was being edited.
    if (!active) SetEditorMode(false);
    // The bookmarks belong to the dataset as it was and may mean nothing in the one that is now
    // linked.
    selected_rows_.Clear();
    if (columns_->IsDefault()) columns_->RebuildColumns();
    // The new list may be shorter. With 3 columns an old index of 7 becomes 2, and with none it
    // becomes 0.
    selected_index_ = std::clamp(selected_index_, 0, std::max(columns_->GetCount() - 1, 0));
    left_col_ = std::min(left_col_, std::max(columns_->GetCount() - 1, 0));
    UpdateRowCount();
    DataChanged();
    if (active && options_.Contains(dgAlwaysShowEditor)) SetEditorMode(true);
}

void TCustomDBGrid::LayoutChanged() {
    // The columns are created before the link and report their changes here, so the link may not
    // exist yet.
    if (!data_link_) return;
    if (columns_->IsDefault() && data_link_->GetActive()) {
        const int count = columns_->GetCount();
        const TDataSet* dataset = data_link_->GetDataSet();
        // Must count by the same test that RebuildColumns uses. The rebuild comes back here
        // through Update, and equal numbers are what ends that round.
        const auto visible =
            std::ranges::count_if(dataset->GetFields(), [](const TField* f) { return f->GetVisible(); });
        if (count != visible) columns_->RebuildColumns();
    }
    UpdateRowCount();
    DataChanged();
}

void TCustomDBGrid::DataChanged() {
    // With neither a window nor a parent there is nothing to place or repaint.
    if (!HandleAllocated() && !GetParent()) return;
    UpdateScrollBars();
    UpdateEditor();
    Invalidate();
}

void TCustomDBGrid::EditingChanged() {
    // Once the dataset has stopped editing, by a post or a cancel, text left in the editor no
    // longer counts as pending.
    if (data_link_->GetActive() && !data_link_->GetEditing()) editor_modified_ = false;
    Invalidate();
}

void TCustomDBGrid::RecordChanged(TField* field) {
    Invalidate();
    // Text being typed is not overwritten by a change of the record.
    if (!GetEditorMode() || editor_modified_) return;
    // A null field stands for the whole record.
    if (!field || field == GetSelectedField()) UpdateEditor();
}

void TCustomDBGrid::UpdateData() {
    TField* field = GetSelectedField();
    if (!editor_modified_ || !field) return;
    field->SetEditText(editor_->GetText());
    // Cleared only after the field has taken the text. If SetEditText throws, the text remains
    // pending; and while it runs, the flag keeps RecordChanged from reloading the editor.
    editor_modified_ = false;
}

void TCustomDBGrid::UpdateRowCount() {
    if (data_link_) data_link_->SetBufferCount(GetVisibleRowCount());
}

void TCustomDBGrid::BoundsChanged() {
    inherited::BoundsChanged();
    // The number of buffered rows is set before the editor is placed, as it can change which row
    // the active record is on.
    UpdateRowCount();
    UpdateEditor();
}

void TCustomDBGrid::FontChanged() {
    inherited::FontChanged();
    // The titles follow the grid's font, so a title font set earlier is replaced.
    title_font_->Assign(&GetFont());
    UpdateRowCount();
}

void TCustomDBGrid::UpdateScrollBars() {
    TDataSet* dataset = data_link_->GetDataSet();
    if (!data_link_->GetActive() || !dataset) {
        SetScrollInfo(sbVertical, {});
        SetScrollInfo(sbHorizontal, {});
        return;
    }
    TScrollInfo vertical;
    // A record being inserted has no number yet, so an insert falls through to the bar with three
    // positions.
    if (dataset->IsSequenced() && dataset->GetRecordCount() > 0 && dataset->GetState() != dsInsert) {
        // Record numbers start at 1 and bar positions at 0: record 10 of 50 gives a range of 0 to
        // 49 and position 9. Scroll adds the 1 again.
        vertical = {0, dataset->GetRecordCount() - 1, 1, dataset->GetRecNo() - 1};
    } else if (dataset->GetRecordCount() != 0 || !dataset->IsEmpty()) {
        const int pos = dataset->GetBOF() ? kUncountedTop : dataset->GetEOF() ? kUncountedBottom : kUncountedMiddle;
        vertical = {kUncountedTop, kUncountedBottom, 1, pos};
    }
    SetScrollInfo(sbVertical, vertical);
    const int columns = columns_->GetCount();
    const bool overflows =
        columns > 0 && ColumnX(columns - 1) + columns_->GetItem(columns - 1).GetWidth() > GetClientWidth();
    // The bar stays while columns are scrolled off to the left, even if the rest fits, or there
    // would be no way back with it.
    const bool scrolls = columns > 1 && (left_col_ > 0 || overflows);
    SetScrollInfo(sbHorizontal, scrolls ? TScrollInfo{0, columns - 1, 1, left_col_} : TScrollInfo{});
}

void TCustomDBGrid::Scroll(TScrollBarKind bar, TScrollCode code, int position) {
    if (!data_link_->GetActive()) return;
    if (bar == sbHorizontal) {
        const int last = std::max(columns_->GetCount() - 1, 0);
        // Horizontally the unit is a column: a line is one and a page is three. While the thumb is
        // dragged nothing moves; the column changes when it is let go.
        const int target = code == scLineUp     ? left_col_ - 1
                           : code == scLineDown ? left_col_ + 1
                           : code == scPageUp   ? left_col_ - 3
                           : code == scPageDown ? left_col_ + 3
                           : code == scTop      ? 0
                           : code == scBottom   ? last
                           : code == scTrack    ? left_col_
                                                : position;
        left_col_ = std::clamp(target, 0, last);
        // The selected column is drawn along, so that it does not lie to the left of the first one
        // shown.
        if (selected_index_ < left_col_) selected_index_ = left_col_;
        UpdateScrollBars();
        UpdateEditor();
        Invalidate();
        return;
    }
    TDataSet& dataset = *data_link_->GetDataSet();
    const int page = GetVisibleRowCount();
    switch (code) {
        // Distances count from the active record but aim past the edge of the view, so that the
        // rows really scroll. With 10 rows and active record 3, up moves by -4 to just above the
        // first row, and down by 7 to just below the last.
        case scLineUp: dataset.MoveBy(-data_link_->GetActiveRecord() - 1); break;
        case scLineDown: dataset.MoveBy(data_link_->GetRecordCount() - data_link_->GetActiveRecord()); break;
        case scPageUp: dataset.MoveBy(-data_link_->GetActiveRecord() - page); break;
        // In the same example with a page of 10 this moves by 10 - 3 + 9 = 16, to the last row of
        // the next page.
        case scPageDown: dataset.MoveBy(data_link_->GetRecordCount() - data_link_->GetActiveRecord() + page - 1); break;
        case scTop: dataset.First(); break;
        case scBottom: dataset.Last(); break;
        case scTrack: break;  // Until the thumb is let go.
        case scPosition:
            // Without record numbers only the two ends can be reached; letting go in the middle
            // leaves the record where it is.
            if (dataset.IsSequenced()) {
                dataset.SetRecNo(position + 1);
            } else if (position <= kUncountedTop) {
                dataset.First();
            } else if (position >= kUncountedBottom) {
                dataset.Last();
            }
            break;
    }
}

bool TCustomDBGrid::MouseWheel(TShiftState, int lines) {
    if (!data_link_->GetActive()) return false;
    data_link_->GetDataSet()->MoveBy(lines);
    return true;
}

// The editor.

bool TCustomDBGrid::GetEditorMode() const { return editor_ && editor_->GetVisible(); }

// More than a question: when the cell can be changed, this puts the dataset into edit mode. The
// options, the column and the field are tested first, so that a refusal by them leaves the
// dataset's state alone.
bool TCustomDBGrid::CanEditModify() {
    const TColumn* column = GetSelectedColumn();
    TField* field = GetSelectedField();
    if (read_only_ || !options_.Contains(dgEditing) || !column || column->GetReadOnly() || !field) return false;
    if (!field->GetCanModify() || !data_link_->GetActive()) return false;
    return data_link_->Edit();
}

void TCustomDBGrid::SetEditorMode(bool value) {
    if (!editor_) return;
    if (!value) {
        if (!GetEditorMode()) return;
        // Pending text is written before the editor is hidden, so an exception at this point
        // leaves it open with the text in it.
        if (editor_modified_) data_link_->UpdateRecord();
        // Asked before Hide, because a hidden control can no longer tell that it had the focus.
        const bool hadFocus = editor_->Focused();
        editor_->Hide();
        if (hadFocus && CanFocus()) SetFocus();
        return;
    }
    // A refusal is silent, so a caller that depends on the editor has to ask GetEditorMode
    // afterwards, as KeyPress does.
    if (!options_.Contains(dgEditing) || read_only_ || !data_link_->GetActive() || !GetSelectedField()) return;
    // Shown before it is filled, because UpdateEditor does nothing while the editor is hidden.
    editor_->Show();
    UpdateEditor();
    if (editor_->CanFocus() && (Focused() || editor_->Focused() || GetShowing())) editor_->SetFocus();
}

void TCustomDBGrid::UpdateEditor() {
    if (!GetEditorMode()) return;
    const TRect rect = CellRect(selected_index_ - left_col_ + FixedCols(), data_link_->GetActiveRecord() + FixedRows());
    if (rect.IsEmpty()) {
        // When its cell is scrolled out of view the editor is moved away and not hidden, since
        // hiding would end editor mode.
        editor_->SetBoundsRect({-100, -100, -10, -10});
        return;
    }
    editor_->SetBoundsRect(rect);
    // Typed text survives a move of the cell; only the position is brought up to date.
    if (editor_modified_) return;
    TField* field = GetSelectedField();
    const ScopedValue loading(loading_editor_, true);
    editor_->SetText(field ? field->GetEditText() : std::string());
    // Only string fields limit the length; the others get 0.
    editor_->SetMaxLength(field && field->GetDataType() == ftString ? field->GetSize() : 0);
    editor_->SelectAll();
}

// Moving.

void TCustomDBGrid::MoveCol(int column) {
    if (columns_->GetCount() == 0) return;
    column = std::clamp(column, 0, columns_->GetCount() - 1);
    if (column == selected_index_) return;
    // Must come before selected_index_ changes, because UpdateData writes into the field of the
    // selected column.
    if (GetEditorMode()) data_link_->UpdateRecord();
    editor_modified_ = false;
    selected_index_ = column;
    ScrollColumnIntoView();
    UpdateEditor();
    Invalidate();
    // Called last, when the selection, the scroll position and the editor already agree on the new
    // column.
    OnColEnter(*this);
}

void TCustomDBGrid::ScrollColumnIntoView() {
    if (selected_index_ < left_col_) left_col_ = selected_index_;
    // Stops when the selected column is the first one shown, so a column wider than the grid is
    // seen from its left edge.
    while (left_col_ < selected_index_ &&
           ColumnX(selected_index_) + columns_->GetItem(selected_index_).GetWidth() > GetClientWidth()) {
        ++left_col_;
    }
    UpdateScrollBars();
}

void TCustomDBGrid::Move(int distance, TShiftState shift) {
    if (!data_link_->GetActive()) return;
    TDataSet& dataset = *data_link_->GetDataSet();
    const bool selecting = options_.Contains(dgMultiSelect) && shift.Contains(ssShift);
    // Marks the row being left and, after the move, the row reached. A single step with Shift thus
    // selects both.
    if (selecting) selected_rows_.SetCurrentRowSelected(true);
    dataset.MoveBy(distance);
    if (selecting) selected_rows_.SetCurrentRowSelected(true);
}

void TCustomDBGrid::MoveToRow(int dataRow, TShiftState shift) {
    if (!data_link_->GetActive() || dataRow < 0 || dataRow >= data_link_->GetRecordCount()) return;
    TDataSet& dataset = *data_link_->GetDataSet();
    // Rows count from the top of the view: from active record 2, a click on row 5 moves by 3.
    dataset.MoveBy(dataRow - data_link_->GetActiveRecord());
    if (!options_.Contains(dgMultiSelect)) return;
    // Ctrl switches the clicked row over, Shift adds it to the selection, and a plain click leaves
    // it as the only one selected.
    if (shift.Contains(ssCtrl)) {
        selected_rows_.SetCurrentRowSelected(!selected_rows_.GetCurrentRowSelected());
    } else if (shift.Contains(ssShift)) {
        selected_rows_.SetCurrentRowSelected(true);
    } else {
        selected_rows_.Clear();
        selected_rows_.SetCurrentRowSelected(true);
    }
}

/// An insert into which nothing has been typed goes away when the user moves off it.
void TCustomDBGrid::CancelEmptyInsert() {
    TDataSet* dataset = data_link_->GetDataSet();
    // Both flags are needed: text still in the editor has not reached the dataset, whose
    // GetModified does not yet know of it.
    if (dataset && dataset->GetState() == dsInsert && !dataset->GetModified() && !editor_modified_) dataset->Cancel();
}

void TCustomDBGrid::DeleteRecord() {
    TDataSet& dataset = *data_link_->GetDataSet();
    if (read_only_ || !dataset.GetCanModify() || dataset.IsEmpty()) return;
    // Only two or more bookmarks count as a selection. With fewer, the current record is the one
    // deleted.
    const bool several = options_.Contains(dgMultiSelect) && selected_rows_.GetCount() > 1;
    const std::string question = several ? "Delete all selected records?" : kDeleteRecordQuestion;
    if (options_.Contains(dgConfirmDelete) &&
        MessageBox(GetHandle(), question, kConfirmCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        return;
    }
    // Text still pending in the editor is dropped, as its record is about to go.
    editor_modified_ = false;
    if (several) {
        selected_rows_.Delete();
    } else {
        dataset.Delete();
    }
}

bool TCustomDBGrid::WantsKey(Word key, TShiftState shift) const {
    // Without dgTabs, and with Ctrl, Tab is not claimed by the grid and stays free for moving
    // between controls.
    if (key == VK_TAB) return options_.Contains(dgTabs) && !shift.Contains(ssCtrl);
    // The codes from VK_LEFT to VK_DOWN are consecutive and cover the four arrow keys.
    return (key >= VK_LEFT && key <= VK_DOWN) || key == VK_RETURN || key == VK_ESCAPE;
}

void TCustomDBGrid::KeyDown(Word& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    // An inherited handler may have used the key up and set it to 0.
    if (key == 0 || !data_link_->GetActive()) return;
    TDataSet& dataset = *data_link_->GetDataSet();
    const bool ctrl = shift.Contains(ssCtrl);
    const bool canAppend = options_.Contains(dgEditing) && !read_only_ && dataset.GetCanModify();
    switch (key) {
        case VK_UP:
            // Going up from an untouched new record cancels it, where an ordinary move would leave
            // it.
            if (dataset.GetState() == dsInsert && !dataset.GetModified() && !editor_modified_) {
                CancelEmptyInsert();
            } else {
                Move(-1, shift);
            }
            break;
        case VK_DOWN:
            // An untouched new record is not followed by another one.
            if (dataset.GetState() == dsInsert && !dataset.GetModified() && !editor_modified_) break;
            // The move comes first in the condition because it has to take place in any case; a
            // result of 0 at the end of the data is what leads to a new record.
            if (dataset.MoveBy(1) == 0 && canAppend && dataset.GetEOF() && !shift.Contains(ssShift)) {
                dataset.Append();
            } else if (options_.Contains(dgMultiSelect) && shift.Contains(ssShift)) {
                selected_rows_.SetCurrentRowSelected(true);
            }
            break;
        case VK_PRIOR: Move(-GetVisibleRowCount(), shift); break;
        case VK_NEXT: Move(GetVisibleRowCount(), shift); break;
        case VK_HOME:
            if (ctrl) {
                dataset.First();
            } else {
                MoveCol(0);
            }
            break;
        case VK_END:
            if (ctrl) {
                dataset.Last();
            } else {
                MoveCol(columns_->GetCount() - 1);
            }
            break;
        case VK_LEFT: MoveCol(selected_index_ - 1); break;
        case VK_RIGHT: MoveCol(selected_index_ + 1); break;
        case VK_TAB:
            if (shift.Contains(ssShift)) {
                // From the first column Shift+Tab goes on to the last column of the record before,
                // and stays put when there is none.
                if (selected_index_ > 0) {
                    MoveCol(selected_index_ - 1);
                } else if (dataset.MoveBy(-1) != 0) {
                    MoveCol(columns_->GetCount() - 1);
                }
            } else if (selected_index_ < columns_->GetCount() - 1) {
                MoveCol(selected_index_ + 1);
            } else if (dataset.MoveBy(1) != 0 || (canAppend && dataset.GetEOF() && (dataset.Append(), true))) {
                MoveCol(0);
            }
            break;
        case VK_INSERT:
            if (canAppend) dataset.Insert();
            break;
        case VK_DELETE:
            if (ctrl) DeleteRecord();
            break;
        case VK_F2:
        case VK_RETURN:
            if (GetEditorMode()) {
                // Hands the text to the record before the editor closes. With dgAlwaysShowEditor
                // the editor stays open afterwards.
                data_link_->UpdateRecord();
                if (!options_.Contains(dgAlwaysShowEditor)) SetEditorMode(false);
            } else {
                SetEditorMode(true);
            }
            break;
        case VK_ESCAPE:
            if (editor_modified_) {
                // Cleared first, as UpdateEditor would otherwise keep the typed text. Escape thus
                // takes back the text alone, and changes of the record only when no text is
                // pending.
                editor_modified_ = false;
                UpdateEditor();
            } else if (dataset.IsEditing()) {
                dataset.Cancel();
            }
            if (!options_.Contains(dgAlwaysShowEditor)) SetEditorMode(false);
            break;
        // Keys without a meaning here keep their value; those handled above are set to 0.
        default: return;
    }
    key = 0;
}

void TCustomDBGrid::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    if (key < 32 || GetEditorMode() || !options_.Contains(dgEditing)) return;
    // Asked before the editor opens, so typing into a cell that cannot be changed does not open
    // it.
    if (!CanEditModify()) return;
    SetEditorMode(true);
    if (!GetEditorMode()) return;
    std::string typed;
    AppendCodePoint(typed, key);
    // The typed character replaces the text that SetEditorMode has just loaded, as typing over a
    // selected cell would.
    editor_->SetText(typed);
    // Puts the caret behind the character, so that the next one follows it.
    editor_->SetSelStart(static_cast<int>(editor_->GetText().size()));
    editor_modified_ = true;
    key = 0;
}

void TCustomDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (CanFocus() && !Focused() && !editor_->Focused()) SetFocus();
    inherited::MouseDown(button, shift, x, y);
    // Reset before the early returns, so that MouseUp does not take an older press for the start
    // of this click.
    pressed_ = {};
    if (button != mbLeft || !data_link_->GetActive()) return;
    if (const int column = SizingColumnAt(x, y); column >= 0) {
        grid_state_ = gsColSizing;
        sizing_column_ = column;
        // Keeping x minus the width makes the new width x - sizing_origin_. Pressed at 203 on a
        // column 80 wide, the origin is 123, and moving to 223 gives 100.
        sizing_origin_ = x - columns_->GetItem(column).GetWidth();
        return;
    }
    const TGridCoord cell = MouseCoord(x, y);
    pressed_ = cell;
    if (cell.X < 0 || cell.Y < FixedRows()) return;
    const int dataRow = cell.Y - FixedRows();
    // Worked out before MoveToRow, after which the clicked row would be the active one in any
    // case.
    const bool sameCell = dataRow == data_link_->GetActiveRecord() && DataColumnOf(cell.X) == selected_index_;
    // Closing the editor writes its text while the old record and column are still current.
    if (GetEditorMode() && !sameCell) SetEditorMode(false);
    MoveToRow(dataRow, shift);
    if (cell.X >= FixedCols()) {
        MoveCol(DataColumnOf(cell.X));
        // The first click on a cell selects it, and a further click opens the editor. With Shift
        // or Ctrl a click only selects.
        if (sameCell && options_.Contains(dgEditing) && !shift.ContainsAny({ssShift, ssCtrl})) SetEditorMode(true);
    }
}

void TCustomDBGrid::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    if (grid_state_ == gsColSizing) {
        columns_->GetItem(sizing_column_).SetWidth(std::max(x - sizing_origin_, kMinColumnWidth));
        return;
    }
    SetCursor(SizingColumnAt(x, y) >= 0 ? crHSplit : crDefault);
}

void TCustomDBGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // The state goes back to normal before any handler runs, and the local keeps what it was, so
    // the end of a drag is not taken for a click on the title.
    const bool sized = std::exchange(grid_state_, gsNormal) == gsColSizing;
    sizing_column_ = -1;
    inherited::MouseUp(button, shift, x, y);
    if (sized || button != mbLeft || !data_link_->GetActive()) return;
    const TGridCoord cell = MouseCoord(x, y);
    // Counts as a click only when the button is let go over the cell where it was pressed.
    if (cell.X < FixedCols() || cell.X != pressed_.X || cell.Y != pressed_.Y) return;
    TColumn& column = columns_->GetItem(DataColumnOf(cell.X));
    if (cell.Y < FixedRows()) {
        TitleClick(column);
    } else {
        CellClick(column);
    }
}

void TCustomDBGrid::DblClick() {
    inherited::DblClick();
    // Uses the cell of the last press, so a double click on a title, the indicator or a column
    // edge opens no editor.
    if (pressed_.Y >= FixedRows() && pressed_.X >= FixedCols()) SetEditorMode(true);
}

void TCustomDBGrid::DoExit() {
    // Written before the next test, so that a new record with typed text counts as modified and is
    // not cancelled as empty.
    if (GetEditorMode() && editor_modified_) data_link_->UpdateRecord();
    if (options_.Contains(dgCancelOnExit)) CancelEmptyInsert();
    inherited::DoExit();
}

void TCustomDBGrid::Publish(Publisher<TCustomDBGrid> published) {
    using Self = TCustomDBGrid;
    // The constructor's values, so that a form file that sets them back is read as it was written.
    published.Inherited("Color").Default(clWindow);
    published.Inherited("ParentColor").Default(false);
    published.Inherited("TabStop").Default(true);
    published.Property("DataSource", &Self::GetDataSource, &Self::SetDataSource);
    published.Property("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).Default(false);
    published.Property("FixedColor", &Self::GetFixedColor, &Self::SetFixedColor).Default(clBtnFace);
}

}  // namespace qx
