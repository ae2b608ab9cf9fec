/*
 * Checks that the database parameters dialog, run without a holder, returns mrCancel.
 */
#include "dao/dialogs/database_params_dialog.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

TEST(DaoDialogs, Build) { EXPECT_EQ(ExecuteDaoDBDataDlg(nullptr), mrCancel); }

}  // namespace
}  // namespace qx::test
