/*
 * Presents the users and groups of a workgroup as DAO objects and collections. An account starts
 * detached, holding its name and password itself, and becomes part of a workgroup when a
 * collection appends it or builds it from a stored name. The collections keep no accounts of their
 * own: they ask the workgroup for names at each call and make new objects for them.
 */
#include "platform/jet/internal/objects/accounts.h"

#include "platform/jet/internal/objects/definitions.h"
#include "platform/jet/internal/objects/properties.h"
#include "platform/jet/internal/store/workgroup.h"

namespace qx::jet {
namespace {

using WorkgroupPtr = std::shared_ptr<Workgroup>;
using Account = Workgroup::Account;

template <class Interface, Account kind>
class TAccount : public Implements<TDefinition, Interface, DaoObject> {
    QX_CLASS(TAccount, TDefinition);

public:
    // Add comes before Create, so if the workgroup refuses the account, the object stays detached
    // and can be appended again. Create is then called without a password, which also clears the
    // one held here.
    void AppendTo(const WorkgroupPtr& workgroup) {
        this->CheckDetached();
        workgroup->Add(kind, name_, password_);
        Create(name_, workgroup);
    }

    Ref<Properties> GetProperties() override {
        return PropertyList<Interface>(this).Add("Name", dbText, &Interface::GetName);
    }
    std::string GetName() override { return name_; }
    void SetName(const std::string& value) override { this->Define(name_, value); }
    /// A personal identifier serves only permissions, of which there are none; so it is not kept.
    void SetPID(const std::string&) override { this->CheckDetached(); }

protected:
    TAccount() = default;

    // Serves both new objects and AppendTo. A null workgroup leaves the account detached; any
    // other marks it as appended.
    void Create(std::string name, WorkgroupPtr workgroup, std::string password = {}) {
        name_ = std::move(name);
        password_ = std::move(password);
        workgroup_ = std::move(workgroup);
        if (workgroup_) this->MarkAppended();
    }

    // A detached account has no workgroup, so NewPassword and GetUsers fail on it with
    // kObjectInvalid.
    const WorkgroupPtr& Home() const {
        if (!workgroup_) Fail(kObjectInvalid);
        return workgroup_;
    }

    std::string name_;
    std::string password_;

private:
    WorkgroupPtr workgroup_;
};

using TUserBase = TAccount<User, Account::User>;
using TGroupBase = TAccount<Group, Account::Group>;

class TUser : public TUserBase {
    QX_CLASS(TUser, TUserBase);

public:
    void SetPassword(const std::string& value) override { Define(password_, value); }
    void NewPassword(const std::string& oldPassword, const std::string& newPassword) override {
        Home()->ChangePassword(name_, oldPassword, newPassword);
    }
};

template <class Class, class Item>
std::vector<Ref<Item>> Accounts(const WorkgroupPtr& workgroup, const std::vector<std::string>& names) {
    return ItemsFor<Item>(names, [&](auto& name) { return NewRef<Class>(name, workgroup); });
}

class TGroup : public TGroupBase {
    QX_CLASS(TGroup, TGroupBase);

public:
    // Home() is evaluated while the collection is being made, so a detached group fails here and
    // not at the first use of the collection. The closures hold the workgroup and the group's
    // name, not this object, and so work on after the group object is gone. Appending a user
    // records the membership by name and leaves the User object as it was.
    Ref<Users> GetUsers() override {
        return LiveCollection<Users>({
            [home = Home(), group = name_] { return Accounts<TUser, User>(home, home->Members(group)); },
            [home = Home(), group = name_](User& user) { home->AddMember(group, user.GetName()); },
            [home = Home(), group = name_](const std::string& user) { home->DeleteMember(group, user); },
        });
    }
};

template <class Interface, class Class, class Item = typename Interface::ItemType>
Ref<Interface> AccountsOf(const WorkgroupPtr& workgroup, Account kind) {
    // Append accepts only the engine's own class, since AppendTo needs the password kept inside
    // it; another implementation of the interface fails with kInvalidArgument.
    return LiveCollection<Interface>({
        [=] { return Accounts<Class, Item>(workgroup, workgroup->Names(kind)); },
        [=](Item& item) { OwnObject<Class>(item).AppendTo(workgroup); },
        [=](const std::string& name) { workgroup->Delete(kind, name); },
    });
}

}  // namespace

Ref<User> NewUser(std::string name, std::string password) {
    return NewRef<TUser>(std::move(name), nullptr, std::move(password));
}
Ref<Group> NewGroup(std::string name) { return NewRef<TGroup>(std::move(name), nullptr); }
Ref<Users> UsersOf(WorkgroupPtr workgroup) { return AccountsOf<Users, TUser>(workgroup, Account::User); }
Ref<Groups> GroupsOf(WorkgroupPtr workgroup) { return AccountsOf<Groups, TGroup>(workgroup, Account::Group); }

}  // namespace qx::jet
