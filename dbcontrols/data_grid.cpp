#include "dbcontrols/data_grid.h"

#include "comdataset/com_dataset.h"
#include "comdataset/sorting.h"
#include "controls/base/about_property.h"
#include "dbcontrols/grid_images.h"
#include "foundation/components/component_utils.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/prop_info.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

enum TitleImage { kKeyImage, kIndexImage, kSortImage };
enum IndicatorImage { kCurrentImage, kEditImage, kInsertImage, kMultiDotImage, kMultiArrowImage };

/// The group of the index menu items, so that one of them is checked.
constexpr Byte kIndexMenuGroup = 14;

/// An index's field list as a menu shows it: without direction signs, and trimmed. The dataset's rule for the signs
/// keeps a name that holds one, such as "E-Mail", a name that the dataset finds its index by.
std::string IndexCaption(const std::string& fields) { return QXStrip(QXIndexFieldList(fields), " ;"); }

/// What a data set sorts by for a menu caption: a query takes a list of bracketed names, a table the index fields.
std::string SortFieldsFor(TDataSet* dataset, const std::string& caption) {
    const auto* com = As<TQXComDataset>(dataset);
    if (!com || !IsQueryType(com->GetRecordSetType())) return caption;
    std::string fields;
    for (const std::string& name : Split(caption, ';')) {
        const std::string trimmed = QXStrip(name);
        if (!trimmed.empty()) fields = QXAppendWithSeparator(fields, ",", QXQuote(trimmed, '[', ']'));
    }
    return fields;
}

}  // namespace

std::string QXDBControlsAboutCaption();

void TQXDBDataGrid::Create(TComponent* owner) {
    Framed::Create(owner);
    title_images_ = New<TImageList>(nullptr);
    QXLoadGridTitleImages(*title_images_);
    indicator_images_ = New<TImageList>(nullptr);
    QXLoadGridIndicatorImages(*indicator_images_);
    QXDBJoinControlList(this);
}

void TQXDBDataGrid::Destroy() {
    QXDBLeaveControlList(this);
    title_images_ = nullptr;
    indicator_images_ = nullptr;
    Framed::Destroy();
}

std::string TQXDBDataGrid::GetAbout() const { return QXDBControlsAboutCaption(); }

void TQXDBDataGrid::Notification(TComponent* component, TOperation operation) {
    Framed::Notification(component, operation);
    if (operation == opRemove && component == sort_menu_) sort_menu_ = nullptr;
    if (operation == opRemove && component == search_edit_) search_edit_ = nullptr;
}

void TQXDBDataGrid::SetSearchStrEdit(TQXDBSearchEdit* value) {
    search_edit_ = value;
    if (value) value->FreeNotification(this);
}

void TQXDBDataGrid::SetSortMenu(TMenuItem* value) {
    sort_menu_ = value;
    if (value) value->FreeNotification(this);
}

void TQXDBDataGrid::SetFlickerFreeDrawing(bool value) {
    if (std::exchange(flicker_free_drawing_, value) != value) Invalidate();
}

void TQXDBDataGrid::SetShowTitleImages(bool value) {
    if (std::exchange(show_title_images_, value) != value) Invalidate();
}

void TQXDBDataGrid::SetupForDatasetState(TDataSet* dataset) {
    if (change_color_ && dataset) SetColor(QXDBCtrlColors[dataset->GetState()]);
}

// Painting.

void TQXDBDataGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (GetComponentState().Contains(csLoading)) {
        GetCanvas().FillRect(rect, GetColor());
    } else if (GetOptions().Contains(dgIndicator) && col < 1) {
        DrawIndicatorCell(rect, GetOptions().Contains(dgTitles) ? row - 1 : row);
    } else if (GetOptions().Contains(dgTitles) && row < 1) {
        const int index = DataColumnOf(col);
        DrawTitleCell(rect, index < GetColumns().GetCount() ? &GetColumns().GetItem(index) : nullptr);
    } else {
        Framed::DrawCell(col, row, rect, state);
    }
}

