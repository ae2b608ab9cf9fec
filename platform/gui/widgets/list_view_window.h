#pragma once

#include <functional>
#include <string>

#include "platform/gui/controls/win_control.h"
#include "platform/rtl/enum_array.h"

namespace qx {

// Styles.
inline constexpr LongWord LVS_ICON = 0;
inline constexpr LongWord LVS_REPORT = 1;
inline constexpr LongWord LVS_SMALLICON = 2;
inline constexpr LongWord LVS_LIST = 3;
inline constexpr LongWord LVS_TYPEMASK = 3;
inline constexpr LongWord LVS_SINGLESEL = 4;
inline constexpr LongWord LVS_SHOWSELALWAYS = 8;
/// Image lists are never the list view's to free, with or without this.
inline constexpr LongWord LVS_SHAREIMAGELISTS = 0x40;
inline constexpr LongWord LVS_AUTOARRANGE = 0x100;
inline constexpr LongWord LVS_EDITLABELS = 0x200;
inline constexpr LongWord LVS_NOSORTHEADER = 0x8000;

// Extended styles.
inline constexpr LongWord LVS_EX_CHECKBOXES = 4;
inline constexpr LongWord LVS_EX_FULLROWSELECT = 0x20;
inline constexpr LongWord LVS_EX_LABELTIP = 0x4000;
/// The parent's colour shows behind the items.
inline constexpr LongWord LVS_EX_TRANSPARENTBKGND = 0x400000;

// The members of an `LVITEM` that count.
inline constexpr LongWord LVIF_TEXT = 1;
inline constexpr LongWord LVIF_IMAGE = 2;
inline constexpr LongWord LVIF_PARAM = 4;
inline constexpr LongWord LVIF_STATE = 8;
inline constexpr LongWord LVIF_DI_SETITEM = 0x1000;

// The state of an item. Its state image counts from 1; with check boxes, 1 is unticked and 2 ticked.
inline constexpr LongWord LVIS_FOCUSED = 1;
inline constexpr LongWord LVIS_SELECTED = 2;
inline constexpr LongWord LVIS_STATEIMAGEMASK = 0xF000;
constexpr LongWord StateImageBits(int image) { return static_cast<LongWord>(image) << 12; }

/// A cell. Only sub-item 0 has an image, a state and a parameter.
struct LVITEM {
    LongWord mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    LongWord state = 0;
    LongWord stateMask = 0;
    std::string pszText;
    int iImage = 0;
    std::intptr_t lParam = 0;
};

struct LVCOLUMN {
    std::string pszText;
    int cx = 0;
    TAlignment fmt = taLeftJustify;
};

inline constexpr LongWord LVHT_NOWHERE = 1;
inline constexpr LongWord LVHT_ONITEM = 0x0E;

struct LVHITTESTINFO {
    TPoint pt;
    LongWord flags = 0;
    int iItem = 0;
    int iSubItem = 0;
};

// The stages of drawing, and what a handler can answer.
inline constexpr LongWord CDDS_PREPAINT = 1;
inline constexpr LongWord CDDS_ITEMPREPAINT = 0x10001;
inline constexpr LongWord CDDS_ITEMPOSTPAINT = 0x10002;
inline constexpr int CDRF_DODEFAULT = 0;
inline constexpr int CDRF_SKIPDEFAULT = 4;
inline constexpr int CDRF_NOTIFYPOSTPAINT = 0x10;
inline constexpr int CDRF_NOTIFYITEMDRAW = 0x20;

/// Before an item is drawn, a handler may change its two colours.
struct NMLVCUSTOMDRAW {
    LongWord dwDrawStage = 0;
    HDC hdc = nullptr;
    TRect rc;
    int dwItemSpec = 0;
    LongWord uItemState = 0;
    std::intptr_t lItemlParam = 0;
    TColor clrText = clWindowText;
    TColor clrTextBk = clNone;
};

/// `iItem` is -1 for a click beside the items.
struct NMITEMACTIVATE {
    int iItem = -1;
    int iSubItem = 0;
    TPoint ptAction;
    TShiftState uKeyFlags;
};

inline constexpr LongWord ICC_LISTVIEW_CLASSES = 1;

struct INITCOMMONCONTROLSEX {
    LongWord dwSize = 8;
    LongWord dwICC = 0;
};

/// The window layer's controls need no preparation, so every request succeeds.
inline bool InitCommonControlsEx(const INITCOMMONCONTROLSEX& /*classes*/) { return true; }

enum class TListViewClick { NM_CLICK, NM_DBLCLK, NM_RCLICK, NM_RDBLCLK };
using enum TListViewClick;

enum class TListViewImgLists { ilLargeIcons, ilSmallIcons, ilStateIcons };
using enum TListViewImgLists;

/// A list view that keeps rows of texts, and no item objects. A call for a row or column that it lacks does nothing,
/// and answers false or -1.
class TListViewWindow : public TBorderedControl {
    QX_CLASS(TListViewWindow, TBorderedControl);

public:
    LongWord GetWindowStyle() const { return style_; }
    void SetWindowStyle(LongWord value);
    LongWord GetExtendedStyle() const { return extended_style_; }
    void SetExtendedStyle(LongWord value);
    TImageList* GetImageList(TListViewImgLists which) const { return images_[which]; }
    void SetImageList(TListViewImgLists which, TImageList* images);

    int GetColumnCount() const;
    void InsertColumn(int index, const LVCOLUMN& column);

    int GetRowCount() const;
    /// Answers the index of the new row.
    int InsertItem(const LVITEM& item);
    bool WriteItem(const LVITEM& item);
    /// Fills in the members that `mask` names; the whole state when `stateMask` is 0.
    bool ReadItem(LVITEM& item) const;
    /// `less` compares two rows by their indexes from before. Equal rows keep their order.
    void SortItems(const std::function<bool(int, int)>& less);

    void HitTest(LVHITTESTINFO& info) const;
    /// In the client area.
    TRect ItemRect(int index) const;
    void EnsureVisible(int index, bool partialOk);

    TPoint GetClientOrigin() const override;

protected:
    void Create(TComponent* owner) override;
    QWidget* CreateWidget(QWidget* parent) override;
    bool WantsKey(Word key, TShiftState) const override;
    TColor GetBackColor() const override;
    bool DoContextPopup(TPoint position) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    virtual void ColumnClick(int /*column*/) {}
    virtual int CustomDraw(NMLVCUSTOMDRAW& /*draw*/) { return CDRF_DODEFAULT; }
    /// After a right click, any answer but 0 keeps the popup menu closed.
    virtual int ItemClick(TListViewClick /*kind*/, NMITEMACTIVATE& /*click*/) { return 0; }

private:
    class Model;
    friend class ListViewPainter;

    void ApplyStyle();
    int NotifyClick(TListViewClick kind, TShiftState shift, TPoint point);

    Model* model_ = nullptr;
    EnumArray<ilStateIcons, Weak<TImageList>> images_{};
    LongWord style_ = LVS_REPORT;
    LongWord extended_style_ = 0;
    bool double_click_ = false;
    std::optional<TShiftState> right_click_;
};

}  // namespace qx
