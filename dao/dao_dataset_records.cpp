// Fields, record buffers and bookmarks; the record count, positions and moves; editing.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "dao/dao_dataset.h"
#include "dao/dao_guard.h"
#include "foundation/conversions.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr ResourceString kNotOnRecord =
    "The Record to be changed cannot be reached any more. No other Record has been changed.";
constexpr ResourceString kAbsolutePositionType =
    "The AbsolutePosition Property can only be used with Recordsets of Type rtQuery, rtSnapShot or rtStoredProcedure.";

/// The engine's edit mode while there is no recordset: neither an edit nor an addition.
constexpr int kNoRecordsetEditMode = 0x7000;

/// A bookmark's bytes as `VarByteArrayToStr` gives them, without copying them.
std::string_view BookmarkBytes(const Variant& value) {
    return value.IsBytes() ? std::string_view(value.Text()) : std::string_view();
}

struct TypeRule {
    TFieldType type;
    /// -1: the engine's size; 0: none.
    int size;
};

TypeRule FieldTypeOf(dao::Field& field) {
    switch (field.GetType()) {
        case dao::dbBoolean: return {ftBoolean, 0};
        case dao::dbByte:
        case dao::dbInteger: return {ftSmallint, 0};
        case dao::dbLong: return {(field.GetAttributes() & dao::dbAutoIncrField) ? ftAutoInc : ftInteger, 0};
        case dao::dbCurrency: return {ftCurrency, 0};
        case dao::dbSingle:
        case dao::dbDouble:
        case dao::dbNumeric:
        case dao::dbDecimal:
        case dao::dbFloat: return {ftFloat, 0};
        case dao::dbDate:
        case dao::dbTime:
        case dao::dbTimeStamp: return {ftDateTime, 0};
        case dao::dbBinary: return {ftBytes, -1};
        case dao::dbText: return {ftString, field.GetSize() == 0 ? 200 : field.GetSize()};
        case dao::dbLongBinary: return {ftBlob, -1};
        case dao::dbMemo: return {ftMemo, -1};
        case dao::dbGUID: return {ftString, 50};
        case dao::dbBigInt: return {ftLargeint, 0};
        case dao::dbVarBinary: return {ftVarBytes, -1};
        case dao::dbChar: return {ftString, field.GetSize() <= 1 ? 200 : field.GetSize()};
        default: return {ftUnknown, 0};
    }
}

/// Read as the signed little-endian number that the engine's bookmarks are.
std::int32_t BookmarkNumber(const TBookmark& bookmark) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && i < bookmark.size(); ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bookmark[i])) << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

// Field definitions and offsets.

void TQXDaoBaseDataset::InternalInitFieldDefs() {
    if (!COMObjDefined()) CreateCOMObject();
    Assert(COMObjDefined(), "COMObjDefined");
    const Ref<dao::Fields> fields = recordset_->GetFields();
    Assert(fields != nullptr, "COMRecordset.Fields <> nil");
    TFieldDefs& definitions = GetFieldDefs();
    definitions.Clear();
    const bool required = GetAttributes().Contains(daRetrieveFieldRequiredAttributesOnOpen);
    for (int i = 0; i < fields->GetCount(); ++i) {
        const Ref<dao::Field> field = fields->GetItem(i);
        if (GetOptions().Contains(roDontShowSystemFields) && (field->GetAttributes() & dao::dbSystemField)) continue;
        const TypeRule rule = FieldTypeOf(*field);
        if (rule.type == ftUnknown) continue;
        std::string name = field->GetName();
        for (int counter = 1; definitions.Find(name); ++counter) name = Format("%s_%d", field->GetName(), counter);
        TFieldDef& definition = definitions.Add(name, rule.type, rule.size < 0 ? field->GetSize() : rule.size,
                                                required && field->GetRequired());
        definition.FieldNo = i + 1;
        if (!field->GetDataUpdatable()) definition.Attributes.Include(TFieldAttribute::faReadOnly);
    }
}