TRect TQXDBDataGrid::FixedCellRect(const TRect& rect) const {
    TRect result = rect;
    if (flicker_free_drawing_) return result;
    if (GetOptions().Contains(dgRowLines)) ++result.Bottom;
    if (GetOptions().Contains(dgColLines)) ++result.Right;
    return result;
}

void TQXDBDataGrid::DrawTitleCell(const TRect& rect, TColumn* column) {
    if (!column) return;
    // Straight onto the grid, clipped to the cell, so that the title is drawn at the screen's own pixel ratio.
    const TRect target = FixedCellRect(rect);
    TCanvas& canvas = GetCanvas();
    const int state = canvas.SaveState();
    const ScopeExit restore([&] { canvas.RestoreState(state); });
    canvas.IntersectClipRect(target);
    canvas.MoveOrigin(target.Left, target.Top);
    TRect d{0, 0, target.Width(), target.Height()};
    canvas.SetFont(GetTitleFont());
    canvas.Brush.Color = GetFixedColor();
    canvas.FillRect(d);
    canvas.FillRect({d.Left, d.Bottom - 1, d.Right, d.Bottom}, clGray);
    if (GetOptions().Contains(dgColLines)) {
        canvas.FillRect({d.Left, d.Top, d.Left + 1, d.Bottom - 1}, clBtnHighlight);
        canvas.FillRect({d.Right - 1, d.Top, d.Right, d.Bottom - 1}, clBtnShadow);
        ++d.Left;
        --d.Right;
    }
    --d.Bottom;
    canvas.FillRect(d);

    const std::string caption = column->GetTitleCaption();
    int left = 0;
    int right = 0;
    int sortX = 0;
    bool sorted = false;
    const int y = (d.Top + d.Bottom - title_images_->GetHeight()) >> 1;
    if (GetDataLink().GetActive() && show_title_images_) {
        const TField* field = column->GetField();
        if (QXIsKeyField(field)) {
            title_images_->Draw(canvas, d.Left + 5, y, kKeyImage);
            left += title_images_->GetWidth() + 5;
        }
        if (field && field->GetIsIndexField()) {
            title_images_->Draw(canvas, d.Left + left + 2, y, kIndexImage);
            left += title_images_->GetWidth() + 2;
        }
        if ((sorted = QXIsSortField(field))) {
            const int captionWidth = canvas.TextWidth(caption);
            switch (column->GetTitleAlignment()) {
                case taLeftJustify: sortX = d.Left + left + captionWidth + 2; break;
                case taRightJustify:
                    right += title_images_->GetWidth() + 10;
                    sortX = d.Right - right;
                    break;
                case taCenter: sortX = (captionWidth + d.Left + 5 + d.Right) >> 1; break;
            }
        }
    }
    const TRect textRect{d.Left + left + 1, d.Top, d.Right - 1 - right, d.Bottom};
    const int textWidth = canvas.TextWidth(caption);
    const TAlignment alignment = column->GetTitleAlignment();
    const int x = alignment == taRightJustify ? textRect.Right - textWidth - 3
                  : alignment == taCenter     ? (textRect.Left + textRect.Right - textWidth) >> 1
                                              : textRect.Left;
    canvas.TextRect(textRect, x, (textRect.Top + textRect.Bottom - canvas.TextHeight(caption)) >> 1, caption);
    if (sorted) title_images_->Draw(canvas, sortX + 5, y, kSortImage);
}

