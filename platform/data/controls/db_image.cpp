/*
 * Shows the picture held in a blob field and writes changes back to it. A data link reports each
 * new field value: the old picture is dropped, and the new one is read at once or, with automatic
 * display off, on Enter or a double click. Cut and paste change the picture only after the link
 * agrees to edit, and its change event then marks the record as modified. A flag held up during
 * loading keeps the control's own updates from counting as the user's edits.
 */
#include "platform/data/controls/db_image.h"

#include "platform/data/blob_field.h"
#include "platform/data/data_source.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/graphics/drawing.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

// Control characters are the letter's place in the alphabet: C is the 3rd, V the 22nd, X the 24th.
constexpr char32_t kCtrlC = 3;
constexpr char32_t kCtrlV = 22;
constexpr char32_t kCtrlX = 24;

}  // namespace

void TDBImage::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Include(csOpaque);
    ControlStyle.Include(csReplicatable);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(GetLeft(), GetTop(), 105, 105);
    // The picture is made before the link because the link's handlers, such as DataChange, use it
    // without a null check.
    picture_ = New<TPicture>();
    picture_->OnChange = [this](TObject& sender) { PictureChanged(sender); };
    data_link_ = CreateDataLink();
    data_link_->SetControl(this);
    data_link_->OnDataChange = [this](TObject& sender) { DataChange(sender); };
    data_link_->OnEditingChange = [this](TObject& sender) { EditingChange(sender); };
    data_link_->OnUpdateData = [this](TObject& sender) { UpdateData(sender); };
}

void TDBImage::Destroy() {
    // The link goes first, so that none of its events can reach a picture that is already gone.
    data_link_ = nullptr;
    picture_ = nullptr;
    inherited::Destroy();
}

void TDBImage::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // The link is tested because a notification can also come after Destroy has released it.
    if (operation == opRemove && data_link_ && component == GetDataSource()) SetDataSource(nullptr);
}

void TDBImage::SetDataSource(TDataSource* value) {
    data_link_->SetDataSource(value);
    if (value) value->FreeNotification(this);
}

void TDBImage::SetAutoDisplay(bool value) {
    // Switching to false keeps a picture that is already shown; only later values wait for the
    // user.
    if (std::exchange(auto_display_, value) == value) return;
    if (value) LoadPicture();
}

void TDBImage::SetCenter(bool value) {
    center_ = value;
    Invalidate();
}

void TDBImage::SetStretch(bool value) {
    stretch_ = value;
    Invalidate();
}

void TDBImage::ShowPicture(TGraphic* graphic) {
    // PictureChanged sees this flag while SetGraphic runs and so doesn't report an edit to the
    // link.
    const ScopedValue showing(showing_picture_, true);
    picture_->SetGraphic(graphic);
}

void TDBImage::PictureChanged(TObject&) {
    // Reached with the flag down only for a real change, such as a cut or paste. The picture then
    // counts as loaded, so LoadPicture won't overwrite it with the field's old value.
    if (!showing_picture_) {
        data_link_->Modified();
        picture_loaded_ = true;
        unreadable_ = false;
    }
    Invalidate();
}

void TDBImage::LoadPicture() {
    TField* field = GetField();
    // Repeated calls cost nothing until DataChange lowers picture_loaded_ again.
    if (picture_loaded_ || !field || !field->IsBlob()) return;
    const ScopedValue showing(showing_picture_, true);
    picture_->Assign(field);
    // Bytes that no graphic reads leave the picture empty; the field keeps them until the user replaces them.
    unreadable_ = !picture_->GetGraphic() && !field->GetIsNull();
    picture_loaded_ = true;
    Invalidate();
}

void TDBImage::DataChange(TObject&) {
    ShowPicture(nullptr);
    // Must be lowered before LoadPicture, which would otherwise return at once and leave the
    // control blank.
    picture_loaded_ = false;
    unreadable_ = false;
    Invalidate();
    if (auto_display_) LoadPicture();
}

void TDBImage::UpdateData(TObject&) {
    TField& field = *GetField();
    TGraphic* graphic = picture_->GetGraphic();
    if (As<TBitmap>(graphic) || As<TMetafile>(graphic) || As<TIcon>(graphic)) {
        // From a copy: a field that reports the change at once has the image show its contents anew meanwhile.
        const auto copy = New<TPicture>();
        copy->Assign(picture_.get());
        field.Assign(copy.get());
    } else {
        // An empty picture, as after a cut, or a graphic of another kind empties the field.
        field.Clear();
    }
}

