#pragma once

#include <cstdint>

#include "platform/rtl/guid.h"

// The ids of the DAO classes and interfaces. Loading qxjet registers every class under both versions' ids.

namespace qx::dao {

/// All these ids differ in their first group alone.
constexpr TGUID DaoGuid(std::uint32_t number) {
    TGUID guid = "{00000000-0000-0010-8000-00AA006D2EA4}"_guid;
    guid.D1 = number;
    return guid;
}

inline constexpr TGUID LIBID_DAO = "{00025E01-0000-0000-C000-000000000046}"_guid;

inline constexpr TGUID CLASS_DAO35_DBEngine = DaoGuid(0x10);
inline constexpr TGUID CLASS_DAO35_PrivDBEngine = DaoGuid(0x11);
inline constexpr TGUID CLASS_DAO35_TableDef = DaoGuid(0x13);
inline constexpr TGUID CLASS_DAO35_Field = DaoGuid(0x14);
inline constexpr TGUID CLASS_DAO35_Index = DaoGuid(0x15);
inline constexpr TGUID CLASS_DAO35_Group = DaoGuid(0x16);
inline constexpr TGUID CLASS_DAO35_User = DaoGuid(0x17);
inline constexpr TGUID CLASS_DAO35_QueryDef = DaoGuid(0x18);
inline constexpr TGUID CLASS_DAO35_Relation = DaoGuid(0x19);

inline constexpr TGUID Class_DAO36_DBEngine = DaoGuid(0x100);
inline constexpr TGUID Class_DAO36_PrivDBEngine = DaoGuid(0x101);
inline constexpr TGUID Class_DAO36_TableDef = DaoGuid(0x103);
inline constexpr TGUID Class_DAO36_Field = DaoGuid(0x104);
inline constexpr TGUID Class_DAO36_Index = DaoGuid(0x105);
inline constexpr TGUID Class_DAO36_Group = DaoGuid(0x106);
inline constexpr TGUID Class_DAO36_User = DaoGuid(0x107);
inline constexpr TGUID Class_DAO36_QueryDef = DaoGuid(0x108);
inline constexpr TGUID Class_DAO36_Relation = DaoGuid(0x109);

inline constexpr TGUID IID__DBEngine = DaoGuid(0x21);
inline constexpr TGUID IID__TableDef = DaoGuid(0x49);
inline constexpr TGUID IID__Field = DaoGuid(0x51);
inline constexpr TGUID IID__Index = DaoGuid(0x59);
inline constexpr TGUID IID__Group = DaoGuid(0x61);
inline constexpr TGUID IID__User = DaoGuid(0x69);
inline constexpr TGUID IID__QueryDef = DaoGuid(0x79);
inline constexpr TGUID IID__Relation = DaoGuid(0x89);

}  // namespace qx::dao
