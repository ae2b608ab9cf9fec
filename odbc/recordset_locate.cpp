#include "foundation/collections/value_objects.h"
#include "foundation/conversions.h"
#include "foundation/errors/checks.h"
#include "foundation/errors/messages.h"
#include "foundation/keepers.h"
#include "foundation/queries.h"
#include "foundation/text/words.h"
#include "odbc/internal/recordset_searching.h"
#include "odbc/recordset_base.h"
#include "platform/rtl/text/format.h"
#include "recordset/lookups.h"
#include "recordset/sql/sql_text.h"

namespace qx {

namespace {

constexpr char kTokenSeparators[] = ",;() \t\n\r";

TCompareResult Reversed(TCompareResult result) {
    return result == crALessThanB ? crAGreaterThanB : result == crAGreaterThanB ? crALessThanB : result;
}

}  // namespace

void TQXOdbcRecordsetBase::CheckLocateValues(IUnknown* values) {
    constexpr char kRoutine[] = "CheckLoacteValues";
    const int count = CheckedQuery<IQXGetCount>(values, kRoutine)->GetCount();
    if (count == 0) throw EQXException(RStrNoLocateValues, this, kRoutine);
    const auto items = CheckedQuery<IQXGetIntfByPosition>(values, kRoutine);
    const std::string orderBy = GetSQL().IDEGetSQLOrderBy();
    int pos = 1;
    for (int index = 0; index < count; ++index) {
        Ref<IQXGetName> item;
        QXCheckGetIntfByPosition(items, index, item, RStrValue);
        const std::string name = item->GetName();
        const std::string term = QXExtractNextFieldName(pos, orderBy);
        int at = 1;
        if (!QXFindToken(term, name, at, kTokenSeparators, true, true))
            throw EQXException(Format(RStrNotSortedByField, name), this, kRoutine);
    }
}

TCompareResult TQXOdbcRecordsetBase::CompareRowAt(IUnknown* values, int position) {
    SetPosition(position);
    const auto items = CheckedQuery<IQXGetIntfByPosition>(values, "PositionOfNearestValues");
    const int count = CheckedQuery<IQXGetCount>(values, "PositionOfNearestValues")->GetCount();
    const std::string orderBy = GetSQL().IDEGetSQLOrderBy();
    int pos = 1;
    TCompareResult result = crALessThanB;
    for (int index = 0; index < count; ++index) {
        Ref<IQXGetValue> value;
        Ref<IQXGetName> name;
        QXCheckGetIntfByPosition(items, index, value, RStrValue);
        QXCheckGetIntfByPosition(items, index, name, RStrValue);
        const bool matchCase = QXCheckAskBoolean(value, bvMatchCase, "PositionOfNearestValues");
        result = QXCompareVariants(value->GetValue(), GetFieldValue(name->GetName()), matchCase);
        // A descending term sorts the other way round.
        if (QXHasToken(QXExtractNextFieldName(pos, orderBy), "DESC", kTokenSeparators, true, true))
            result = Reversed(result);
        if (result != crAEqualToB) break;
    }
    return result;
}

int TQXOdbcRecordsetBase::PositionOfNearestValues(IUnknown* values) {
    CheckedQuery<IQXGetCount>(values, "PositionOfNearestValues");
    const int count = GetCount();
    if (count <= 0) return 1;
    // The first row that is not before the values.
    int low = 1;
    int high = count + 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        switch (const TCompareResult result = CompareRowAt(values, middle)) {
            case crAGreaterThanB: low = middle + 1; break;
            case crALessThanB:
            case crAEqualToB: high = middle; break;
            default:
                throw EQXException(MsgUnknownValue("TCompareResult", Ord(result)), this, "PositionOfNearestValues");
        }
    }
    return std::min(low, count);
}

bool TQXOdbcRecordsetBase::LocateResult(IUnknown* values, int position) {
    if (IsEmpty()) return false;
    SetPosition(position);
    const auto items = CheckedQuery<IQXGetIntfByPosition>(values, "LocateResult");
    const int count = CheckedQuery<IQXGetCount>(values, "LocateResult")->GetCount();
    for (int index = 0; index < count; ++index) {
        Ref<IQXGetValue> value;
        Ref<IQXGetName> name;
        QXCheckGetIntfByPosition(items, index, value, RStrValue);
        QXCheckGetIntfByPosition(items, index, name, RStrValue);
        if (QXCheckAskInteger(value, ivMatchKind, "LocateResult") != Ord(mkExactMatch)) continue;
        const bool matchCase = QXCheckAskBoolean(value, bvMatchCase, "LocateResult");
        if (QXCompareVariants(value->GetValue(), GetFieldValue(name->GetName()), matchCase) != crAEqualToB)
            return false;
    }
    return true;
}

bool TQXOdbcRecordsetBase::PositionOfValues(IUnknown* values, int& position) {
    CheckedQuery<IQXGetIntfByPosition>(values, "PositionOfValues");
    CheckLocateValues(values);
    return Searching(CNotifyNothing, [&](auto& restore) {
        bool found = false;
        TryFinally(
            [&] {
                LeaveModifyingState();
                position = PositionOfNearestValues(values);
                found = LocateResult(values, position);
                if (!found) position = -1;
            },
            restore);
        return found;
    });
}

bool TQXOdbcRecordsetBase::LocateValues(IUnknown* values) {
    CheckedQuery<IQXGetIntfByPosition>(values, "LocateValues");
    CheckLocateValues(values);
    return Searching(CNotifyPositionChange, [&](auto& restore) {
        bool found = false;
        TryFinally(
            [&] {
                LeaveModifyingState();
                const int position = PositionOfNearestValues(values);
                found = LocateResult(values, position);
                if (found) SetPosition(position);
            },
            [&] {
                if (!found) restore();
            });
        return found;
    });
}

bool TQXOdbcRecordsetBase::LookupValues(const std::string& resultColumns, IUnknown* values) {
    return QXLookupValues(this, values, resultColumns, false);
}

void TQXOdbcRecordsetBase::EnumerateValues(int enumId, IUnknown* sink) {
    inherited::EnumerateValues(enumId, sink);
    const auto listener = Query<IQXTellEnumString>(sink);
    if (!listener) return;
    if (enumId == Ord(eidTableNames)) {
        TStringArray names;
        {
            const Owned<TQXOdbcRecordsetBase> tables = CreateSchemaTablesList(this);
            for (tables->Open(); tables->ODBCFetchSucess(); tables->MoveToNext())
                names.push_back(VarToStr(tables->GetFieldValue(CTableNameColumn)));
        }
        for (const std::string& name : names) listener->TellEnumString(this, enumId, name);
    } else if (enumId == Ord(eidFieldNames)) {
        const auto disabler = New<TQXNotificationDisabler>(this, CNotifyPositionChange, CNotifyPositionChange);
        const auto open = New<TQXActiveKeeper>(this, true);
        for (TQXOdbcField* field : std::vector(fields_)) {
            if (field->GetPosition() != 0 || attributes_.Contains(raExposeBookmarkColumn))
                TryIgnore([&] { listener->TellEnumString(this, enumId, field->GetName()); });
        }
    }
}

}  // namespace qx
