/*
 * Binds a masked edit to one field through a data link that it owns. The link's callbacks bring
 * the field's text, open or close the text for typing, and ask for the typed text back; keys and
 * clipboard commands first ask the link to start editing. The state of the data set picks the
 * colour and decides whether the edit is enabled. Create makes the link and Destroy drops it, so
 * accessors that go through it work only between the two.
 */
#include "dbcontrols/db_edit.h"

#include "controls/base/about_property.h"
#include "foundation/components/component_utils.h"
#include "platform/data/data_source.h"
#include "platform/data/typed_fields.h"
#include "platform/gui/desktop/desktop.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

/// The characters of a filter condition, which a numeric field takes while its data set waits for a key.
constexpr TCharSet kFilterChars(" !#'()*-<=>?[]ADEIKLNORTadeiklnort");

/// Posted to itself: the colour of the state is taken after the paint that found it out of date.
constexpr LongWord CM_QXAPPLYCOLOR = WM_USER + 0x151;

/// The lowest bit of the COM dataset's attributes: filters take only indexed fields.
constexpr int kFilterIndexedFieldsOnly = 1;

}  // namespace

std::string QXDBControlsAboutCaption();

// The text starts read-only and is opened by EditingChange once the link edits. The published
// ReadOnly is another flag, kept by the link. The callbacks capture `this`, and the link that
// holds them is dropped in Destroy.
void TQXDBEdit::Create(TComponent* owner) {
    inherited::Create(owner);
    TTextControl::SetReadOnly(true);
    ControlStyle.Include(csReplicatable);
    ControlState.Include(csCustomPaint);
    data_link_ = New<TQXDBFieldDataLink>();
    data_link_->SetControl(this);
    data_link_->OnDataChange = [this](TObject& sender) { DataChange(sender); };
    data_link_->OnEditingChange = [this](TObject& sender) { EditingChange(sender); };
    data_link_->OnUpdateData = [this](TObject& sender) { UpdateData(sender); };
    QXDBJoinControlList(this);
}

void TQXDBEdit::Destroy() {
    QXDBLeaveControlList(this);
    data_link_ = nullptr;
    inherited::Destroy();
}

std::string TQXDBEdit::GetAbout() const { return QXDBControlsAboutCaption(); }

void TQXDBEdit::Loaded() {
    inherited::Loaded();
    if (IsDesigning()) DataChange(*this);
}

void TQXDBEdit::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // The link is tested because a removal can arrive before Create has made it or after Destroy
    // has dropped it.
    if (operation == opRemove && data_link_ && component == GetDataSource()) SetDataSource(nullptr);
}

void TQXDBEdit::SetDataSource(TDataSource* value) {
    data_link_->SetDataSource(value);
    // Asks for a notice when the source is freed, even one with another owner, so that
    // Notification can clear the reference.
    if (value) value->FreeNotification(this);
}

void TQXDBEdit::SetChangeColorOnDataSetStateChange(bool value) {
    if (std::exchange(change_color_, value) == value) return;
    SetColor(GetControlColor());
    Invalidate();
}

TColor TQXDBEdit::GetControlColor() const {
    const TDataSet* dataset = data_link_->GetDataSet();
    return change_color_ && dataset ? QXDBCtrlColors[dataset->GetState()] : GetColor();
}

// Outside dsSetKey a numeric field gets its own characters back and the edit follows the state. In
// dsSetKey the field also takes filter characters, and the edit is emptied for a condition.
void TQXDBEdit::SetupForDatasetState(TDataSet* dataset) {
    if (!dataset) return;
    auto* numeric = dynamic_cast<TNumericField*>(GetField());
    const auto followState = [&](TDataSetState colourOf) {
        if (change_color_) SetColor(QXDBCtrlColors[colourOf]);
        if (GetEnabled() != dataset->GetCanModify()) SetEnabled(dataset->GetCanModify());
    };
    if (dataset->GetState() != dsSetKey) {
        // The exchange empties the saved set as it hands it back, so later calls outside dsSetKey
        // leave the field's characters alone.
        if (numeric && own_valid_chars_) numeric->SetValidChars(*std::exchange(own_valid_chars_, std::nullopt));
        followState(dataset->GetState());
        return;
    }
    // Saves only when nothing is held yet. A second call in dsSetKey would otherwise store the
    // widened set as the field's own, and the filter characters would stay for good.
    if (numeric && !own_valid_chars_) {
        own_valid_chars_ = numeric->GetValidChars();
        numeric->SetValidChars(*own_valid_chars_ | kFilterChars);
    }
    // Applies only to a data set that has an ordinal "Attributes" property. With attributes 5, 5 &
    // 1 is 1, so a field outside the index is disabled in the browse colour; with 4 the result is
    // 0 and the edit follows dsSetKey.
    if (int attributes = 0; QXGetOrdinalProperty(dataset, "Attributes", attributes)) {
        if ((attributes & kFilterIndexedFieldsOnly) != 0 && !(GetField() && GetField()->GetIsIndexField())) {
            if (change_color_) SetColor(QXDBCtrlColors[dsBrowse]);
            SetEnabled(false);
        } else {
            followState(dsSetKey);
        }
    }
    ShowFieldText({});
}

