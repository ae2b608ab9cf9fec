#pragma once

#include "controls/base/control_bases.h"
#include "controls/buttons/size_grip.h"
#include "controls/dialogs/standard_buttons.h"
#include "controls/list_view.h"
#include "foundation/interfaces/collections.h"
#include "foundation/interfaces/storage.h"
#include "foundation/open_array.h"
#include "platform/gui/widgets/displays.h"
#include "platform/gui/widgets/rich_edit.h"

// What the library's dialogs share. They are built in code, without form files.

namespace qx {

/// The rich edit of the dialogs. Qt repaints a resized control whole, so it needs nothing of its own for that.
class TQXRedrawRichEdit : public TRichEdit {
    QX_CLASS(TQXRedrawRichEdit, TRichEdit);
};

enum class TMessageKind { mkSingleMessage, mkMessageList };
using enum TMessageKind;

/// A dialog that shows a message as text, or as rows of a list. Descendants make the list view and rich edit that
/// they need.
class TQXMsgBaseDlg : public TForm {
    QX_CLASS(TQXMsgBaseDlg, TForm);

public:
    /// These two pass columns and rows on to the list view, when there is one. They fit `IQXGridEnum`.
    void CreateColumns(const std::vector<TQXColumnDesc>& columns);
    void AddRow(const TStringArray& rowValues, int imageIndex, void* data);

    /// The rich edit's text; "" without a rich edit, and setting it then does nothing.
    virtual std::string GetSingleMsg() const;
    virtual void SetSingleMsg(const std::string& value);
    TMessageKind GetMessageKind() const { return message_kind_; }
    /// Shows the rich edit for a single message and the list view for a list, whichever of them exists.
    virtual void SetMessageKind(TMessageKind kind);

    TQXListView2* GetListView() const { return list_view_; }
    TQXRedrawRichEdit* GetRichEdit() const { return rich_edit_; }

protected:
    TQXListView2* list_view_ = nullptr;
    TQXRedrawRichEdit* rich_edit_ = nullptr;

private:
    TMessageKind message_kind_ = mkSingleMessage;
};

/// A dialog that lists rows, with a close button and a window rectangle kept in a storage. The caller adds the rows.
class TQXGridDlg : public TQXMsgBaseDlg {
    QX_CLASS(TQXGridDlg, TQXMsgBaseDlg);

protected:
    /// The dialog belongs to `Application()`. An empty caption is "List". A variable given in `dlgRef` holds the
    /// dialog while it lives. The window rectangle is kept only when both `persistentName` and `valueStorage` are
    /// given.
    void Create(OpenArray<TQXColumnDesc> columns, const std::string& caption, TQXGridDlg** dlgRef,
                const std::string& persistentName, IQXValueStorage* valueStorage);
    void Destroy() override;

private:
    TQXGridDlg** dlg_ref_ = nullptr;
    std::string persistent_name_;
    Ref<IQXValueStorage> value_storage_;
};

/// A dialog with a bottom bar of standard buttons and a size grip above a client panel, on which descendants put
/// their controls.
class TQXStandardDlg : public TForm {
    QX_CLASS(TQXStandardDlg, TForm);

public:
    TQXWinControl& GetBottomBar() const { return *bottom_bar_; }
    TQXWinControl& GetClientPanel() const { return *client_panel_; }
    // Null unless requested.
    TQXStandardBtn* GetCloseBtn() const { return close_btn_; }
    TQXStandardBtn* GetOkBtn() const { return ok_btn_; }
    TQXStandardBtn* GetCancelBtn() const { return cancel_btn_; }

protected:
    /// Of the kinds, `bnClose`, `bnOk` and `bnCancel` make buttons. Both of the first two would lie on each other.
    void Create(TComponent* owner, TQXStandardBtnKinds buttons);
    virtual void CreateControls(TQXStandardBtnKinds buttons);

    TQXWinControl* bottom_bar_ = nullptr;
    TQXSizeGrip* size_grip_ = nullptr;
    TQXStandardBtn* close_btn_ = nullptr;
    TQXStandardBtn* ok_btn_ = nullptr;
    TQXStandardBtn* cancel_btn_ = nullptr;
    TBevel* client_bevel_ = nullptr;
    TQXWinControl* client_panel_ = nullptr;
};

/// A client-aligned panel with a raised edge and 3 pixels of space around it.
TQXFramedWinControl* QXCreateRaisedPanel(TComponent* owner);
/// Asks for a printer, and prints an image of the form there.
void QXPrintForm(TForm* form);
TQXColumnDesc QXColumnDesc(const std::string& caption, int width);

/// A bar at the bottom of `parent`, with a size grip; the grip may be asked for.
TQXWinControl& QXCreateBottomBar(TWinControl& parent, int height, TQXSizeGrip** grip = nullptr);
/// Puts a button at the right end of the bar, `rightSpace` pixels from it and centred as the dialogs do.
void QXPlaceBarButton(TControl& button, const TQXWinControl& bar, int rightSpace);

}  // namespace qx
