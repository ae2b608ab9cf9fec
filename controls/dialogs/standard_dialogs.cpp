#include "controls/dialogs/standard_dialogs.h"

#include "controls/dialogs/dialog_texts.h"
#include "controls/helpers/window_rects.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/printing/printer.h"

namespace qx {
namespace {

constexpr int kBarRightSpace = 15;

/// Frees the control again when the rest of its making fails.
template <class Control, class Steps>
Control* MakeControl(TComponent* owner, Steps&& steps) {
    auto control = New<Control>(owner);
    if (auto* parent = As<TWinControl>(owner)) control->SetParent(parent);
    steps(*control);
    return control.release();
}

}  // namespace

void TQXMsgBaseDlg::CreateColumns(const std::vector<TQXColumnDesc>& columns) {
    if (list_view_) list_view_->CreateColumns(columns);
}

void TQXMsgBaseDlg::AddRow(const TStringArray& rowValues, int imageIndex, void* data) {
    if (list_view_) list_view_->AddRow(rowValues, imageIndex, data);
}

std::string TQXMsgBaseDlg::GetSingleMsg() const { return rich_edit_ ? rich_edit_->GetText() : std::string(); }

void TQXMsgBaseDlg::SetSingleMsg(const std::string& value) {
    if (rich_edit_) rich_edit_->SetText(value);
}

void TQXMsgBaseDlg::SetMessageKind(TMessageKind kind) {
    if (rich_edit_) rich_edit_->SetVisible(kind == mkSingleMessage);
    if (list_view_) list_view_->SetVisible(kind == mkMessageList);
    message_kind_ = kind;
}

void TQXGridDlg::Create(OpenArray<TQXColumnDesc> columns, const std::string& caption, TQXGridDlg** dlgRef,
                        const std::string& persistentName, IQXValueStorage* valueStorage) {
    CreateNew(&Application());
    SetPosition(poDefaultPosOnly);
    SetCaption(caption.empty() ? std::string(RStrList) : caption);
    dlg_ref_ = dlgRef;
    if (dlg_ref_) *dlg_ref_ = this;
    persistent_name_ = persistentName;
    value_storage_ = valueStorage;
    if (value_storage_ && !persistent_name_.empty())
        QXLoadWindowRect(this, value_storage_.get(), persistent_name_, poDefaultPosOnly);
    TQXWinControl& bar = QXCreateBottomBar(*this, 33);
    TQXFramedWinControl* panel = QXCreateRaisedPanel(this);
    list_view_ = MakeControl<TQXListView2>(panel, [](TQXListView2& list) {
        list.SetAlign(alClient);
        list.SetRowSelect(true);
    });
    auto* close = New<TQXStandardBtn>(&bar, bnClose).release();
    QXPlaceBarButton(*close, bar, kBarRightSpace);
    SetMessageKind(mkMessageList);
    CreateColumns({columns.begin(), columns.end()});
}

void TQXGridDlg::Destroy() {
    if (dlg_ref_ && *dlg_ref_ == this) *dlg_ref_ = nullptr;
    if (value_storage_ && !persistent_name_.empty())
        QXStoreWindowRect(value_storage_.get(), persistent_name_, GetBoundsRect());
    inherited::Destroy();
}

void TQXStandardDlg::Create(TComponent* owner, TQXStandardBtnKinds buttons) {
    CreateNew(owner);
    SetPosition(poDefaultPosOnly);
    CreateControls(buttons);
}

void TQXStandardDlg::CreateControls(TQXStandardBtnKinds buttons) {
    bottom_bar_ = &QXCreateBottomBar(*this, 37, &size_grip_);
    if (buttons.Contains(bnClose)) {
        close_btn_ = New<TQXStandardBtn>(bottom_bar_, bnClose).release();
        QXPlaceBarButton(*close_btn_, *bottom_bar_, kBarRightSpace);
    }
    if (buttons.Contains(bnOk)) {
        ok_btn_ = New<TQXStandardBtn>(bottom_bar_, bnOk).release();
        QXPlaceBarButton(*ok_btn_, *bottom_bar_, kBarRightSpace);
    }
    if (buttons.Contains(bnCancel)) {
        cancel_btn_ = New<TQXStandardBtn>(bottom_bar_, bnCancel).release();
        const int right = ok_btn_ ? bottom_bar_->GetClientWidth() - ok_btn_->GetLeft() + 7 : kBarRightSpace;
        QXPlaceBarButton(*cancel_btn_, *bottom_bar_, right);
    }
    client_panel_ = MakeControl<TQXWinControl>(this, [](TQXWinControl& panel) {
        panel.SetBevelInner(bvNone);
        panel.SetBevelOuter(bvNone);
        panel.SetAlign(alClient);
        panel.SetBorderWidth(4);
        panel.SetColor(clBtnFace);
    });
    client_bevel_ = MakeControl<TBevel>(client_panel_, [](TBevel& bevel) { bevel.SetAlign(alClient); });
}

TQXFramedWinControl* QXCreateRaisedPanel(TComponent* owner) {
    return MakeControl<TQXFramedWinControl>(owner, [](TQXFramedWinControl& panel) {
        panel.SetAlign(alClient);
        TQXControlFrameProperties& frame = *panel.GetFrame();
        frame.SetInnerFrame(bvRaised);
        frame.SetOuterFrame(bvRaised);
        frame.SetAdditionalSpace(3);
    });
}

void QXPrintForm(TForm* form) {
    if (!form) return;
    const auto dialog = New<TPrintDialog>(form);
    if (dialog->Execute()) PrintControl(*form);
}

TQXColumnDesc QXColumnDesc(const std::string& caption, int width) { return {caption, width, haDefault}; }

TQXWinControl& QXCreateBottomBar(TWinControl& parent, int height, TQXSizeGrip** grip) {
    auto* bar = MakeControl<TQXWinControl>(&parent, [height](TQXWinControl& bar) {
        bar.SetAlign(alBottom);
        bar.SetCaption({});
        bar.SetBevelInner(bvNone);
        bar.SetBevelOuter(bvNone);
        bar.SetHeight(height);
        bar.SetColor(clBtnFace);
    });
    auto* made = New<TQXSizeGrip>(bar).release();
    made->SetParent(bar);
    if (grip) *grip = made;
    return *bar;
}

void QXPlaceBarButton(TControl& button, const TQXWinControl& bar, int rightSpace) {
    const TForm* form = bar.GetParentForm();
    const int borderWidth = form ? form->GetBorderWidth() : 0;
    button.SetBounds(bar.GetClientWidth() - button.GetWidth() - rightSpace,
                     (bar.GetClientHeight() - button.GetHeight() + borderWidth) / 2, button.GetWidth(),
                     button.GetHeight());
    button.SetAnchors({akTop, akRight});
}

}  // namespace qx
