#pragma once

#include <memory>

#include "platform/jet/dao.h"

namespace qx::jet {

class Workgroup;

// These stay detached until they are appended.
Ref<dao::User> NewUser(std::string name = {}, std::string password = {});
Ref<dao::Group> NewGroup(std::string name = {});

Ref<dao::Users> UsersOf(std::shared_ptr<Workgroup> workgroup);
Ref<dao::Groups> GroupsOf(std::shared_ptr<Workgroup> workgroup);

}  // namespace qx::jet