void TQXDaoBaseDataset::InitFieldOffsets() {
    Assert(COMObjDefined(), "COMObjDefined");
    const Ref<dao::Fields> fields = recordset_->GetFields();
    Assert(fields != nullptr, "COMRecordset.Fields <> nil");
    const int count = fields->GetCount();
    const auto daoNumber = [&](const std::string& name) {
        for (int i = 0; i < count; ++i) {
            if (AnsiSameText(fields->GetItem(i)->GetName(), name)) return i + 1;
        }
        return -1;
    };
    int offset = 0;
    int k = 1;
    for (TField* field : GetFields()) {
        switch (field->GetFieldKind()) {
            case fkData: {
                // A repeated column is defined under another name than the engine's, so its definition tells.
                const TFieldDef* definition = GetFieldDefs().Find(field->GetFieldName());
                field->SetFieldNo(definition ? definition->FieldNo : daoNumber(field->GetFieldName()));
                field->SetOffset(kNoSlot);
                break;
            }
            case fkCalculated:
            case fkLookup:
                field->SetFieldNo(count + k++);
                field->SetOffset(offset);
                offset += FieldBufferSize(*field) + 1;
                break;
            default: field->SetFieldNo(-1); field->SetOffset(kNoSlot);
        }
    }
}

// Record buffers.

TQXDaoBaseDataset::BookmarkInfoRecord* TQXDaoBaseDataset::InfoIn(TRecordBuffer buffer) const {
    return buffer ? reinterpret_cast<BookmarkInfoRecord*>(BookmarkInfo(buffer)) : nullptr;
}

void TQXDaoBaseDataset::InternalInitRecord(TRecordBuffer buffer) {
    if (buffer) inherited::InternalInitRecord(buffer);
}

TModifyFlag TQXDaoBaseDataset::GetModifyFlag(TRecordBuffer buffer) { return buffer ? InfoIn(buffer)->modify : mfNone; }

void TQXDaoBaseDataset::SetModifyFlag(TRecordBuffer buffer, TModifyFlag value) {
    if (buffer) InfoIn(buffer)->modify = value;
}

TBookmarkFlag TQXDaoBaseDataset::GetBookmarkFlag(TRecordBuffer buffer) {
    return buffer ? InfoIn(buffer)->place : bfCurrent;
}

void TQXDaoBaseDataset::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag value) {
    if (buffer) InfoIn(buffer)->place = value;
}

Variant TQXDaoBaseDataset::GetRecordBufferBookmark(TRecordBuffer buffer) {
    const BookmarkInfoRecord* info = InfoIn(buffer);
    if (!info || !info->hasBookmark) return {};
    return Variant::Bytes(std::string(info->bookmark, kBookmarkSize));
}

void TQXDaoBaseDataset::SetRecordBufferBookmark(TRecordBuffer buffer, const Variant& value) {
    PutBookmark(buffer, BookmarkBytes(value));
}

void TQXDaoBaseDataset::PutBookmark(TRecordBuffer buffer, std::string_view bytes) {
    BookmarkInfoRecord* info = InfoIn(buffer);
    if (!info) return;
    info->hasBookmark = !bytes.empty();
    std::memset(info->bookmark, 0, kBookmarkSize);
    std::memcpy(info->bookmark, bytes.data(), std::min<std::size_t>(bytes.size(), kBookmarkSize));
}

void TQXDaoBaseDataset::AssignRecordBufferBookmark(TRecordBuffer buffer) {
    const Variant bookmark = GetCOMBookmark();
    cursor_at_.assign(BookmarkBytes(bookmark));
    PutBookmark(buffer, BookmarkBytes(bookmark));
}

TBookmark TQXDaoBaseDataset::GetBookmarkData(TRecordBuffer buffer) {
    const BookmarkInfoRecord* info = InfoIn(buffer);
    return info && info->hasBookmark ? TBookmark(info->bookmark, kBookmarkSize) : TBookmark();
}

