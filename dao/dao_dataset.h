#pragma once

#include <cstring>
#include <string>

#include "comdataset/com_dataset.h"
#include "dao/dao_database.h"
#include "dao/dao_guard.h"

namespace qx {

enum class TRecordSetOption {
    roDenyWrite,
    roDenyRead,
    roReadOnly,
    roAppendOnly,
    roInconsistent,
    roConsistent,
    roSQLPassThrough,
    roFailOnError,
    roForwardOnly,
    roSeeChanges,
    roRunAsync,
    roExecDirect,
    roDontShowSystemFields
};
using enum TRecordSetOption;
using TRecordSetOptions = Set<TRecordSetOption>;

enum class TODBCUpdateOption {
    ouCriteriaKey,
    ouCriteriaModValues,
    ouCriteriaAllCols,
    ouCriteriaTimestamp,
    ouCriteriaDeleteInsert,
    ouCriteriaUpdate
};
using enum TODBCUpdateOption;
using TODBCUpdateOptions = Set<TODBCUpdateOption>;

inline constexpr TODBCUpdateOptions kDefaultODBCUpdateOptions{ouCriteriaKey, ouCriteriaUpdate};

using TRecordSetNotifyEvent = Event<void(TQXDaoBaseDataset& sender)>;
using TInvalidBookmarkEvent =
    Event<void(TQXDaoBaseDataset& sender, const std::string& bookmark, const Exception& error)>;
using TFindRecordProc = void (TQXDaoBaseDataset::*)(const std::string& criteria);

/// A dataset whose rows live in one DAO recordset, opened in the database component of `DAODatabase`. The workspace's
/// type decides which recordset types and lock strategies it takes.
class TQXDaoBaseDataset : public TQXComDataset {
    QX_CLASS(TQXDaoBaseDataset, TQXComDataset);

public:
    /// Whoever moves the recordset through this is expected to call `CursorPosChanged` afterwards.
    Ref<dao::Recordset> COMRecordset() const;
    TWorkspaceTypes WorkspaceType() const;
    /// Throws EQXDBError unless the workspace is of the required type; never while a form file is read.
    void CheckWorkspaceType(TWorkspaceTypes required, const std::string& what);
    /// Applies the lock strategy again, which throws when it does not suit the workspace.
    void ValidateProperties();
    void CheckForAbleToOpen();
    int BuildDAOOptionsForCOMObj();
    void COMReOpen();
    /// Closes this dataset, takes the database first and then the other settings, and opens it when the source is.
    void Assign(TPersistent* source) override;
    bool InTransaction() override;
    void Requery() override;

    // Settings.
    TQXDaoDataBase* GetDAODatabase() const { return dao_database_; }
    void SetDAODatabase(TQXDaoDataBase* value);
    void SetRecordSetType(TRecordSetType value) override;
    TRecordSetOptions GetOptions() const { return options_; }
    void SetOptions(TRecordSetOptions value);
    void SetLockStrategy(TLockStrategy value) override;
    TODBCUpdateOptions GetODBCUpdateOptions() const { return odbc_update_options_; }
    void SetODBCUpdateOptions(TODBCUpdateOptions value);
    bool GetLockEditedPages() const { return lock_edited_pages_; }
    void SetLockEditedPages(bool value);
    int GetBatchInstructionCount() const { return batch_instruction_count_; }
    void SetBatchInstructionCount(int value);
    int GetCachedRecordCount() const { return cached_record_count_; }
    void SetCachedRecordCount(int value);
    bool GetAutoFillUpRecordSet() const { return auto_fill_up_record_set_; }
    void SetAutoFillUpRecordSet(bool value) { auto_fill_up_record_set_ = value; }
    /// Whether the recordset has reached its last record since it was made, so that its count is complete.
    bool RecordSetFilledUp() const { return record_set_filled_up_; }

    // Bookmarks of the engine: four bytes in a byte array.
    Variant GetCOMBookmark();
    void SetCOMBookmark(const Variant& value);
    Variant GetRecordBufferBookmark(TRecordBuffer buffer);
    void SetRecordBufferBookmark(TRecordBuffer buffer, const Variant& value);
    bool Bookmarkable();
    bool BookmarkValid(const TBookmark& bookmark) override;
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) override;

    // Indexes, names and the SQL text.
    void SetIndex(const std::string& value) override;
    void UpdateIndexDefs() override;
    void GetIndexNames(const TGetNameProc& proc) override;
    void GetTableNames(const TGetNameProc& proc) override;
    void GetStoredProcNames(const TGetNameProc& proc) override;
    void GetViewNames(const TGetNameProc&) override {}
    TStrings& GetSQL() override;
    /// Normalises the text for the engine, in the caller's list too; a stored procedure's goes to the stored query.
    void SetSQL(TStrings* value) override;
    void SetSQLText(const std::string& value) override;
    /// The text for the engine: one ";" at the end, "*" for "%" in LIKE patterns, ";" after a PARAMETERS declaration.
    std::string TerminateSQL(const std::string& sql);
    void AssignProcCOMParamValues();
    /// Runs the statement, or the stored query, without a result.
    void Execute(LongWord options);
    Ref<dao::Properties> Properties();
    bool IsValidCOMProperty(const std::string& name);