void TDBImage::CopyToClipboard() {
    if (const TGraphic* graphic = picture_->GetGraphic()) Clipboard::SetGraphic(*graphic);
}

void TDBImage::CutToClipboard() {
    // The edit is asked for before copying, so a refusal leaves both clipboard and picture as they
    // were.
    if (!picture_->GetGraphic() || !data_link_->Edit()) return;
    CopyToClipboard();
    picture_->SetGraphic(nullptr);
}

void TDBImage::PasteFromClipboard() {
    const std::optional<std::string> bytes = Clipboard::GetData(CF_BITMAP);
    // Without a bitmap on the clipboard no edit is started.
    if (!bytes || !data_link_->Edit()) return;
    const auto bitmap = New<TBitmap>();
    bitmap->SetBytes(*bytes);
    picture_->SetGraphic(bitmap);
}

void TDBImage::Paint() {
    TCanvas& canvas = GetCanvas();
    const TRect client = GetClientRect();
    canvas.FillRect(client, GetColor());
    const TGraphic* graphic = picture_->GetGraphic();
    if (graphic && !graphic->IsEmpty()) {
        TRect rect = client;
        if (!stretch_) {
            const int width = graphic->GetWidth();
            const int height = graphic->GetHeight();
            // In a client 105 wide, a picture 45 wide starts at 30; one 205 wide starts at -50,
            // losing 50 on each side. Stretching ignores centring and fills the client, whatever
            // the proportions.
            const int left = center_ ? (client.Width() - width) / 2 : 0;
            const int top = center_ ? (client.Height() - height) / 2 : 0;
            rect = TRect::FromSize(left, top, width, height);
        }
        canvas.StretchDraw(rect, graphic);
    } else if (IsDesigning()) {
        TRect text = client;
        canvas.SetFont(GetFont());
        DrawText(canvas, GetName(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (Focused()) canvas.DrawFocusRect(client.Inflated(-1, -1));
}

void TDBImage::KeyDown(Word& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    // Tested before Ctrl+Insert, so with both Shift and Ctrl held Insert pastes.
    if (key == VK_INSERT && shift.Contains(ssShift)) {
        PasteFromClipboard();
    } else if (key == VK_DELETE && shift.Contains(ssShift)) {
        CutToClipboard();
    } else if (key == VK_INSERT && shift.Contains(ssCtrl)) {
        CopyToClipboard();
    }
}

void TDBImage::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    switch (key) {
        case kCtrlC: CopyToClipboard(); break;
        case kCtrlV: PasteFromClipboard(); break;
        case kCtrlX: CutToClipboard(); break;
        case VK_RETURN: LoadPicture(); break;
        case VK_ESCAPE: data_link_->Reset(); break;
        // Other characters leave with their value intact; the handled ones are set to 0 below.
        default: return;
    }
    key = 0;
}

void TDBImage::DblClick() {
    LoadPicture();
    inherited::DblClick();
}

void TDBImage::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (CanFocus() && !Focused()) SetFocus();
    inherited::MouseDown(button, shift, x, y);
}

void TDBImage::DoExit() {
    try {
        data_link_->UpdateRecord();
    } catch (...) {
        // A failed write brings the focus back and passes the exception on, so the inherited exit
        // handling is skipped.
        SetFocus();
        throw;
    }
    inherited::DoExit();
}

void TDBImage::Publish(Publisher<TDBImage> published) {
    using Self = TDBImage;
    // The constructor's values, so that a form file that sets them back is read as it was written.
    published.Inherited("Color").Default(clWindow);
    published.Inherited("ParentColor").Default(false);
    published.Inherited("TabStop").Default(true);
    published.Property("AutoDisplay", &Self::GetAutoDisplay, &Self::SetAutoDisplay).Default(true);
    published.Property("Center", &Self::GetCenter, &Self::SetCenter).Default(true);
    published.Property("DataField", &Self::GetDataField, &Self::SetDataField);
    published.Property("DataSource", &Self::GetDataSource, &Self::SetDataSource);
    published.Property("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).Default(false);
    published.Property("Stretch", &Self::GetStretch, &Self::SetStretch).Default(false);
}

}  // namespace qx
