#pragma once

// The vocabulary of datasets and fields, and their error.

#include <cstddef>
#include <string>

#include "platform/rtl/exception.h"
#include "platform/rtl/set.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {

QX_DEFINE_EXCEPTION(EDatabaseError, Exception);

inline constexpr ResourceString SFieldNotFound = "Field '%s' not found";
inline constexpr ResourceString SFieldRangeError =
    "%g is not a valid value for field '%s'. The allowed range is %g to %g";
inline constexpr ResourceString SInvalidBoolValue = "'%s' is not a valid boolean value for field '%s'";
inline constexpr ResourceString SInvalidFieldSize = "Invalid field size";

enum class TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
};
using enum TFieldType;

enum class TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
using enum TFieldKind;
using TFieldKinds = Set<TFieldKind>;

enum class TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue,
    dsBlockRead,
    dsInternalCalc,
    dsOpening,
};
using enum TDataSetState;

/// The states in which the user enters values.
inline constexpr Set<TDataSetState> dsEditModes{dsEdit, dsInsert, dsSetKey};

enum class TDataEvent {
    deFieldChange,      ///< A field of the active record has a new value.
    deRecordChange,     ///< All of them may have.
    deDataSetChange,    ///< Any record may have, and the active one may be another.
    deDataSetScroll,    ///< Another record is active; no value has changed.
    deLayoutChange,     ///< The fields, or the way they are shown, have changed.
    deUpdateRecord,     ///< Controls must now write what the user has typed into their fields.
    deUpdateState,      ///< The dataset's state has changed.
    deCheckBrowseMode,  ///< The dataset is about to leave its record.
    dePropertyChange,
};
using enum TDataEvent;

class TField;

/// What comes with a data event.
struct TDataEventInfo {
    /// For deFieldChange.
    TField* Field = nullptr;
    /// For deDataSetScroll: by how many records the window has moved towards the end.
    int Distance = 0;
};

/// A block whose layout is the business of the dataset class that allocated it.
using TRecordBuffer = std::byte*;

/// The bytes that name one record of an open dataset; empty for none.
using TBookmark = std::string;

/// What a buffer holds: a stored record, or a new one in an empty dataset, behind the last record, or before another.
enum class TBookmarkFlag : unsigned char { bfCurrent, bfBOF, bfEOF, bfInserted };
using enum TBookmarkFlag;

enum class TGetMode { gmCurrent, gmNext, gmPrior };
using enum TGetMode;

enum class TGetResult { grOK, grBOF, grEOF, grError };
using enum TGetResult;

enum class TResyncFlag {
    rmExact,   ///< The cursor must stand on a record; otherwise the nearest one will do.
    rmCenter,  ///< That record goes to the middle of the window.
};
using enum TResyncFlag;
using TResyncMode = Set<TResyncFlag>;

enum class TLocateOption { loCaseInsensitive, loPartialKey };
using enum TLocateOption;
using TLocateOptions = Set<TLocateOption>;

enum class TBlobStreamMode { bmRead, bmWrite, bmReadWrite };
using enum TBlobStreamMode;

/// What an error handler asks for: pass the error on, end silently (EAbort), or try again.
enum class TDataAction { daFail, daAbort, daRetry };
using enum TDataAction;

}  // namespace qx