void TQXDaoBaseDataset::SetBookmarkData(TRecordBuffer buffer, const TBookmark& bookmark) {
    if (buffer && !bookmark.empty()) SetRecordBufferBookmark(buffer, Variant::Bytes(bookmark.substr(0, kBookmarkSize)));
}

// The engine's bookmarks.

Variant TQXDaoBaseDataset::GetCOMBookmark() {
    return Member("GetCOMBookmark", Variant(), [](dao::Recordset& rows) { return rows.GetBookmark(); });
}

bool TQXDaoBaseDataset::MoveToCOMBookmark(const Variant& value) {
    if (value.IsEmpty() || !COMObjDefined()) return true;
    try {
        cursor_at_.clear();
        recordset_->SetBookmark(value);
        cursor_at_.assign(BookmarkBytes(value));
        CursorMoved();
        return true;
    } catch (const Exception& error) {
        cursor_at_.clear();
        CursorPosChanged();
        if (!OnInvalidBookmark) QXDBRaiseLastError(this, "SetCOMBookmark");
        OnInvalidBookmark(*this, VarByteArrayToStr(value), error);
        return false;
    }
}

void TQXDaoBaseDataset::SetCOMBookmark(const Variant& value) { MoveToCOMBookmark(value); }

bool TQXDaoBaseDataset::Bookmarkable() {
    return Member("Bookmarkable", false, [](dao::Recordset& rows) { return rows.GetBookmarkable(); });
}

void TQXDaoBaseDataset::InternalGotoBookmark(const TBookmark& bookmark) {
    if (COMObjDefined() && !bookmark.empty()) SetCOMBookmark(Variant::Bytes(bookmark.substr(0, kBookmarkSize)));
}

bool TQXDaoBaseDataset::CursorIsOnRecord(TRecordBuffer buffer) const {
    const BookmarkInfoRecord* info = buffer ? InfoIn(buffer) : nullptr;
    return info && info->hasBookmark && info->modify != mfInserted && cursor_at_.Is(info->bookmark);
}

void TQXDaoBaseDataset::InternalSetToRecord(TRecordBuffer buffer) {
    const BookmarkInfoRecord* info = InfoIn(buffer);
    if (!info || IsEmpty() || !info->hasBookmark || info->modify == mfInserted || CursorIsOnRecord(buffer)) return;
    SetCOMBookmark(GetRecordBufferBookmark(buffer));
}

bool TQXDaoBaseDataset::BookmarkValid(const TBookmark& bookmark) {
    if (!COMObjDefined() || bookmark.empty() || IsEmpty()) return false;
    bool valid = false;
    try {
        valid = MoveToCOMBookmark(Variant::Bytes(bookmark.substr(0, kBookmarkSize)));
    } catch (...) {
        valid = false;
    }
    CursorPosChanged();
    return valid;
}

int TQXDaoBaseDataset::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
    Assert(GetBookmarkSize() == kBookmarkSize, "Sizeof(Mark1) = BookmarkSize");
    if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : a.empty() ? 1 : -1;
    const std::int32_t first = BookmarkNumber(a);
    const std::int32_t second = BookmarkNumber(b);
    return first < second ? -1 : first > second ? 1 : 0;
}

void TQXDaoBaseDataset::CheckOnActiveRecord(std::string_view routine) {
    const TRecordBuffer buffer = ActiveBuffer();
    const Variant wanted = GetRecordBufferBookmark(buffer);
    if (wanted.IsEmpty() || GetModifyFlag(buffer) == mfInserted) return;
    Variant current;
    try {
        current = recordset_->GetBookmark();
    } catch (const Exception&) {
        // No current record: not the one wanted.
    }
    if (current != wanted) throw EQXDBError(kNotOnRecord, this, routine);
}

// Count and positions.

int TQXDaoBaseDataset::GetRecordCount() {
    if (!COMObjDefined()) return 0;
    if (GetState() == dsSetKey) return 1;
    return QXDBGuard(this, "GetRecordCount", [this] {
        if (auto_fill_up_record_set_ && !record_set_filled_up_) FillUpRecordSet();
        return recordset_->GetRecordCount();
    });
}