    // Count, positions and moves.
    int GetRecordCount() override;
    int GetRecNo() override;
    void SetRecNo(int value) override;
    bool IsSequenced() override { return COMObjDefined(); }
    float GetPercentPosition();
    void SetPercentPosition(float value);
    int GetAbsolutePosition();
    void SetAbsolutePosition(int value);
    void FillUpRecordSet();
    bool ComBOF() override;
    bool ComEOF() override;
    void MoveFirst() override;
    void MoveNext() override;
    void MovePrevious() override;
    void MoveLast(int options);
    void Move(int rows, const Variant& startBookmark);
    void _30_MoveLast();

    // Editing.
    void DAOEdit();
    void AddNew();
    /// 28672 without a recordset.
    int EditMode();
    void Update(int updateType, bool force);
    void CancelUpdate(int updateType);
    void DAOClose();
    bool GetCanModify() override;

    // Searching.
    bool NoMatch();
    void COMFindFirst(const std::string& criteria);
    void COMFindLast(const std::string& criteria);
    void COMFindNext(const std::string& criteria);
    void COMFindPrevious(const std::string& criteria);
    bool SearchForRecord(const std::string& criteria, TFindRecordProc findMethod, bool syncCursor);
    /// `keyValues` is one value or an array of them; 13 at most count.
    bool Seek(const std::string& comparison, const Variant& keyValues, bool syncCursor);
    void FindNearest(const std::vector<Variant>& keyValues);
    bool LocateWithSeek(const Variant& keyValues, TLocateOptions options, bool syncCursor);
    bool LocateWithFindFirst(const std::string& keyFields, const Variant& keyValues, TLocateOptions options,
                             bool syncCursor);

    // The recordset's other members. Without a recordset they answer nothing and call nothing.
    Variant DateCreated();
    Variant LastUpdated();
    Variant LastModified();
    bool TransactionsSupported();
    bool Updatable();
    bool Restartable();
    std::string ValidationText();
    std::string ValidationRule();
    int ODBCFetchCount();
    int ODBCFetchDelay();
    Ref<dao::Database> COMDatabase();
    Ref<IUnknown> COMFields() override;
    THandle hStmt();
    bool StillExecuting();
    int BatchCollisionCount();
    Variant BatchCollisions();
    Ref<dao::Connection> GetODBCConnection();
    void SetODBCConnection(dao::Connection* value);
    std::int16_t ODBCRecordStatus();
    Ref<dao::QueryDef> CopyQueryDef();
    int GetUpdateOptions();
    void SetUpdateOptions(int value);
    Variant GetCollect(const Variant& item);
    void SetCollect(const Variant& item, const Variant& value);
    Ref<dao::Recordset> OpenRecordset(const Variant& type, const Variant& options);
    Ref<dao::Recordset> Clone();
    void FillCache(const Variant& rows, const Variant& startBookmark);
    Ref<dao::Recordset> CreateDynaset(const Variant& options, const Variant& inconsistent);
    Ref<dao::Recordset> CreateSnapshot(const Variant& options);
    Ref<dao::Recordset> ListFields();
    Ref<dao::Recordset> ListIndexes();
    Variant GetRows(const Variant& numRows);
    bool NextRecordset();
    void CancelAsync();
    void _30_Update();
    void _30_CancelUpdate();
    void COMRequery(const Variant& newQueryDef);
    void COMRefresh();
    /// Of the last execution of the stored procedure.
    int RecordsAffected();
    /// The table's indexes in a Jet workspace; null elsewhere.
    Ref<dao::Indexes> COMIndexes();

    TRecordSetNotifyEvent OnDAOCursorMove;
    TInvalidBookmarkEvent OnInvalidBookmark;

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void Loaded() override;