void TQXDBDataGrid::DrawIndicatorCell(const TRect& rect, int dataRow) {
    TCanvas& canvas = GetCanvas();
    TRect r = FixedCellRect(rect);
    const TDBGridOptions options = GetOptions();
    if (dataRow >= 0 && options.Contains(dgRowLines)) {
        canvas.FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1}, clBtnHighlight);
        ++r.Top;
    }
    if (dataRow >= 0 || options.Contains(dgColLines)) {
        canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, clBtnShadow);
        --r.Right;
    }
    if (options.Contains(dgRowLines)) {
        canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, clGray);
        --r.Bottom;
    }
    canvas.FillRect(r, GetFixedColor());
    if (dataRow < 0 && !options.Contains(dgRowLines) && !options.Contains(dgColLines)) {
        canvas.SetPixel(r.Right - 1, r.Bottom - 1, clGray);
    }
    TGridDataLink& link = GetDataLink();
    if (!link.GetActive() || dataRow < 0 || dataRow >= link.GetRecordCount()) return;
    bool multiSelected = false;
    if (options.Contains(dgMultiSelect)) {
        const auto shown = link.ShowRecord(dataRow);
        multiSelected = GetSelectedRows().Contains(link.GetDataSet()->GetBookmark());
    }
    const bool current = dataRow == link.GetActiveRecord();
    if (!current && !multiSelected) return;
    int image = kCurrentImage;
    switch (link.GetDataSet()->GetState()) {
        case dsBrowse: image = multiSelected ? (current ? kMultiArrowImage : kMultiDotImage) : kCurrentImage; break;
        case dsEdit: image = kEditImage; break;
        case dsInsert: image = kInsertImage; break;
        default: break;
    }
    if (!current && image != kMultiDotImage) image = kMultiDotImage;
    indicator_images_->Draw(canvas, (r.Left + r.Right - indicator_images_->GetWidth()) >> 1,
                            (r.Top + r.Bottom - indicator_images_->GetHeight()) >> 1, image);
}

// Sorting.

void TQXDBDataGrid::SortByColumn(TColumn* column) {
    const TField* field = column ? column->GetField() : nullptr;
    // A calculated or lookup column has no name that the data set could sort by.
    if (!field || field->GetFieldKind() != fkData || !GetDataSource()) return;
    QXSetSortFields(GetDataSource()->GetDataSet(), QXQuote(field->GetFieldName(), '[', ']'));
}

void TQXDBDataGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    Framed::MouseDown(button, shift, x, y);
    const TGridCoord cell = MouseCoord(x, y);
    if (grid_state_ != gsNormal || button != mbLeft || cell.X < FixedCols() || !GetOptions().Contains(dgTitles) ||
        cell.Y != 0) {
        return;
    }
    const int index = DataColumnOf(cell.X);
    if (index < GetColumns().GetCount()) SortByColumn(&GetColumns().GetItem(index));
}

std::vector<TMenuItem*> TQXDBDataGrid::IndexMenuItems() const {
    std::vector<TMenuItem*> items;
    if (TPopupMenu* popup = GetPopupMenu())
        items.insert(items.end(), popup->GetItems().GetItems().begin(), popup->GetItems().GetItems().end());
    if (sort_menu_) items.insert(items.end(), sort_menu_->GetItems().begin(), sort_menu_->GetItems().end());
    return items;
}

void TQXDBDataGrid::AddIndexItem(TMenu* owner, TMenuItem& parent, const std::string& caption,
                                 const std::string& sortFields, bool enabled) {
    for (const TMenuItem* item : parent.GetItems()) {
        if (AnsiSameText(StripHotkey(item->GetCaption()), caption)) return;
    }
    TMenuItem& item = *New<TMenuItem>(owner ? static_cast<TComponent*>(owner) : sort_menu_.get()).release();
    item.SetCaption(caption);
    item.OnClick = [this](TObject& sender) { ChangeSortOrder(sender); };
    item.SetRadioItem(true);
    item.SetGroupIndex(kIndexMenuGroup);
    item.SetChecked(caption == sortFields);
    item.SetEnabled(enabled);
    item.SetTag(1);
    parent.Add(item);
}

