#include "controls/list_view.h"

#include <atomic>

#include "platform/rtl/enum_array.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr EnumArray<vsPreview, LongWord> kViewStyles{LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT, LVS_ICON};
constexpr EnumArray<haRight, TAlignment> kAlignments{taLeftJustify, taLeftJustify, taCenter, taRightJustify};
constexpr EnumArray<true, LongWord> kCheckImages{StateImageBits(1), StateImageBits(2)};
constexpr int kLongestText = 2047;
constexpr ResourceString RStrInitCommonControlsFailed = "Failed to initialize ComCtl32 DLL";

std::atomic<LongWord> initializedClasses = 0;

}  // namespace

void QXInitCommonControls(LongWord classes) {
    if (initializedClasses & classes) return;
    if (!InitCommonControlsEx({.dwSize = sizeof(INITCOMMONCONTROLSEX), .dwICC = classes})) {
        throw Exception(RStrInitCommonControlsFailed);
    }
    initializedClasses |= classes;
}

LVITEM ListViewItem(int itemIdx, int subItemIdx, LongWord mask, const std::string& text, int imageIdx, int state,
                    int stateMask, std::intptr_t param) {
    LVITEM item{.mask = mask, .iItem = itemIdx, .iSubItem = subItemIdx, .pszText = text};
    if (!text.empty()) item.mask |= LVIF_TEXT;
    if (imageIdx >= 0) {
        item.mask |= LVIF_IMAGE;
        item.iImage = imageIdx;
    }
    if (state >= 0) {
        item.mask |= LVIF_STATE;
        item.state = static_cast<LongWord>(state);
        item.stateMask = static_cast<LongWord>(stateMask);
    }
    if (param != -1) {
        item.mask |= LVIF_PARAM;
        item.lParam = param;
    }
    return item;
}

int ListViewItemTextCompareFunc(TQXListView2& listView, int first, int second, int colIdx) {
    return AnsiCompareText(listView.GetItemText(first, colIdx), listView.GetItemText(second, colIdx));
}

void TQXListView2::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle = (ControlStyle - TControlStyle{csCaptureMouse}) | TControlStyle{csDisplayDragImage, csReflector};
    SetBounds(0, 0, 100, 70);
}

void TQXListView2::CreateWnd() {
    QXInitCommonControls(ICC_LISTVIEW_CLASSES);
    inherited::CreateWnd();
    SetWindowStyle(style_ | kViewStyles[view_style_]);
    SetExtendedStyle(ex_style_);
}

void TQXListView2::SetViewStyle(TListViewStyle value) {
    const LongWord bits = kViewStyles[value];
    if (std::exchange(view_style_, value) != value) UpdateWndStyle(LVS_TYPEMASK, bits);
}

void TQXListView2::PutStyle(LongWord bit, bool set) {
    if (static_cast<bool>(style_ & bit) == set) return;
    style_ ^= bit;
    UpdateWndStyle(bit, style_ & bit);
}

void TQXListView2::PutExStyle(LongWord bit, bool set) {
    if (static_cast<bool>(ex_style_ & bit) == set) return;
    ex_style_ ^= bit;
    UpdateWndExStyle(bit, ex_style_ & bit);
}

void TQXListView2::UpdateWndStyle(LongWord mask, LongWord value) {
    if (HandleAllocated()) SetWindowStyle((GetWindowStyle() & ~mask) | value);
}

void TQXListView2::UpdateWndExStyle(LongWord mask, LongWord value) {
    if (HandleAllocated()) SetExtendedStyle((GetExtendedStyle() & ~mask) | value);
}

void TQXListView2::CreateColumns(OpenArray<TQXColumnDesc> columns) {
    HandleNeeded();
    int index = 0;
    for (const TQXColumnDesc& column : columns)
        InsertColumn(index++, {column.Caption, column.Width, kAlignments[column.Alignment]});
}

int TQXListView2::AddRow(OpenArray<std::string> rowValues, int imageIndex, void* data) {
    if (rowValues.empty()) return -1;
    HandleNeeded();
    const int row = InsertItem(ListViewItem(GetItemCount(), 0, LVIF_DI_SETITEM, rowValues[0], imageIndex, -1, -1,
                                            reinterpret_cast<std::intptr_t>(data)));
    for (std::size_t i = 1; i < rowValues.size(); ++i) SetItemText(row, static_cast<int>(i), rowValues[i]);
    return row;
}

LVITEM TQXListView2::GetItem(int itemIdx, int subItemIdx, LongWord mask) {
    HandleNeeded();
    LVITEM item = ListViewItem(itemIdx, subItemIdx, mask);
    ReadItem(item);
    return item;
}

void TQXListView2::SetItem(const LVITEM& item) {
    HandleNeeded();
    WriteItem(item);
}

std::string TQXListView2::GetItemText(int itemIdx, int subItemIdx) {
    return Utf8Left(GetItem(itemIdx, subItemIdx, LVIF_TEXT).pszText.c_str(), kLongestText);
}

void TQXListView2::SetItemText(int itemIdx, int subItemIdx, const std::string& text) {
    SetItem(ListViewItem(itemIdx, subItemIdx, LVIF_DI_SETITEM | LVIF_TEXT, text));
}

bool TQXListView2::GetItemChecked(int itemIdx) {
    return (GetItem(itemIdx, 0, LVIF_STATE).state & LVIS_STATEIMAGEMASK) != kCheckImages[false];
}

void TQXListView2::SetItemChecked(int itemIdx, bool checked) {
    SetItem({.mask = LVIF_STATE, .iItem = itemIdx, .state = kCheckImages[checked], .stateMask = LVIS_STATEIMAGEMASK});
}

LVHITTESTINFO TQXListView2::HitTestInfo(TPoint point) {
    HandleNeeded();
    LVHITTESTINFO info{point};
    HitTest(info);
    return info;
}

void TQXListView2::ScrollToItem(int itemIdx, bool partialOk) {
    HandleNeeded();
    EnsureVisible(itemIdx, partialOk);
}

void TQXListView2::SortItemsByText(int colIdx) {
    HandleNeeded();
    SortItems([&](int first, int second) { return ListViewItemTextCompareFunc(*this, first, second, colIdx) < 0; });
}

int TQXListView2::CustomDraw(NMLVCUSTOMDRAW& draw) {
    if (draw.dwDrawStage == CDDS_PREPAINT) return OnItemPreDraw ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    return (draw.dwDrawStage == CDDS_ITEMPREPAINT ? OnItemPreDraw : OnItemPostDraw)(*this, draw);
}

int TQXListView2::ItemClick(TListViewClick kind, NMITEMACTIVATE& click) {
    const EnumArray<NM_RDBLCLK, const TItemClickFunc*> events{&OnItemClick, &OnItemDblClick, &OnItemRClick,
                                                              &OnItemRDblClick};
    return (*events[kind])(*this, click);
}

}  // namespace qx
