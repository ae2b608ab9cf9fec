#pragma once

#include "foundation/open_array.h"
#include "foundation/vocabulary.h"
#include "platform/gui/widgets/list_view_window.h"

namespace qx {

class TQXListView2;

/// `vsPreview` looks like `vsIcon`.
enum class TListViewStyle { vsIcon, vsSmallIcon, vsList, vsReport, vsPreview };
using enum TListViewStyle;

using TColNotifyProc = Event<void(TQXListView2& sender, int colIdx)>;
/// Answers CDRF_ flags.
using TItemDrawFunc = Event<int(TQXListView2& sender, NMLVCUSTOMDRAW& itemDraw)>;
using TItemClickFunc = Event<int(TQXListView2& sender, NMITEMACTIVATE& itemClick)>;

/// Prepares the classes of controls once for the process. Throws Exception when the system cannot.
void QXInitCommonControls(LongWord classes);

/// A record whose mask also names what is given: a text that is not empty, an image or a state that is not negative,
/// and a parameter other than -1.
LVITEM ListViewItem(int itemIdx, int subItemIdx, LongWord mask, const std::string& text = {}, int imageIdx = -1,
                    int state = -1, int stateMask = -1, std::intptr_t param = -1);

/// Compares two rows by their texts in a column, whatever the letter case.
int ListViewItemTextCompareFunc(TQXListView2& listView, int first, int second, int colIdx);

/// A list of rows of texts. Its styles take effect when it gets its handle, which any access to rows or columns gives
/// it, `GetItemCount` excepted.
class TQXListView2 : public TListViewWindow {
    QX_CLASS(TQXListView2, TListViewWindow);

public:
    TListViewStyle GetViewStyle() const { return view_style_; }
    void SetViewStyle(TListViewStyle value);
    bool GetAllowEdit() const { return style_ & LVS_EDITLABELS; }
    void SetAllowEdit(bool value) { PutStyle(LVS_EDITLABELS, value); }
    bool GetSingleSelect() const { return style_ & LVS_SINGLESEL; }
    void SetSingleSelect(bool value) { PutStyle(LVS_SINGLESEL, value); }
    bool GetHideSelection() const { return !(style_ & LVS_SHOWSELALWAYS); }
    void SetHideSelection(bool value) { PutStyle(LVS_SHOWSELALWAYS, !value); }
    bool GetAutoArrange() const { return style_ & LVS_AUTOARRANGE; }
    void SetAutoArrange(bool value) { PutStyle(LVS_AUTOARRANGE, value); }
    bool GetColumnHeaderClick() const { return !(style_ & LVS_NOSORTHEADER); }
    void SetColumnHeaderClick(bool value) { PutStyle(LVS_NOSORTHEADER, !value); }
    bool GetShareImageLists() const { return style_ & LVS_SHAREIMAGELISTS; }
    void SetShareImageLists(bool value) { PutStyle(LVS_SHAREIMAGELISTS, value); }
    bool GetTransparent() const { return ex_style_ & LVS_EX_TRANSPARENTBKGND; }
    void SetTransparent(bool value) { PutExStyle(LVS_EX_TRANSPARENTBKGND, value); }
    bool GetRowSelect() const { return ex_style_ & LVS_EX_FULLROWSELECT; }
    void SetRowSelect(bool value) { PutExStyle(LVS_EX_FULLROWSELECT, value); }
    bool GetCheckBoxes() const { return ex_style_ & LVS_EX_CHECKBOXES; }
    void SetCheckBoxes(bool value) { PutExStyle(LVS_EX_CHECKBOXES, value); }

    /// These two change the window's own styles, and do nothing before it has its handle.
    void UpdateWndStyle(LongWord mask, LongWord value);
    void UpdateWndExStyle(LongWord mask, LongWord value);

    void CreateColumns(OpenArray<TQXColumnDesc> columns);
    /// Answers the index of the row; -1, with nothing added, for no values.
    int AddRow(OpenArray<std::string> rowValues, int imageIndex = -1, void* data = nullptr);
    int GetItemCount() const { return HandleAllocated() ? GetRowCount() : 0; }
    LVITEM GetItem(int itemIdx, int subItemIdx, LongWord mask);
    void SetItem(const LVITEM& item);
    /// Up to the first NUL, and at most 2047 characters.
    std::string GetItemText(int itemIdx, int subItemIdx);
    void SetItemText(int itemIdx, int subItemIdx, const std::string& text);
    /// True unless the row shows the unticked box, so also for a row without one.
    bool GetItemChecked(int itemIdx);
    void SetItemChecked(int itemIdx, bool checked);

    LVHITTESTINFO HitTestInfo(TPoint point);
    void ScrollToItem(int itemIdx, bool partialOk);
    /// Ascending, whatever the letter case.
    void SortItemsByText(int colIdx);

    TColNotifyProc OnColumnClick;
    TItemDrawFunc OnItemPreDraw;
    /// Runs when `OnItemPreDraw` has answered `CDRF_NOTIFYPOSTPAINT`.
    TItemDrawFunc OnItemPostDraw;
    TItemClickFunc OnItemClick;
    TItemClickFunc OnItemDblClick;
    TItemClickFunc OnItemRClick;
    TItemClickFunc OnItemRDblClick;

protected:
    void Create(TComponent* owner) override;
    void CreateWnd() override;
    void ColumnClick(int column) override { OnColumnClick(*this, column); }
    int CustomDraw(NMLVCUSTOMDRAW& draw) override;
    int ItemClick(TListViewClick kind, NMITEMACTIVATE& click) override;

private:
    void PutStyle(LongWord bit, bool set);
    void PutExStyle(LongWord bit, bool set);

    TListViewStyle view_style_ = vsReport;
    LongWord style_ = LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE | LVS_NOSORTHEADER | LVS_SHAREIMAGELISTS;
    LongWord ex_style_ = LVS_EX_LABELTIP;
};

}  // namespace qx
