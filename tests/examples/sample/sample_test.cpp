/*
 * Runs the sample shop from end to end: as an object that prints, edits and downloads, behind its
 * window, and as a separate program. The fixture fills a shop with sample data in a temporary
 * folder, and the window test works on that same shop, so a move in its recordsets shows in the
 * controls. The last test starts the built program and judges it by exit status and output alone.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>

#include "examples/sample/window.h"
#include "platform/system/module.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

using ::testing::HasSubstr;

class Sample : public testing::Test {
protected:
    Sample() { shop.MakeSampleData(); }

    // Must stand before `shop`, which is built from its path; in the reverse order of destruction
    // the shop goes before its folder.
    TempFolder folder;
    shop::Shop shop{folder.Path()};
};

TEST_F(Sample, PrintsWhatItReadsAndWritesInEachDatabase) {
    std::ostringstream out;
    shop.Print(out);
    shop.Edit(out);
    // Keeps the first listing and the reports of Edit, then empties the stream, so that `out`
    // holds just the second listing, where the edits must show.
    const std::string before = out.str();
    out.str("");
    shop.Print(out);
    EXPECT_THAT(before, HasSubstr("  1  Ann Archer, Bristol, Pays on delivery, photo of 6966 bytes\n"
                                  "      order 1: Tea, 3.5\n"
                                  "      order 2: Cake, 12.25\n"
                                  "  2  Bob Baker, Cardiff, (none), photo of 0 bytes\n"
                                  "      order 3: Pie, 4\n"
                                  "  3  Cy Cooper, (none), New this year"));
    EXPECT_THAT(before, HasSubstr("Wrote: Cy Cooper lives in Dundee\n"
                                  "Wrote: note 1 is now \"Open at eight\"\n"
                                  "Wrote: feature Help is now at level 2\n"));
    EXPECT_THAT(out.str(), HasSubstr("  3  Cy Cooper, Dundee, New this year"));
    EXPECT_THAT(out.str(), HasSubstr("Notes (SQLite over ODBC):\n  1  Open at eight\n  2  Closed on Sundays\n"));
    EXPECT_THAT(out.str(),
                HasSubstr("Features (installer file):\n  Main  The shop, level 1\n  Help  Its manual, level 2"));
    for (const char* file : {"shop.mdb", "notes.db", "shop.msi"}) EXPECT_TRUE(std::filesystem::exists(folder / file));
    // What it says it wrote is in the file, not only in its recordset.
    EXPECT_THAT(RunCommand("msiinfo export " + folder / "shop.msi" + " Feature").output,
                HasSubstr("Help\tIts manual\t2"));
}

TEST_F(Sample, DownloadsThePriceListFromItsOwnServer) {
    EXPECT_EQ(shop.DownloadPriceList(), "Tea 3.50\nCake 12.25\nPie 4.00\n");
}

TEST_F(Sample, TheWindowFollowsTheCurrentCustomerAndDownloadsThePrices) {
    // Local to the test, so the window is destroyed before the fixture's shop that it shows.
    const Owned<TForm> window = shop::MakeWindow(shop);
    ShowForm(*window);
    const auto& city = shop::Part<TControl>(*window, "CityEdit");
    const auto& remarks = shop::Part<TControl>(*window, "RemarksMemo");
    EXPECT_EQ(city.GetText(), "Bristol");
    EXPECT_EQ(remarks.GetText(), "Pays on delivery");
    // Moves from Ann to Bob. The controls must follow, and the orders too: Bob's first is order 3,
    // the pie.
    shop.Customers().Next();
    Settle();
    EXPECT_EQ(city.GetText(), "Cardiff");
    EXPECT_EQ(shop.Orders().FieldByName("Item").GetAsString(), "Pie");

    const auto& prices = shop::Part<TControl>(*window, "PriceList");
    Click(shop::Part<TControl>(*window, "PricesButton"));
    // The click only has to start the download, so the text is polled until the prices arrive.
    EXPECT_TRUE(WaitFor([&] { return prices.GetText().starts_with("Tea 3.50"); }));
}

TEST(SampleProgram, WorksInTheTerminalWithoutADisplayAndStopsAtOnceOnOneItCannotOpen) {
    // The program is expected in the same folder as this test's executable.
    const std::string program = std::filesystem::path(ExecutableFileName()).parent_path() / "sample";
    // With DISPLAY unset the program must work in the terminal. A run that hangs is ended by
    // timeout, which then gives a status other than 0.
    const CommandResult console = RunCommand("env -u DISPLAY timeout 300 " + program);
    EXPECT_EQ(console.status, 0) << console.output;
    EXPECT_THAT(console.output, HasSubstr("Downloaded the price list:\nTea 3.50\n"));
    // Qt's own warnings about the display are left out.
    const std::string display = UnusedDisplay();
    // Joins the error stream to the output, because the whole text is compared, not a part of it.
    const CommandResult unreachable =
        RunCommand("env DISPLAY=" + display + " QT_LOGGING_RULES='qt.qpa.*=false' timeout 120 " + program + " 2>&1");
    EXPECT_EQ(unreachable.status, 1);
    EXPECT_EQ(unreachable.output,
              "sample: Cannot show the window \"QX Shop\": the display \"" + display + "\" cannot be opened\n");
}

}  // namespace
}  // namespace qx::test
