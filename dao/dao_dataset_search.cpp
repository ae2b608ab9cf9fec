// Finding, seeking and locating.

#include <array>
#include <optional>

#include "comdataset/db_helpers.h"
#include "dao/dao_dataset.h"
#include "dao/dao_guard.h"
#include "foundation/errors/messages.h"
#include "foundation/system/system_objects.h"
#include "foundation/text/string_utils.h"
#include "foundation/vocabulary.h"
#include "platform/com/ole_error.h"
#include "platform/rtl/library.h"
#include "platform/rtl/text/format.h"
#include "recordset/recordset_types.h"

namespace qx {
namespace {

constexpr ResourceString kNoMatchType =
    "The NoMatch Property can only be used with Recordsets of Type rtTable, rtQuery, rtStoredProcedure or rtSnapShot "
    "in a Workspace of Type wtUseJet.";
constexpr ResourceString kJetOnly =
    "The Operation '%s' is only supported for Recordsets created in a Workspace of type "
    "'wtUseJet'";
constexpr ResourceString kNoIndex = "No Index found that matches the Field(s): '%s'.";
constexpr ResourceString kLocateType =
    "Locate only supported for Recordsets of Type rtTable, rtQuery, rtStoredProcedure and rtSnapshot";

/// The member, then its arguments.
constexpr std::array<std::u16string_view, 15> CSeekArgNames{u"Seek", u"Comparison", u"Key1",  u"Key2",  u"Key3",
                                                            u"Key4", u"Key5",       u"Key6",  u"Key7",  u"Key8",
                                                            u"Key9", u"Key10",      u"Key11", u"Key12", u"Key13"};
constexpr int kMaxSeekArguments = 14;

void OleCheck(HRESULT result) {
    if (!Succeeded(result)) throw EOleSysError(HRErrorMsg(result), result);
}

/// Translated once for the process, on the first Seek; the library lets it go when it is unloaded.
Global<std::optional<std::array<DISPID, 15>>> gSeekDispIDs;

const std::array<DISPID, 15>& SeekDispIDs(IDispatch& dispatch) {
    std::optional<std::array<DISPID, 15>>& ids = *gSeekDispIDs;
    if (!ids) {
        std::array<DISPID, 15> translated{};
        OleCheck(dispatch.GetIDsOfNames(CSeekArgNames, translated));
        ids = translated;
    }
    return *ids;
}

}  // namespace

void ReleaseSeekDispIDs() { gSeekDispIDs->reset(); }

bool TQXDaoBaseDataset::NoMatch() {
    if (!COMObjDefined()) return true;
    const TRecordSetType type = GetRecordSetType();
    if (WorkspaceType() != wtUseJet || !(type == rtTable || IsPositionedByNumber())) {
        throw EQXDBError(kNoMatchType, this, "NoMatch");
    }
    return Member("NoMatch", true, [](dao::Recordset& rows) { return rows.GetNoMatch(); });
}

void TQXDaoBaseDataset::COMFindFirst(const std::string& criteria) {
    Member("COMFindFirst", [&](dao::Recordset& rows) { rows.FindFirst(criteria); });
}

void TQXDaoBaseDataset::COMFindLast(const std::string& criteria) {
    Member("FindLast", [&](dao::Recordset& rows) { rows.FindLast(criteria); });
}

void TQXDaoBaseDataset::COMFindNext(const std::string& criteria) {
    Member("COMFindNext", [&](dao::Recordset& rows) { rows.FindNext(criteria); });
}

void TQXDaoBaseDataset::COMFindPrevious(const std::string& criteria) {
    Member("COMFindPrevious", [&](dao::Recordset& rows) { rows.FindPrevious(criteria); });
}

bool TQXDaoBaseDataset::SearchForRecord(const std::string& criteria, TFindRecordProc findMethod, bool syncCursor) {
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    if (WorkspaceType() != wtUseJet) throw EQXDBError(Format(kJetOnly, "SearchForRecord"), this, "SearchForRecord");
    if (!COMObjDefined()) return false;
    SetToActiveRecord();
    (this->*findMethod)(criteria);
    if (NoMatch()) return false;
    if (syncCursor) ResyncWithScroll({rmExact, rmCenter});
    return true;
}

bool TQXDaoBaseDataset::Seek(const std::string& comparison, const Variant& keyValues, bool syncCursor) {
    if (!COMObjDefined()) return false;
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    CheckWorkspaceType(wtUseJet, MethodText("Seek"));
    IDispatch& dispatch = *recordset_;
    const std::array<DISPID, 15>& ids = SeekDispIDs(dispatch);
    const int count = std::min(VarArrayElemCount(keyValues) + 1, kMaxSeekArguments);
    std::vector<Variant> arguments(static_cast<std::size_t>(count));
    arguments[0] = Variant::OleStr(comparison);
    for (int i = 1; i < count; ++i) OleVarFromVariant(arguments[i], VarValueByIdx(keyValues, i - 1));
    QXDBGuard(this, "Seek", [&] {
        EXCEPINFO exception;
        const DISPPARAMS params{arguments, std::span(ids).subspan(1, arguments.size())};
        const HRESULT result = dispatch.Invoke(ids[0], DISPATCH_METHOD, params, nullptr, &exception);
        if (result == DISP_E_EXCEPTION)
            throw EOleException(Format("%s", exception.Description), result, exception.Source);
        OleCheck(result);
    });
    if (NoMatch()) {
        CursorPosChanged();
        return false;
    }
    if (syncCursor) ResyncWithScroll({rmExact, rmCenter});
    return true;
}

void TQXDaoBaseDataset::FindNearest(const std::vector<Variant>& keyValues) {
    if (keyValues.size() == 1) {
        Seek(">=", VarRecToOleVariant(keyValues.front()), true);
        return;
    }
    std::vector<Variant> converted;
    for (const Variant& value : keyValues) converted.push_back(VarRecToOleVariant(value));
    Seek(">=", Variant::Array(std::move(converted)), true);
}

bool TQXDaoBaseDataset::LocateWithSeek(const Variant& keyValues, TLocateOptions options, bool syncCursor) {
    return Seek(options.Contains(loPartialKey) ? ">=" : "=", keyValues, syncCursor);
}

std::string TQXDaoBaseDataset::SQLPrefixPattern(std::string literal) const {
    // A character in brackets stands for itself; a driver behind an ODBC workspace also knows "%" and "_".
    const std::string_view specials = WorkspaceType() == wtUseJet ? "*?#[" : "*?#[%_";
    for (std::size_t i = literal.size() - 1; i-- > 1;) {
        if (specials.find(literal[i]) == specials.npos) continue;
        literal.insert(i + 1, 1, ']');
        literal.insert(i, 1, '[');
    }
    return literal.insert(literal.size() - 1, SQLWildcardChar());
}

bool TQXDaoBaseDataset::LocateWithFindFirst(const std::string& keyFields, const Variant& keyValues,
                                            TLocateOptions options, bool syncCursor) {
    const std::string criteria = BuildLocateSQLCriteria(keyFields, keyValues, options);
    if (criteria.empty()) return false;
    return SearchForRecord(criteria, &TQXDaoBaseDataset::COMFindFirst, syncCursor);
}

bool TQXDaoBaseDataset::LocateRecord(const std::string& keyFields, const Variant& keyValues, TLocateOptions options,
                                     bool syncCursor) {
    if (!COMObjDefined()) return false;
    const TRecordSetType type = GetRecordSetType();
    if (type == rtTable) {
        const std::string fields = QXReplaceChars(keyFields, ",", ";");
        const bool covered =
            !GetIndex().empty() && AnsiCompareText(FieldsOfIndex(GetIndex()), QXStrip(fields, " ;")) == 0;
        if (!covered) SetIndex(IndexForFields(fields));
        if (GetIndex().empty()) throw EQXDBError(Format(kNoIndex, keyFields), this, "LocateRecord");
        return LocateWithSeek(keyValues, options, syncCursor);
    }
    if (IsPositionedByNumber()) return LocateWithFindFirst(keyFields, keyValues, options, syncCursor);
    throw EQXDBError(kLocateType, this, "LocateRecord");
}

}  // namespace qx
