#pragma once

#include <string>
#include <vector>

#include "platform/data/data_source.h"
#include "platform/gui/widgets/edits.h"
#include "platform/rtl/collection.h"

namespace qx {

class TCustomDBGrid;

enum class TDBGridOption {
    dgEditing,           ///< The cells can be edited.
    dgAlwaysShowEditor,  ///< The editor shows as soon as a cell is current.
    dgTitles,            ///< A row of column titles on top.
    dgIndicator,         ///< A column on the left that marks the current row and its state.
    dgColumnResize,      ///< Columns take a new width when their title's edge is dragged.
    dgColLines,
    dgRowLines,
    dgTabs,                 ///< Tab moves between the cells.
    dgRowSelect,            ///< The whole current row is highlighted, and no cell.
    dgAlwaysShowSelection,  ///< Without the focus, too.
    dgConfirmDelete,        ///< Ctrl+Delete asks first.
    dgCancelOnExit,         ///< Leaving the grid gives up an insert that nothing was typed into.
    dgMultiSelect,          ///< Ctrl+click and Shift+arrows select rows.
};
using enum TDBGridOption;
using TDBGridOptions = Set<TDBGridOption>;

enum class TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
using enum TGridState;

enum class TGridDrawStateFlag { gdSelected, gdFocused, gdFixed };
using enum TGridDrawStateFlag;
using TGridDrawState = Set<TGridDrawStateFlag>;

/// A cell of the grid, counted from 0 with the title row and the indicator column; -1 outside.
struct TGridCoord {
    int X = -1;
    int Y = -1;
};

/// A column of a grid: which field it shows, and how.
class TColumn : public TCollectionItem {
    QX_CLASS(TColumn, TCollectionItem);

public:
    const std::string& GetFieldName() const { return field_name_; }
    void SetFieldName(const std::string& value);
    /// Null when the data set lacks it, or is closed.
    TField* GetField() const;
    /// The field's until it is set.
    int GetWidth() const;
    void SetWidth(int value);
    TAlignment GetAlignment() const;
    void SetAlignment(TAlignment value);
    std::string GetTitleCaption() const;
    void SetTitleCaption(const std::string& value);
    TAlignment GetTitleAlignment() const { return title_alignment_; }
    void SetTitleAlignment(TAlignment value);
    bool GetReadOnly() const { return read_only_; }
    void SetReadOnly(bool value) { read_only_ = value; }
    TCustomDBGrid* GetGrid() const;

    static void Publish(Publisher<TColumn> published);

private:
    std::string field_name_;
    std::string title_caption_;
    int width_ = -1;
    std::optional<TAlignment> alignment_;
    TAlignment title_alignment_ = taLeftJustify;
    bool read_only_ = false;
};

/// The columns of a grid. While none has been added by hand, there is one for each visible field.
class TDBGridColumns : public CollectionOf<TColumn> {
    QX_CLASS(TDBGridColumns, TCollection);

public:
    TCustomDBGrid& GetGrid() const;
    /// Whether the grid made the columns from the fields.
    bool IsDefault() const { return default_; }
    /// Makes one column for each visible field again.
    void RebuildColumns();

protected:
    friend class TCustomDBGrid;
    void Create(TCustomDBGrid& grid);
    void Update(TCollectionItem* item) override;

private:
    bool default_ = true;
    bool rebuilding_ = false;
};

/// The rows that the user has selected, by bookmark.
class TBookmarkList {
public:
    explicit TBookmarkList(TCustomDBGrid& grid) : grid_(&grid) {}
    int GetCount() const { return static_cast<int>(items_.size()); }
    bool Contains(const TBookmark& bookmark) const;
    /// A row without a bookmark, a new one, is never selected.
    bool GetCurrentRowSelected() const;
    void SetCurrentRowSelected(bool value);
    void Clear();
    /// Deletes the selected records.
    void Delete();

private:
    TCustomDBGrid* grid_;
    std::vector<TBookmark> items_;
};

/// The link of a grid: it sees as many rows as the grid shows.
class TGridDataLink : public TDataLink {
    QX_CLASS(TGridDataLink, TDataLink);

public:
    void SetGrid(TCustomDBGrid* grid) { grid_ = grid; }

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void RecordChanged(TField* field) override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void LayoutChanged() override;
    void UpdateData() override;

private:
    TCustomDBGrid* grid_ = nullptr;
};

/// The editor that the grid shows over its current cell.
class TInplaceEdit : public TCustomEdit {
    QX_CLASS(TInplaceEdit, TCustomEdit);

public:
    void SetGrid(TCustomDBGrid* grid) { grid_ = grid; }

protected:
    bool WantsKey(Word key, TShiftState shift) const override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void Change() override;

private:
    TCustomDBGrid* grid_ = nullptr;
};

using TDrawColumnCellEvent =
    Event<void(TObject& sender, const TRect& rect, int dataCol, TColumn& column, TGridDrawState state)>;
using TDBGridClickEvent = Event<void(TColumn& column)>;

/// Rows of a data set, painted from the record buffers of its link; the current row is the data set's.
class TCustomDBGrid : public TCustomControl {
    QX_CLASS(TCustomDBGrid, TCustomControl);

public:
    TDataSource* GetDataSource() const { return data_link_->GetDataSource(); }
    void SetDataSource(TDataSource* value);
    TGridDataLink& GetDataLink() const { return *data_link_; }
    TDBGridColumns& GetColumns() const { return *columns_; }
    TDBGridOptions GetOptions() const { return options_; }
    void SetOptions(TDBGridOptions value);
    bool GetReadOnly() const { return read_only_; }
    void SetReadOnly(bool value) { read_only_ = value; }
    TColor GetFixedColor() const { return fixed_color_; }
    void SetFixedColor(TColor value);
    TFont& GetTitleFont() const { return *title_font_; }
    TBookmarkList& GetSelectedRows() { return selected_rows_; }
    TGridState GetGridState() const { return grid_state_; }