void TQXDBDataGrid::SetupIndexMenus() {
    TPopupMenu* popup = GetPopupMenu();
    if (popup) popup->GetItems().Clear();
    if (sort_menu_) sort_menu_->Clear();
    TDataSet* dataset = GetDataSource() ? GetDataSource()->GetDataSet() : nullptr;
    if (!dataset) return;
    const std::string sortFields = QXGetSortFields(dataset);
    const auto* indexes = As<TIndexDefs>(GetObjectProp(dataset, "IndexDefs"));
    if (!indexes) return;
    const bool enabled = dataset->GetState() != dsSetKey;
    for (const TCollectionItem* entry : indexes->GetItems()) {
        const std::string caption = IndexCaption(static_cast<const TIndexDef*>(entry)->Fields);
        if (popup) AddIndexItem(popup, popup->GetItems(), caption, sortFields, enabled);
        if (sort_menu_) AddIndexItem(nullptr, *sort_menu_, caption, sortFields, enabled);
    }
}

void TQXDBDataGrid::EnableIndexMenus(bool enable) {
    for (TMenuItem* item : IndexMenuItems()) item->SetEnabled(enable);
}

void TQXDBDataGrid::ChangeSortOrder(TObject& sender) {
    auto* clicked = As<TMenuItem>(&sender);
    if (!clicked || !GetDataSource()) return;
    const std::string caption = StripHotkey(clicked->GetCaption());
    if (search_edit_) search_edit_->SetTextWithoutSearch({});
    TDataSet* dataset = GetDataSource()->GetDataSet();
    QXSetSortFields(dataset, SortFieldsFor(dataset, caption));
    for (TMenuItem* item : IndexMenuItems()) {
        if (StripHotkey(item->GetCaption()) == caption) item->SetChecked(true);
    }
}

void TQXDBDataGrid::Scroll(TScrollBarKind bar, TScrollCode code, int position) {
    if (bar == sbVertical && code == scTrack && track_vertical_scroll_bar_) code = scPosition;
    Framed::Scroll(bar, code, position);
}

void TQXDBDataGrid::KeyPress(char32_t& key) {
    const char32_t typed = key;
    Framed::KeyPress(key);
    const TDataSet* dataset = GetDataSource() ? GetDataSource()->GetDataSet() : nullptr;
    if (!search_edit_ || !dataset || dataset->GetState() != dsBrowse || GetOptions().Contains(dgEditing) ||
        typed < 32) {
        return;
    }
    std::string text = search_edit_->GetText();
    AppendCodePoint(text, typed);
    search_edit_->SetText(text);
}

void TQXDBDataGrid::KeyDown(Word& key, TShiftState shift) {
    const Word pressed = key;
    Framed::KeyDown(key, shift);
    if (!search_edit_ || GetOptions().Contains(dgEditing)) return;
    const std::string text = search_edit_->GetText();
    if (pressed == VK_BACK && !text.empty()) {
        search_edit_->SetText(Utf8Left(text, Utf8Length(text) - 1));
    } else if (pressed == VK_RETURN) {
        search_edit_->StartSearchTimer();
    } else if (pressed == VK_ESCAPE) {
        search_edit_->SetTextWithoutSearch({});
    }
}

void TQXDBDataGrid::Publish(Publisher<TQXDBDataGrid> published) {
    using Self = TQXDBDataGrid;
    PublishAbout(published);
    published
        .Property("ChangeColorOnDataSetStateChange", &Self::GetChangeColorOnDataSetStateChange,
                  &Self::SetChangeColorOnDataSetStateChange)
        .Default(true);
    published.Property("SearchStrEdit", &Self::GetSearchStrEdit, &Self::SetSearchStrEdit);
    published.Property("SortMenu", &Self::GetSortMenu, &Self::SetSortMenu);
    published.Property("TrackVerticalScrollBar", &Self::GetTrackVerticalScrollBar, &Self::SetTrackVerticalScrollBar)
        .Default(true);
    published.Property("FlickerFreeDrawing", &Self::GetFlickerFreeDrawing, &Self::SetFlickerFreeDrawing);
    published.Property("ShowTitleImages", &Self::GetShowTitleImages, &Self::SetShowTitleImages);
    published.Property("Frame", &Self::GetFrame, &Self::SetFrame);
}

}  // namespace qx
