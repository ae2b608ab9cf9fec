#pragma once

// The numbers that cross the DAO interfaces.

namespace qx::dao {

// Workspace types.
inline constexpr int dbUseODBC = 1;
inline constexpr int dbUseJet = 2;

// Data types.
inline constexpr int dbBoolean = 1;
inline constexpr int dbByte = 2;
inline constexpr int dbInteger = 3;
inline constexpr int dbLong = 4;
inline constexpr int dbCurrency = 5;
inline constexpr int dbSingle = 6;
inline constexpr int dbDouble = 7;
inline constexpr int dbDate = 8;
inline constexpr int dbBinary = 9;
inline constexpr int dbText = 10;
inline constexpr int dbLongBinary = 11;
inline constexpr int dbMemo = 12;
inline constexpr int dbGUID = 15;
inline constexpr int dbBigInt = 16;
inline constexpr int dbVarBinary = 17;
inline constexpr int dbChar = 18;
inline constexpr int dbNumeric = 19;
inline constexpr int dbDecimal = 20;
inline constexpr int dbFloat = 21;
inline constexpr int dbTime = 22;
inline constexpr int dbTimeStamp = 23;

inline constexpr int dbAutoIncrField = 16;
inline constexpr int dbSystemField = 8192;
/// Marks a field of an index.
inline constexpr int dbDescending = 1;
/// Marks a table definition.
inline constexpr int dbSystemObject = static_cast<int>(0x80000002U);

// Options of CreateDatabase and CompactDatabase.
inline constexpr int dbEncrypt = 2;
inline constexpr int dbDecrypt = 4;
inline constexpr int dbVersion10 = 1;
inline constexpr int dbVersion11 = 8;
inline constexpr int dbVersion20 = 16;
inline constexpr int dbVersion30 = 32;
inline constexpr int dbVersion40 = 64;

inline constexpr char dbLangGeneral[] = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// Recordset types.
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;
inline constexpr int dbOpenSnapshot = 4;
inline constexpr int dbOpenDynamic = 16;

// Options of OpenRecordset and Execute.
inline constexpr int dbDenyWrite = 1;
inline constexpr int dbDenyRead = 2;
inline constexpr int dbReadOnly = 4;  // A lock type too.
inline constexpr int dbAppendOnly = 8;
inline constexpr int dbInconsistent = 16;
inline constexpr int dbConsistent = 32;
inline constexpr int dbSQLPassThrough = 64;
inline constexpr int dbFailOnError = 128;
inline constexpr int dbForwardOnly = 256;
inline constexpr int dbSeeChanges = 512;
inline constexpr int dbRunAsync = 1024;
inline constexpr int dbExecDirect = 2048;

// Lock types.
inline constexpr int dbOptimisticValue = 1;
inline constexpr int dbPessimistic = 2;
inline constexpr int dbOptimistic = 3;
inline constexpr int dbOptimisticBatch = 5;

// Edit modes.
inline constexpr int dbEditNone = 0;
inline constexpr int dbEditInProgress = 1;
inline constexpr int dbEditAdd = 2;

// Update types.
inline constexpr int dbUpdateRegular = 1;
inline constexpr int dbUpdateCurrentRecord = 2;
inline constexpr int dbUpdateBatch = 4;

// How a recordset of an ODBC workspace finds and rewrites a row.
inline constexpr int dbCriteriaKey = 1;
inline constexpr int dbCriteriaModValues = 2;
inline constexpr int dbCriteriaAllCols = 4;
inline constexpr int dbCriteriaTimestamp = 8;
inline constexpr int dbCriteriaDeleteInsert = 16;
inline constexpr int dbCriteriaUpdate = 32;

// States of a row in a batch.
inline constexpr int dbRecordUnmodified = 0;
inline constexpr int dbRecordModified = 1;
inline constexpr int dbRecordNew = 2;
inline constexpr int dbRecordDeleted = 3;

// Cursor drivers.
inline constexpr int dbUseDefaultCursor = -1;
inline constexpr int dbUseODBCCursor = 1;
inline constexpr int dbUseServerCursor = 2;
inline constexpr int dbUseClientBatchCursor = 3;
inline constexpr int dbUseNoCursor = 4;

// Directions of a parameter.
inline constexpr int dbParamInput = 1;
inline constexpr int dbParamOutput = 2;
inline constexpr int dbParamInputOutput = 3;
inline constexpr int dbParamReturnValue = 4;

// Attributes of a relation.
inline constexpr int dbRelationDontEnforce = 2;
inline constexpr int dbRelationUpdateCascade = 256;
inline constexpr int dbRelationDeleteCascade = 4096;

}  // namespace qx::dao