    /// The column of the current cell, counted among the columns; -1 when there is none.
    int GetSelectedIndex() const { return columns_->GetCount() ? selected_index_ : -1; }
    void SetSelectedIndex(int value);
    TField* GetSelectedField() const;
    TColumn* GetSelectedColumn() const;
    /// Whether the editor shows.
    bool GetEditorMode() const;
    void SetEditorMode(bool value);
    TInplaceEdit& GetInplaceEditor() const { return *editor_; }

    int GetDefaultRowHeight() const;
    /// The rows of data that fit.
    int GetVisibleRowCount() const;
    /// The first column that shows, after the horizontal scroll.
    int GetLeftCol() const { return left_col_; }
    /// The grid coordinates of a point in the client area.
    TGridCoord MouseCoord(int x, int y) const;
    /// Empty for a cell that does not show.
    TRect CellRect(int col, int row) const;
    /// Where the indicator column and the title row end.
    int FixedCols() const { return options_.Contains(dgIndicator) ? 1 : 0; }
    int FixedRows() const { return options_.Contains(dgTitles) ? 1 : 0; }
    /// The index among the columns of a grid column that shows.
    int DataColumnOf(int col) const { return col - FixedCols() + left_col_; }

    /// The background and the text of a data cell, in the colours the state asks for: what a handler of
    /// `OnDrawColumnCell` calls for the usual look.
    void DefaultDrawColumnCell(const TRect& rect, TColumn& column, TGridDrawState state);

    TDrawColumnCellEvent OnDrawColumnCell;
    TDBGridClickEvent OnTitleClick;
    TDBGridClickEvent OnCellClick;
    TNotifyEvent OnColEnter;

    static void Publish(Publisher<TCustomDBGrid> published);

protected:
    friend class TGridDataLink;
    friend class TInplaceEdit;
    friend class TDBGridColumns;

    static constexpr int kIndicatorWidth = 11;

    void Create(TComponent* owner) override;
    void Destroy() override;
    void Notification(TComponent* component, TOperation operation) override;

    void Paint() override;
    /// Draws one cell: `col` and `row` count the indicator column and the title row.
    virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
    virtual void DrawColumnCell(const TRect& rect, int dataCol, TColumn& column, TGridDrawState state);
    /// The columns that the data set's fields give.
    virtual void TitleClick(TColumn& column) { OnTitleClick(column); }
    virtual void CellClick(TColumn& column) { OnCellClick(column); }

    // The link's events.
    virtual void LinkActive(bool active);
    virtual void DataChanged();
    virtual void EditingChanged();
    virtual void RecordChanged(TField* field);
    virtual void LayoutChanged();
    virtual void UpdateData();

    /// Whether the current cell may be changed: starts an edit of the data set.
    virtual bool CanEditModify();
    void Scroll(TScrollBarKind bar, TScrollCode code, int position) override;
    bool MouseWheel(TShiftState shift, int lines) override;
    bool WantsKey(Word key, TShiftState shift) const override;
    bool WantsChars() const override { return true; }
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    void BoundsChanged() override;
    void FontChanged() override;
    void DoExit() override;
    void GotFocus() override { Invalidate(); }
    void LostFocus() override { Invalidate(); }

    TGridState grid_state_ = gsNormal;

private:
    int TitleHeight() const { return FixedRows() ? GetDefaultRowHeight() : 0; }
    int ColumnX(int column) const;
    /// The column whose right edge lies under x in the title row, or -1.
    int SizingColumnAt(int x, int y) const;
    void DrawTitle(const TRect& rect, TColumn& column);
    void DrawIndicator(const TRect& rect, int dataRow);
    void UpdateRowCount();
    void UpdateScrollBars();
    void UpdateEditor();
    void MoveCol(int column);
    void ScrollColumnIntoView();
    void MoveToRow(int dataRow, TShiftState shift);
    void Move(int distance, TShiftState shift);
    void DeleteRecord();
    void CancelEmptyInsert();

    Owned<TGridDataLink> data_link_;
    Owned<TDBGridColumns> columns_;
    Owned<TFont> title_font_;
    Owned<TInplaceEdit> editor_;
    TBookmarkList selected_rows_{*this};
    TDBGridOptions options_{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                            dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};
    TColor fixed_color_ = clBtnFace;
    int selected_index_ = 0;
    int left_col_ = 0;
    int sizing_column_ = -1;
    int sizing_origin_ = 0;
    TGridCoord pressed_;
    bool read_only_ = false;
    bool editor_modified_ = false;
    bool loading_editor_ = false;
};

class TDBGrid : public TCustomDBGrid {
    QX_CLASS(TDBGrid, TCustomDBGrid);
};

}  // namespace qx