void TQXDaoBaseDataset::FillUpRecordSet() {
    if (!COMObjDefined() || GetRecordSetType() == rtTable) return;
    if (!ComRecordsetEmpty()) {
        MoveLast(0);
        if (IsEmpty()) {
            InternalFirst();
            CursorPosChanged();
        } else {
            SetToActiveRecord();
        }
    }
    record_set_filled_up_ = true;
}

int TQXDaoBaseDataset::GetRecNo() {
    if (!COMObjDefined() || ComRecordsetEmpty()) return 0;
    return QXDBGuard(this, "GetRecNo", [this] {
        SetToActiveRecord();
        if (IsPositionedByNumber()) return recordset_->GetAbsolutePosition() + 1;
        if (GetRecordSetType() != rtTable && GetRecordSetType() != rtDynamic) return 0;
        const double percent = recordset_->GetPercentPosition();
        return static_cast<int>(std::nearbyint(percent / 100.0 * GetRecordCount())) + 1;
    });
}

void TQXDaoBaseDataset::SetRecNo(int value) {
    if (!COMObjDefined()) return;
    QXDBGuard(this, "SetRecNo", [&] {
        CheckBrowseMode();
        const int count = GetRecordCount();
        const int position = QXBoundedInt(value - 1, 0, count - 1, true);
        cursor_at_.clear();
        if (IsPositionedByNumber()) {
            recordset_->SetAbsolutePosition(position);
        } else if ((GetRecordSetType() == rtTable || GetRecordSetType() == rtDynamic) && count > 0) {
            // One record is at 0 percent; there is no other place for it.
            const float percent =
                count == 1 ? 0.0F : static_cast<float>(position) / static_cast<float>(count - 1) * 100;
            recordset_->SetPercentPosition(percent);
        }
        ResyncWithScroll({rmExact, rmCenter});
    });
}

float TQXDaoBaseDataset::GetPercentPosition() {
    return Member("GetPercentPosition", 0.0F, [this](dao::Recordset& rows) {
        SetToActiveRecord();
        return rows.GetPercentPosition();
    });
}

void TQXDaoBaseDataset::SetPercentPosition(float value) {
    if (!COMObjDefined() || value < 0.0F) return;
    Member("SetPercentPosition", [&](dao::Recordset& rows) {
        CheckBrowseMode();
        rows.SetPercentPosition(value);
    });
    ResyncWithScroll({rmExact, rmCenter});
}

int TQXDaoBaseDataset::GetAbsolutePosition() {
    if (!COMObjDefined()) return 0;
    if (!IsPositionedByNumber()) throw EQXDBError(kAbsolutePositionType, this, "GetAbsolutePosition");
    return Member("GetAbsolutePosition", 0, [this](dao::Recordset& rows) {
        SetToActiveRecord();
        return rows.GetAbsolutePosition();
    });
}

void TQXDaoBaseDataset::SetAbsolutePosition(int value) {
    if (!COMObjDefined() || value < 0) return;
    if (!IsPositionedByNumber()) throw EQXDBError(kAbsolutePositionType, this, "SetAbsolutePosition");
    Member("SetAbsolutePosition", [&](dao::Recordset& rows) {
        CheckBrowseMode();
        rows.SetAbsolutePosition(value);
    });
    ResyncWithScroll({rmExact, rmCenter});
}

// Moves.

bool TQXDaoBaseDataset::ComBOF() { return !COMObjDefined() || recordset_->GetBOF(); }

bool TQXDaoBaseDataset::ComEOF() { return !COMObjDefined() || recordset_->GetEOF(); }

void TQXDaoBaseDataset::MoveFirst() {
    Member("MoveFirst", [this](dao::Recordset& rows) {
        rows.MoveFirst();
        CursorMoved();
    });
}

void TQXDaoBaseDataset::MoveNext() {
    Member("MoveNext", [this](dao::Recordset& rows) {
        rows.MoveNext();
        CursorMoved();
    });
}

