#include "recordset/record_operations.h"

#include <algorithm>

#include "foundation/errors/checks.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/hooks.h"
#include "foundation/errors/messages.h"
#include "foundation/interfaces.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "foundation/system/system_objects.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text/format.h"

namespace qx {

int gDBWaitCursor = -11;  // The hourglass.

namespace {

constexpr ResourceString RStrDeleteRecord = "Delete current record ?";
constexpr ResourceString RStrDeleteRecordsFmt = "Delete %d records ?";
constexpr ResourceString RStrDeleteCascaded = "Delete current record and all cascaded records ?";
constexpr ResourceString RStrContinueDeletion = "Continue Deletion with remaining Records";

constexpr char kSelectedPositions[] = "SelectedPositions";

TQXOperation EditOrInsert(const IUnknown* recordset) { return QXIntfIsEmpty(recordset, true) ? roInsert : roEdit; }

bool IsInserting(const IUnknown* recordset) {
    const auto state = Query<IQXGetState>(recordset);
    return state && state->GetState() == Ord(rsInserting);
}

/// Null unless both names are set.
Ref<IQXCascadedContentsProperties> CascadedContents(const IUnknown* recordset) {
    Ref<IQXCascadedContentsProperties> properties;
    QXGetPropIntfFromIntf(recordset, "CascadedContentsProperties", properties);
    return properties && properties->ConfigurationIsValid() ? properties : nullptr;
}

/// Runs one deletion of many. When it fails, the user decides whether the others go on.
template <class Step>
void AskOnFailure(Step step) {
    try {
        step();
    } catch (const Exception& error) {
        if (!QXAskExceptionContinue(&error, eaAskUser, RStrContinueDeletion)) throw;
    }
}

/// Runs `work` under the wait cursor. The sinks hear of it once, at the end, and only when it has set `deleted`.
template <class Work>
void DeleteQuietly(IUnknown* recordset, const bool& deleted, Work work) {
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    const auto notifications = Query<IQXEnableNotifications>(recordset);
    if (notifications) notifications->DisableNotifications(CNotifyNothing);
    TryFinally(work, [&] {
        if (notifications) notifications->EnableNotifications(CEnableNotify[deleted]);
    });
}

void DeleteSelection(IQXGetSetPosition& recordset, IUnknown* control, const std::vector<int>& positions) {
    bool deleted = false;
    DeleteQuietly(&recordset, deleted, [&] {
        // From the highest down, so that the others keep their positions.
        std::for_each(positions.rbegin(), positions.rend(), [&](int position) {
            AskOnFailure([&] {
                recordset.SetPosition(position);
                if (recordset.GetPosition() != position)
                    return;  // No such record any more; the current one is another.
                QXCheckExecRSOperation(&recordset, roDelete, "QXDoDeletion");
                deleted = true;
            });
        });
        Ref<IUnknown> selection;
        QXGetPropIntfFromIntf(control, kSelectedPositions, selection);
        QXCheckExecOperation(selection, opClear, "", "QXDoDeletion");
    });
}

class Cascade {
public:
    Cascade(const std::string& keyName, const std::string& parentName) : key_name_(keyName), parent_name_(parentName) {}

    void Run(IUnknown* recordset) {
        DeleteQuietly(recordset, deleted_, [&] { DeleteRecord(recordset); });
    }

private:
    static constexpr char kRoutine[] = "QXDeleteCascaded";

    Variant KeyOf(const IUnknown* recordset) const { return QXGetItemValue(recordset, key_name_, false, kRoutine); }

    void DeleteRecord(IUnknown* recordset) {
        const auto subItems = CheckedQuery<IQXGetSubItems>(recordset, kRoutine);
        const Variant key = KeyOf(recordset);
        refused_ = !QXCanExecOperation(recordset, roDelete);
        if (!refused_ && !key.IsNullOrEmpty()) {
            Ref<IQXGetCount> children;
            HRCheckIntf(subItems->GetSubItems(parent_name_, key, children), recordset, kRoutine);
            path_.push_back(key);
            const ScopeExit leave([this] { path_.pop_back(); });
            DeleteAll(*children);
        }
        if (refused_) return;
        QXCheckExecRSOperation(recordset, roDelete, kRoutine);
        deleted_ = true;
    }

    void DeleteAll(IQXGetCount& children) {
        QXSetIntfActive(&children, true, kRoutine);
        for (int skipped = 0; !refused_ && children.GetCount() > skipped;) {
            if (skipped > 0) QXSetPositionOfIntf(&children, skipped + 1);
            // A record that is its own ancestor goes when the walk is back there.
            if (std::ranges::count(path_, KeyOf(&children)) != 0) {
                ++skipped;
                continue;
            }
            AskOnFailure([&] {
                const int before = children.GetCount();
                DeleteRecord(&children);
                refused_ = refused_ || children.GetCount() >= before;
            });
        }
    }