// Puts the modified flag back after the text is set, so that text from the field does not pass for
// typing.
void TQXDBEdit::ShowFieldText(const std::string& text) {
    const bool modified = GetModified();
    inherited::SetText(text);
    SetModified(modified);
}

void TQXDBEdit::DataChange(TObject&) {
    TField* field = GetField();
    if (!field) {
        alignment_ = taLeftJustify;
        SetAlignment(alignment_);
        SetEditMask({});
        ShowFieldText(IsDesigning() ? GetName() : std::string());
        return;
    }
    if (field->GetAlignment() != alignment_) {
        ShowFieldText({});
        alignment_ = field->GetAlignment();
        SetAlignment(alignment_);
    }
    SetEditMask(field->GetEditMask());
    // A length of 0 means no limit: a string field of size 20 then sets 20, while a limit of 10
    // already there stays.
    if (!IsDesigning() && field->GetDataType() == ftString && GetMaxLength() == 0) SetMaxLength(field->GetSize());
    // A focused edit that may change the field shows the raw edit text; otherwise the formatted
    // display text appears. SetFocused relies on this choice.
    if (focused_ && data_link_->GetCanModify()) {
        ShowFieldText(field->GetEditText());
    } else {
        ShowFieldText(field->GetDisplayText());
        if (data_link_->GetEditing()) SetModified(true);
    }
}

void TQXDBEdit::EditingChange(TObject&) { TTextControl::SetReadOnly(!data_link_->GetEditing()); }

// Runs when the link wants the typed text. If ValidateEdit throws, the field is not written, and
// during DoExit the exception reaches the handler there.
void TQXDBEdit::UpdateData(TObject&) {
    ValidateEdit();
    GetField()->SetEditText(GetText());
}

void TQXDBEdit::Reset() {
    data_link_->Reset();
    SelectAll();
}

void TQXDBEdit::Change() {
    if (!IsChangingText()) data_link_->Modified();
    inherited::Change();
}

bool TQXDBEdit::FieldAccepts(char32_t key) const {
    const TField* field = GetField();
    // For example, U+00E9 is tested as 0xE9 itself, but U+20AC as 0xFF.
    if (!field) return true;
    // A character beyond the first 256 counts as one of the upper half, which text fields take and numbers do not.
    return field->IsValidChar(static_cast<char>(key <= 0xFF ? key : 0xFF));
}

void TQXDBEdit::KeyDown(Word& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    // Delete and Shift+Insert change the text without a character reaching KeyPress, so editing
    // must start here. The test follows the inherited call, which may have changed the key.
    if (key == VK_DELETE || (key == VK_INSERT && shift.Contains(ssShift))) data_link_->Edit();
}

void TQXDBEdit::KeyPress(char32_t& key) {
    // Calls TWinControl first, so the tests below see the key as its handlers left it; the direct
    // base gets only a key that is still not 0.
    TWinControl::KeyPress(key);
    if (key > 31 && !FieldAccepts(key)) {
        MessageBeep();
        key = 0;
    }
    constexpr char32_t kCtrlV = 22;
    constexpr char32_t kCtrlX = 24;
    // Backspace, Ctrl+V and Ctrl+X change the text though their codes (8, 22, 24) lie below 32, so
    // they are named. Ctrl+C, code 3, matches neither branch and passes on without starting an
    // edit. A key refused above is 0 and does the same up to the last test.
    if (key == VK_BACK || key == kCtrlV || key == kCtrlX || key >= 32) {
        if (!data_link_->Edit()) key = 0;
    } else if (key == VK_ESCAPE) {
        data_link_->Reset();
        SelectAll();
        key = 0;
    }
    if (key != 0) inherited::KeyPress(key);
}