void TQXDaoBaseDataset::MovePrevious() {
    Member("MovePrevious", [this](dao::Recordset& rows) {
        rows.MovePrevious();
        CursorMoved();
    });
}

void TQXDaoBaseDataset::MoveLast(int options) {
    Member("MoveLast", [&](dao::Recordset& rows) {
        rows.MoveLast(options);
        record_set_filled_up_ = true;
        CursorMoved();
    });
}

void TQXDaoBaseDataset::Move(int rows, const Variant& startBookmark) {
    Member("Move", [&](dao::Recordset& recordset) {
        recordset.Move(rows, startBookmark);
        CursorMoved();
    });
}

void TQXDaoBaseDataset::_30_MoveLast() {
    Member("_30_MoveLast", [this](dao::Recordset& rows) {
        rows._30_MoveLast();
        CursorMoved();
    });
}

void TQXDaoBaseDataset::InternalFirst() {
    if (ComRecordsetEmpty()) return;
    Member("InternalFirst", [this](dao::Recordset& rows) {
        rows.MoveFirst();
        if (!rows.GetBOF()) rows.MovePrevious();
        CursorMoved();
    });
}

void TQXDaoBaseDataset::InternalLast() {
    if (ComRecordsetEmpty()) return;
    Member("InternalLast", [this](dao::Recordset& rows) {
        // Before each append the cursor mostly stands on the last record, the one posted before: one step will do.
        if (!rows.GetEOF()) rows.MoveNext();
        if (!rows.GetEOF()) {
            rows.MoveLast();
            rows.MoveNext();
        }
        record_set_filled_up_ = true;
        CursorMoved();
    });
}

// Editing.

void TQXDaoBaseDataset::DAOEdit() {
    Member("COMEdit", [](dao::Recordset& rows) { rows.Edit(); });
}

void TQXDaoBaseDataset::InternalEdit() {
    QXDBGuard(this, "InternalEdit", [this] { inherited::InternalEdit(); });
}

void TQXDaoBaseDataset::ComEdit() {
    if (COMObjDefined()) CheckOnActiveRecord("COMEdit");
    DAOEdit();
}

void TQXDaoBaseDataset::AddNew() {
    if (EditMode() != dao::dbEditNone) return;
    Member("AddNew", [](dao::Recordset& rows) { rows.AddNew(); });
}

int TQXDaoBaseDataset::EditMode() {
    return DaoCall(this, COMObjDefined(), "EditMode", kNoRecordsetEditMode,
                   [this] { return static_cast<int>(recordset_->GetEditMode()); });
}

void TQXDaoBaseDataset::Update(int updateType, bool force) {
    if ((EditMode() & 3) == 0) return;
    Member("Update", [&](dao::Recordset& rows) { rows.Update(updateType, force); });
}

void TQXDaoBaseDataset::CancelUpdate(int updateType) {
    if ((EditMode() & 3) == 0) return;
    Member("CancelUpdate", [&](dao::Recordset& rows) { rows.CancelUpdate(updateType); });
}

void TQXDaoBaseDataset::DAOClose() {
    Member("DAOClose", [](dao::Recordset& rows) { rows.Close(); });
}

void TQXDaoBaseDataset::ComPost() {
    Assert(COMObjDefined(), "COMObjDefined");
    Update(dao::dbUpdateRegular, false);
    const Variant posted = recordset_->GetLastModified();
    SetRecordBufferBookmark(ActiveBuffer(), posted);
    SetCOMBookmark(posted);
}

void TQXDaoBaseDataset::InternalDelete() {
    if (!COMObjDefined()) return;
    Member("InternalDelete", [this](dao::Recordset& rows) {
        CheckOnActiveRecord("InternalDelete");
        rows.Delete();
        rows.MoveNext();
    });
}

bool TQXDaoBaseDataset::GetCanModify() { return Updatable() || GetState() == dsSetKey; }

}  // namespace qx
