#pragma once

#include <cstdint>
#include <string>

#include "platform/jet/dao.h"

namespace qx {

enum class TDaoLibrary : std::uint8_t { dlDAO35, dlDAO36 };
using enum TDaoLibrary;

/// Creates an object by class id, here or on another machine. Throws EOleSysError when the class is not available, as
/// it never is on another machine, and EInvalidCast when the object lacks the interface.
void CreateComObject(const TGUID& classId, const IntfOut& intf);
[[noreturn]] void CreateRemoteComObject(const std::string& machineName, const TGUID& classId);

/// Creates one class of the DAO type library in either version. Any value but dlDAO36 stands for DAO 3.5.
template <class Interface, const TGUID& Dao35Class, const TGUID& Dao36Class>
struct DaoCreator {
    static const TGUID& ClassId(TDaoLibrary daoLibrary) { return daoLibrary == dlDAO36 ? Dao36Class : Dao35Class; }

    static Ref<Interface> Create(TDaoLibrary daoLibrary) {
        Ref<Interface> object;
        CreateComObject(ClassId(daoLibrary), object);
        return object;
    }
    static Ref<Interface> CreateRemote(TDaoLibrary daoLibrary, const std::string& machineName) {
        CreateRemoteComObject(machineName, ClassId(daoLibrary));
    }
};

using CoDBEngine = DaoCreator<dao::DBEngine, dao::CLASS_DAO35_DBEngine, dao::Class_DAO36_DBEngine>;
using CoPrivDBEngine = DaoCreator<dao::DBEngine, dao::CLASS_DAO35_PrivDBEngine, dao::Class_DAO36_PrivDBEngine>;
using CoTableDef = DaoCreator<dao::TableDef, dao::CLASS_DAO35_TableDef, dao::Class_DAO36_TableDef>;
using CoQueryDef = DaoCreator<dao::QueryDef, dao::CLASS_DAO35_QueryDef, dao::Class_DAO36_QueryDef>;
using CoField = DaoCreator<dao::Field, dao::CLASS_DAO35_Field, dao::Class_DAO36_Field>;
using CoIndex = DaoCreator<dao::Index, dao::CLASS_DAO35_Index, dao::Class_DAO36_Index>;
using CoUser = DaoCreator<dao::User, dao::CLASS_DAO35_User, dao::Class_DAO36_User>;
using CoGroup = DaoCreator<dao::Group, dao::CLASS_DAO35_Group, dao::Class_DAO36_Group>;
using CoRelation = DaoCreator<dao::Relation, dao::CLASS_DAO35_Relation, dao::Class_DAO36_Relation>;

}  // namespace qx