void TQXDBEdit::CutToClipboard() {
    data_link_->Edit();
    inherited::CutToClipboard();
}

void TQXDBEdit::PasteFromClipboard() {
    data_link_->Edit();
    inherited::PasteFromClipboard();
}

// The flag must change before the link is reset, because the reset makes DataChange read the field
// again and choose its text by that flag.
void TQXDBEdit::SetFocused(bool value) {
    if (std::exchange(focused_, value) == value) return;
    if (alignment_ != taLeftJustify && GetEditMask().empty()) Invalidate();
    data_link_->Reset();
}

void TQXDBEdit::DoEnter() {
    const TDataSet* dataset = data_link_->GetDataSet();
    // In dsSetKey the focus flag stays as it is, since SetFocused would reset the link and replace
    // the typed condition with the field's text.
    if (!dataset || dataset->GetState() != dsSetKey) SetFocused(true);
    inherited::DoEnter();
}

void TQXDBEdit::DoExit() {
    const TDataSet* dataset = data_link_->GetDataSet();
    if (dataset && dataset->IsEditing()) {
        try {
            // Writes the text to the field before focus is given up. On failure the focus returns
            // to this edit and the exception goes on, so neither SetFocused(false) nor the
            // inherited exit runs.
            data_link_->UpdateRecord();
        } catch (...) {
            SelectAll();
            SetFocus();
            throw;
        }
    }
    if (!dataset || dataset->GetState() != dsSetKey) {
        SetFocused(false);
        CheckCursor();
    }
    inherited::DoExit();
}

// The widget paints the text; a disabled one would grey it, so the edit paints that itself in its own colours.
void TQXDBEdit::PaintWindow(HDC dc) {
    // The exchange runs only when the colours differ and yields true while a message is pending,
    // so repeated paints post just one.
    if (GetControlColor() != GetColor() && !std::exchange(color_posted_, true)) {
        PostMessage(GetHandle(), CM_QXAPPLYCOLOR);
    }
    if (GetEnabled()) return;
    dc->Brush.Color = GetColor();
    dc->SetFont(GetFont());
    dc->GetFont().SetColor(clWindowText);
    const TRect client = GetClientRect();
    // With csPaintCopy the control is painted as a copy for some record, so the text comes from
    // the field and not from the edit.
    std::string text = ControlState.Contains(csPaintCopy) && GetField() ? GetField()->GetDisplayText() : GetText();
    // Counts characters, not UTF-8 bytes: a two-character text of three bytes shows two password
    // characters.
    if (GetPasswordChar() != 0) text.assign(static_cast<std::size_t>(Utf8Length(text)), GetPasswordChar());
    const int width = dc->TextWidth(text);
    const int margin = kTextMargin;
    // In a client 100 wide, with text 40 wide and a margin of 2, x is 57 for right, 30 for centre
    // and 2 for left.
    const int x = alignment_ == taRightJustify ? client.Right - width - margin - 1
                  : alignment_ == taCenter     ? (client.Right - width) / 2
                                               : margin;
    dc->TextRect(client, x, (client.Bottom - dc->TextHeight(text)) / 2, text);
}

void TQXDBEdit::WndProc(TMessage& message) {
    if (message.Msg == CM_QXAPPLYCOLOR) {
        // Cleared before the colour is set, so that a later paint can post again.
        color_posted_ = false;
        SetColor(GetControlColor());
    } else if (message.Msg == CM_GETDATALINK) {
        message.Result = reinterpret_cast<std::intptr_t>(data_link_.get());
    }
    inherited::WndProc(message);
}

void TQXDBEdit::Publish(Publisher<TQXDBEdit> published) {
    using Self = TQXDBEdit;
    PublishAbout(published);
    published
        .Property("ChangeColorOnDataSetStateChange", &Self::GetChangeColorOnDataSetStateChange,
                  &Self::SetChangeColorOnDataSetStateChange)
        .Default(true);
    published.Property("DataField", &Self::GetDataField, &Self::SetDataField);
    published.Property("DataSource", &Self::GetDataSource, &Self::SetDataSource);
    published.Property("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).Default(false);
}

}  // namespace qx
