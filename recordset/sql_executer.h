#pragma once

// Handing a connection to the SQL executer, a separate tool that registers itself in the class table.

#include <string>

#include "platform/rtl/library.h"
#include "platform/rtl/object.h"
#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace qx {

enum class TExploreConnectionFlag { efDoExecute, efShowSchema };
using enum TExploreConnectionFlag;
using TExploreConnectionFlags = Set<TExploreConnectionFlag>;

inline constexpr TGUID CLASS_QXSqlExecuter = "{F33A7C43-2EC5-4BAE-BE8F-8C0D2EAA419E}"_guid;

struct IQXSqlExecuter : virtual IUnknown {
    static constexpr TGUID IID = "{E1B9B2C8-EB50-44E4-8125-B1C5C5707E4A}"_guid;
    /// `flags` are the bits of `TExploreConnectionFlags`.
    virtual HRESULT ExploreConnection(const std::u16string& connectionString, const std::u16string& sql,
                                      LongWord flags) = 0;
};

/// Where the user is told to get the tool; empty by default.
extern Global<std::string> gSqlExecuterDownloadLocation;

/// When the tool is not installed, tells the user so and does nothing more.
void QXExecuteSQL(const std::string& connectionString, const std::string& sql, TExploreConnectionFlags flags);
/// The same, with the user and the password put into the connection string unless they are empty.
void QXExecuteSQL2(std::string connectionString, const std::string& user, const std::string& password,
                   const std::string& sql, TExploreConnectionFlags flags);

}  // namespace qx