    void CreateCOMObject() override;
    void ReleaseCOMObject() override;
    void InternalOpen() override;
    void InternalRefresh() override;
    void InternalInitFieldDefs() override;
    TFieldClass GetFieldClass(TFieldType type) const override { return DAOFieldClasses()[type]; }
    void InitFieldOffsets() override;
    int CalculateBookmarkSize() override { return kBookmarkSize; }
    int GetBookmarkInfoSize() override { return sizeof(BookmarkInfoRecord); }
    void AssignRecordBufferBookmark(TRecordBuffer buffer) override;
    TModifyFlag GetModifyFlag(TRecordBuffer buffer) override;
    void SetModifyFlag(TRecordBuffer buffer, TModifyFlag value) override;
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) override;
    void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag value) override;
    TBookmark GetBookmarkData(TRecordBuffer buffer) override;
    void SetBookmarkData(TRecordBuffer buffer, const TBookmark& bookmark) override;
    void InternalGotoBookmark(const TBookmark& bookmark) override;
    void InternalSetToRecord(TRecordBuffer buffer) override;
    bool CursorIsOnRecord(TRecordBuffer buffer) const override;
    void InternalInitRecord(TRecordBuffer buffer) override;
    void InternalFirst() override;
    void InternalLast() override;

    /// An edit starts with the values that the engine reads.
    void InternalEdit() override;
    /// Refuses to edit another record than the active one.
    void ComEdit() override;
    void ComAddNew() override { AddNew(); }
    void ComCancel() override { CancelUpdate(dao::dbUpdateRegular); }
    void ComClose() override { DAOClose(); }
    void ComMoveLast() override { MoveLast(0); }
    bool ComInserted() override { return EditMode() == dao::dbEditAdd; }
    bool ComEdited() override { return EditMode() == dao::dbEditInProgress; }
    void ComPost() override;
    void InternalDelete() override;
    void DoBeforeOpen() override;
    void DoAfterOpen() override;
    void DoBeforeClose() override;
    void DoAfterClose() override;

    bool LocateRecord(const std::string& keyFields, const Variant& keyValues, TLocateOptions options,
                      bool syncCursor) override;
    void RebuildProcParameters() override;
    bool ParseForSQLXxxxProperties() const override;
    std::string SQLWildcardChar() const override { return "*"; }
    std::string SQLPrefixPattern(std::string literal) const override;
    std::string SQLFormatStrForDateTime() const override { return R"("#"mm"/"dd"/"yyyy hh":"nn":"ss"#")"; }

private:
    static constexpr int kBookmarkSize = 4;

    /// What a record buffer holds behind its field slots.
    struct BookmarkInfoRecord {
        TModifyFlag modify;
        TBookmarkFlag place;
        bool hasBookmark;
        char bookmark[kBookmarkSize];
    };

    /// The bookmark of a row, or none: its bytes, kept, set and compared in place.
    struct RowBookmark {
        /// Takes only a bookmark of the engine's size; any other leaves it empty.
        void assign(std::string_view bytes) {
            known = bytes.size() == kBookmarkSize;
            if (known) std::memcpy(bookmark, bytes.data(), kBookmarkSize);
        }
        void clear() { known = false; }
        bool Is(const char* other) const { return known && std::memcmp(bookmark, other, kBookmarkSize) == 0; }

        bool known = false;
        char bookmark[kBookmarkSize] = {};
    };

    BookmarkInfoRecord* InfoIn(TRecordBuffer buffer) const;
    /// Stores the engine's bytes of a bookmark; none for an empty one.
    void PutBookmark(TRecordBuffer buffer, std::string_view bytes);
    /// False when the engine refused the bookmark and `OnInvalidBookmark` was told; throws when it is not assigned.
    bool MoveToCOMBookmark(const Variant& value);
    /// Throws unless the cursor stands on the active record, or that is a new one.
    void CheckOnActiveRecord(std::string_view routine);
    /// Runs a member of the open recordset under the wrappers' guard; without a recordset, answers `fallback`.
    template <class Result, class Body>
    Result Member(std::string_view routine, Result fallback, Body&& body) {
        return DaoCall(this, COMObjDefined(), routine, std::move(fallback), [&] {
            cursor_at_.clear();
            return body(*recordset_);
        });
    }
    /// The same after the check of the workspace type.
    template <class Result, class Body>
    Result Member(std::string_view routine, const TWorkspaceRequirement& required, Result fallback, Body&& body) {
        if (!COMObjDefined()) return fallback;
        CheckWorkspaceType(required.type, required.what);
        return Member(routine, std::move(fallback), body);
    }
    template <class Body>
    void Member(std::string_view routine, Body&& body) {
        DaoCall(this, COMObjDefined(), routine, [&] {
            cursor_at_.clear();
            body(*recordset_);
        });
    }
    void CursorMoved() { OnDAOCursorMove(*this); }
    void OpenDatabaseForNames(const std::string& notSet, const std::string& cannotOpen, std::string_view routine);
    Ref<dao::QueryDef> StoredQuery();
    bool IsPositionedByNumber() const;

    /// The recordset as the engine's interface, while there is one: the object that `com_recordset_` holds for the
    /// base, set and dropped together with it.
    Ref<dao::Recordset> recordset_;
    /// The bookmark of the row on which this dataset last saw or put the engine's cursor; empty once anything else may
    /// have moved it. Every field read puts the cursor on its row, and this spares the engine those that change
    /// nothing.
    mutable RowBookmark cursor_at_;
    TQXDaoDataBase* dao_database_ = nullptr;
    TRecordSetOptions options_;
    bool record_set_filled_up_ = false;
    bool lock_edited_pages_ = true;
    int batch_instruction_count_ = 0;
    TODBCUpdateOptions odbc_update_options_ = kDefaultODBCUpdateOptions;
    int cached_record_count_ = 0;
    bool auto_fill_up_record_set_ = true;
};

/// The dataset component, with its published properties.
class TQXDaoDataset : public TQXDaoBaseDataset {
    QX_CLASS(TQXDaoDataset, TQXDaoBaseDataset);

public:
    /// The caption of a designer's about action.
    std::string GetAbout() const;

    static void Publish(Publisher<TQXDaoDataset> published);
};

}  // namespace qx
