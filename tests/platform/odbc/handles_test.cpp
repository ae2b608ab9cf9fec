#include "platform/odbc/results.h"

#include <gtest/gtest.h>

namespace qx::odbc {
namespace {

/// A call that fails without a diagnostic, as on a handle that the driver manager does not know, names itself.
TEST(OdbcChecks, NameTheCallThatFailedWithoutADiagnostic) {
    const auto message = [](auto call) -> std::string {
        try {
            call();
        } catch (const EOdbcFailure& failure) {
            EXPECT_EQ(failure.Records.size(), 1u);
            EXPECT_EQ(failure.Records[0].State, "HY000");
            return failure.Records[0].Message;
        }
        return "<nothing was thrown>";
    };
    EXPECT_EQ(message([] { InfoText(SQL_NULL_HDBC, SQL_DBMS_NAME); }),
              "SQLGetInfo failed with code -2 and gave no diagnostic.");
    EXPECT_EQ(message([] { Execute(SQL_NULL_HSTMT, "SELECT 1"); }),
              "SQLExecDirect failed with code -2 and gave no diagnostic.");
}

}  // namespace
}  // namespace qx::odbc
