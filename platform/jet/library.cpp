// What qxjet does when it is loaded and unloaded.

#include "platform/rtl/library.h"

#include "platform/com/class_table.h"
#include "platform/jet/internal/objects/accounts.h"
#include "platform/jet/internal/objects/definitions.h"
#include "platform/jet/internal/objects/workspace.h"

namespace qx::jet {
namespace {

using Object = Ref<IUnknown>;

// One class under two identities: id35 makes it with version36 false, id36 with version36 true.
struct DaoClass {
    const char* name;
    TGUID id35;
    TGUID id36;
    Object (*make)(bool version36);
};

// Picks the pair of version texts for the identity asked for; the lambdas in the table ignore the
// flag.
Object MakeEngine(bool version36) { return version36 ? NewEngine("3.6", "4.0") : NewEngine("3.5", "3.0"); }

constexpr DaoClass kClasses[] = {
    {"DBEngine", CLASS_DAO35_DBEngine, Class_DAO36_DBEngine, MakeEngine},
    {"PrivateDBEngine", CLASS_DAO35_PrivDBEngine, Class_DAO36_PrivDBEngine, MakeEngine},
    {"TableDef", CLASS_DAO35_TableDef, Class_DAO36_TableDef, [](bool) -> Object { return NewTableDef(); }},
    {"QueryDef", CLASS_DAO35_QueryDef, Class_DAO36_QueryDef, [](bool) -> Object { return NewRef<TQueryDef>(); }},
    {"Field", CLASS_DAO35_Field, Class_DAO36_Field, [](bool) -> Object { return NewField(); }},
    {"Index", CLASS_DAO35_Index, Class_DAO36_Index, [](bool) -> Object { return NewIndex(); }},
    {"User", CLASS_DAO35_User, Class_DAO36_User, [](bool) -> Object { return NewUser(); }},
    {"Group", CLASS_DAO35_Group, Class_DAO36_Group, [](bool) -> Object { return NewGroup(); }},
    {"Relation", CLASS_DAO35_Relation, Class_DAO36_Relation, [](bool) -> Object { return NewRelation(); }},
};

void RegisterDaoClasses() {
    for (const DaoClass& type : kClasses) {
        // The lambdas refer to the table entry itself, which has static storage, so they stay
        // valid after the loop. TableDef, for example, is registered as "DAO.TableDef.35" and
        // "DAO.TableDef.36".
        RegisterComClass(type.id35, Format("DAO.%s.35", type.name), [&type] { return type.make(false); });
        RegisterComClass(type.id36, Format("DAO.%s.36", type.name), [&type] { return type.make(true); });
    }
}

// Walks the same table as the registration, so a new entry there needs no change here.
void UnregisterDaoClasses() {
    for (const DaoClass& type : kClasses) {
        UnregisterComClass(type.id35);
        UnregisterComClass(type.id36);
    }
}

// Nothing else here calls the two functions; this object hands them over as a pair.
const Library library{{RegisterDaoClasses, UnregisterDaoClasses}};

}  // namespace
}  // namespace qx::jet