    const std::string& key_name_;
    const std::string& parent_name_;
    std::vector<Variant> path_;  // The keys from the first record down to the current one.
    bool deleted_ = false;
    bool refused_ = false;
};

}  // namespace

bool QXObjectIsInUpdatableState(const IUnknown* recordset) {
    const auto state = Query<IQXGetState>(recordset);
    return state && IsUpdatableState(state->GetState());
}

bool QXObjectCanBeEdited(const IUnknown* recordset) {
    if (QXObjectIsInUpdatableState(recordset)) return true;
    const auto operations = Query<IQXCanExecuteOperation>(recordset);
    return operations && operations->CanExecuteOperation(Ord(EditOrInsert(recordset)), nullptr);
}

bool QXEditObject(IUnknown* recordset) {
    if (!recordset) return false;
    return IsUpdatableState(CheckedQuery<IQXGetState>(recordset, "QXEditObject")->GetState()) ||
           QXExecuteOperation(recordset, EditOrInsert(recordset));
}

TQXRecordsetState RecordsetStateAfterOperation(TQXOperation operation, const IUnknown* raisor) {
    if (operation < roEdit || operation > roLeaveModifyingState) {
        throw EQXException(MsgUnsupportedOperation(Ord(operation)), raisor, "RecordsetStateAfterOperation");
    }
    return operation == roEdit ? rsEditing : operation == roInsert ? rsInserting : rsBrowsing;
}

void QXCheckExecRSOperation(IUnknown* recordset, TQXRecordsetOperation operation, std::string_view callerName,
                            IUnknown* parameter) {
    const bool named = operation >= roEdit && operation <= roSetSimplestConfiguration && operation != roCancelChanges;
    QXCheckExecOperation(recordset, operation, named ? gRSOperationNames[operation].c_str() : "", callerName,
                         parameter);
}

TQXRecordsetAttributes QXRecordsetAttributes(const IUnknown* recordset) {
    const auto attributes = Query<IQXGetAttributes>(recordset);
    return RSAttributesFromLongWord(attributes ? attributes->GetAttributes() : 0);
}

void QXAutoSaveChanges(IUnknown* recordset, std::string_view callerName) {
    if (QXObjectIsInUpdatableState(recordset) && QXRecordsetAttributes(recordset).Contains(raAutoSaveChanges)) {
        QXCheckExecRSOperation(recordset, roLeaveModifyingState, callerName);
    }
}

bool QXConfirmDeletion(const IUnknown* recordset, const std::string& text) {
    if (!recordset) return false;
    return !QXAskBoolean(recordset, bvConfirmDeletions, true) ||
           QXMessageBox(text.empty() ? RStrDeleteRecord.str() : text, svConfirmation, MB_YESNO) == IDYES;
}

std::vector<int> QXSelectedPositions(const IUnknown* control) {
    Ref<IQXGetCount> selection;
    QXGetPropIntfFromIntf(control, kSelectedPositions, selection);
    std::vector<int> positions;
    if (const auto map = Query<IQXMapIntegerOnInteger>(selection)) {
        for (int index = 0; index < selection->GetCount(); ++index)
            positions.push_back(map->MapIntegerOnInteger(index));
    }
    return positions;
}

void QXDoDeletion(IUnknown* recordset, IUnknown* control) {
    const std::vector<int> positions = QXSelectedPositions(control);
    const auto positioned = Query<IQXGetSetPosition>(recordset);
    if (positions.size() > 1 && positioned) {
        if (QXConfirmDeletion(recordset, Format(RStrDeleteRecordsFmt, positions.size())))
            DeleteSelection(*positioned, control, positions);
    } else if (QXConfirmDeletion(recordset)) {
        QXCheckExecRSOperation(recordset, roDelete, "QXDoDeletion");
    }
}

void QXDeleteCascaded(IUnknown* recordset, const std::string& keyValueName,
                      const std::string& parentReferenceValueName) {
    if (keyValueName.empty() || parentReferenceValueName.empty() || !QXIntfIsActive(recordset, false)) return;
    if (QXCanExecOperation(recordset, roDelete) && QXConfirmDeletion(recordset, RStrDeleteCascaded)) {
        Cascade(keyValueName, parentReferenceValueName).Run(recordset);
    }
}

void QXDeleteCascaded(IUnknown* recordset) {
    if (const auto names = CascadedContents(recordset))
        QXDeleteCascaded(recordset, names->GetKeyValueName(), names->GetParentReferenceValueName());
}

void QXInsertChild(IUnknown* recordset) {
    const auto names = CascadedContents(recordset);
    if (!names || IsInserting(recordset)) return;
    const Variant key = QXGetItemValue(recordset, names->GetKeyValueName(), false, "QXInsertChild");
    QXCheckExecRSOperation(recordset, roInsert, "QXInsertChild", names);
    if (IsInserting(recordset))
        QXSetItemValue(recordset, names->GetParentReferenceValueName(), key, false, "QXInsertChild");
}

}  // namespace qx
