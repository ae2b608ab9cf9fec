#include "recordset/lookups.h"

#include <numeric>
#include <optional>

#include "foundation/interfaces.h"
#include "foundation/keepers.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "foundation/system/system_objects.h"
#include "foundation/text/string_utils.h"
#include "recordset/internal/items.h"
#include "recordset/named_value_lists.h"
#include "recordset/record_operations.h"
#include "recordset/sql/conditions.h"

namespace qx {

namespace {

constexpr char kContentsRoutine[] = "BuildContentsString";

/// A copy of a statement, and the clauses of its SQL.
struct StatementCopy {
    explicit StatementCopy(const IUnknown* source) {
        const auto original = Query<IQXCreateCopyQI>(source);
        result = original ? original->CreateCopyQI(statement) : E_NOINTERFACE;
        if (Succeeded(result)) result = QXGetPropIntfFromIntf(statement, "SQL", clauses);
    }

    HRESULT result;
    Ref<IUnknown> statement;
    Ref<IQXSqlStatementParts> clauses;
};

std::vector<int> PositionsToList(IUnknown* recordset, const IUnknown* control) {
    std::vector<int> positions = QXSelectedPositions(control ? control : recordset);
    if (positions.empty()) {
        positions.resize(std::max(CheckedQuery<IQXGetCount>(recordset, kContentsRoutine)->GetCount(), 0));
        std::iota(positions.begin(), positions.end(), 1);
    }
    return positions;
}

}  // namespace

bool QXLookupValues(const IUnknown* source, IUnknown* values, const std::string& condition, bool replaceWhere) {
    const auto items = Query<IQXGetIntfByPosition>(values);
    if (condition.empty() || !items || QXIntfIsEmpty(values, true)) return false;
    const StatementCopy copy(source);
    if (Failed(copy.result) || !Query<IQXUnidirectionalCursor>(copy.statement) ||
        !Query<IQXGetIntfByName>(copy.statement))
        return false;

    QXCheckExecRSOperation(copy.statement, roSetSimplestConfiguration, "QXLookupValues");
    copy.clauses->SetSQLWhere(JoinSQLConditions(replaceWhere ? "" : copy.clauses->GetSQLWhere(), condition));
    QXSetIntfActive(copy.statement, true, "QXLookupValues");

    const bool found = !QXIntfIsEmpty(copy.statement, true);
    for (int position = 0, count = Query<IQXGetCount>(values)->GetCount(); position < count; ++position) {
        Ref<IQXGetSetValue> item;
        if (Failed(items->GetIntfByPosition(position, item))) continue;
        const auto name = Query<IQXGetName>(item);
        item->SetValue(found && name ? QXGetItemValue(copy.statement, name->GetName(), true) : Null);
    }
    return found;
}

OleVariant QXLookupValue(const IUnknown* source, const std::string& fieldName, const std::string& condition,
                         bool replaceWhere) {
    const auto values = New<TQXNameAndValueList>(TStringArray{fieldName}, false);
    return QXLookupValues(source, values, condition, replaceWhere) ? QXGetItemValue(values, 0, false, "QXLookupValue")
                                                                   : Null;
}

HRESULT QXGetSubItemsBySQL(const IUnknown* source, const std::string& name, const OleVariant& value,
                           const IntfOut& intf, SqlDialect dialect) {
    if (!source || name.empty()) return E_INVALIDARG;
    const StatementCopy copy(source);
    if (Failed(copy.result)) return copy.result;
    copy.clauses->SetSQLWhere(RestrictSQLCondition(copy.clauses->GetSQLWhere(), name, value, dialect));
    return copy.statement->QueryInterface(intf);
}

void QXBuildContentsString(IUnknown* recordset, OpenArray<std::string> fieldNames, const IUnknown* control,
                           bool withHeader, const std::string& columnSeparator, const std::string& lineSeparator,
                           std::string& contents) {
    if (!recordset || fieldNames.empty()) return;
    const auto states = CheckedQuery<IQXSaveRestoreState>(recordset, kContentsRoutine);
    const auto fields = CheckedQuery<IQXGetIntfByName>(recordset, kContentsRoutine);
    const auto cursor = CheckedQuery<IQXGetSetPosition>(recordset, kContentsRoutine);

    // Separators go from the end only: those at the start keep a row with empty cells in its columns.
    const auto addLine = [&](const auto& cellOf) {
        std::string line;
        for (const std::string& name : fieldNames) {
            if (const std::optional<std::string> cell = cellOf(name)) line += *cell + columnSeparator;
        }
        line = QXStripRight(line, columnSeparator);
        if (!line.empty()) contents += line + lineSeparator;
    };
    const auto addLines = [&] {
        QXCheckExecRSOperation(recordset, roLeaveModifyingState, kContentsRoutine);
        if (withHeader) addLine([](const std::string& name) { return name; });
        for (const int position : PositionsToList(recordset, control)) {
            cursor->SetPosition(position);
            addLine([&](const std::string& name) {
                const auto field = ItemByName<IQXGetDisplayText>(fields, name);
                return field ? std::optional(field->GetDisplayText()) : std::nullopt;
            });
        }
        contents = QXStripRight(QXStripLeft(contents, lineSeparator), columnSeparator + lineSeparator);
    };

    const auto waitCursor = New<TQXTempCursor>(gDBWaitCursor);
    QXAutoSaveChanges(recordset, kContentsRoutine);
    const auto quiet = New<TQXNotificationDisabler>(recordset, CNotifyNothing, CNotifyNothing);
    const Ref<IUnknown> state = states->CaptureState();
    TryFinally(addLines, [&] { states->RestoreState(state); });
}

}  // namespace qx
