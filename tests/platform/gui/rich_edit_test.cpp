/*
 * Feeds rich text to a TRichEdit and checks the lines, the look of single characters, and what is
 * saved, found, printed and copied. Load and Saved pass bytes through a memory stream, as a file
 * would. Looks turns the attributes of the whole text into a log, so two states can be compared
 * with one expectation. The reading and writing tests lean on each other: what was loaded is
 * saved, loaded again and must not differ.
 */
#include "platform/gui/widgets/rich_edit.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/printing/printer.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/unicode.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

class RichEdit : public testing::Test {
protected:
    RichEdit() {
        form->SetBounds(100, 100, 300, 200);
        edit.SetAlign(alClient);
    }

    void Load(std::string_view bytes) {
        const auto stream = New<TMemoryStream>();
        stream->WriteBytes(bytes);
        // Writing leaves the position at the end, where there would be nothing to read.
        stream->SetPosition(0);
        edit.GetLines().LoadFromStream(*stream);
    }
    std::string Saved() const {
        const auto stream = New<TMemoryStream>();
        edit.GetLines().SaveToStream(*stream);
        stream->SetPosition(0);
        return stream->ReadToEnd();
    }
    /// The attributes of each character.
    Log Looks() {
        Log looks;
        // Counts wide characters, as positions in the edit do. The bytes of the text would be too
        // many, since "é" takes two in UTF-8.
        const int length = static_cast<int>(ToWide(edit.GetText()).size());
        for (int i = 0; i < length; ++i) {
            // Moves the selection along, so after the loop the last character is selected.
            const TTextAttributes& look = At(i);
            looks.push_back(Format("%s %d %x %d", look.GetName(), look.GetSize(), look.GetColor(),
                                   static_cast<int>(look.GetStyle().Bits())));
        }
        return looks;
    }
    TTextAttributes& At(int position) {
        edit.Select(position, 1);
        return edit.GetSelAttributes();
    }

    Owned<TForm> form = New<TForm>(nullptr);
    // Declared after the form, because it is placed on it and refers to a control there.
    TRichEdit& edit = Put<TRichEdit>(*form);
};

TEST_F(RichEdit, ReadsWhatOtherProgramsWrite) {
    // As a word processor writes it: tables of fonts, colours and styles, a picture, Unicode and code page characters.
    Load(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\fmodern Courier New;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\stylesheet{\\s0 Normal;}}{\\*\\generator Writer}{\\info{\\title Secret}}\\viewkind4\\uc1\r\n"
        "\\pard\\f0\\fs20 Plain \\b bold\\b0  \\cf1 red\\cf0\\par\r\n"
        "{\\pict\\pngblip 89504e470d0a}\\f1\\fs32\\i Caf\\'e9 \\u8364?\\u-3979?x\\par\r\n"
        "\\ul under\\ulnone\\line next\\tab tab \\{\\}\\\\\\par\r\n}");
    EXPECT_EQ(edit.GetLines().GetLines(),
              (Log{"Plain bold red", "Caf\u00E9 \u20AC\uF075x", "under\u2028next\ttab {}\\"}));
    EXPECT_EQ(At(0).GetName(), "Arial");
    // \fs counts half points: 20 gives size 10, and 32 below gives 16.
    EXPECT_EQ(At(0).GetSize(), 10);
    // "Plain " takes positions 0 to 5, so "bold" starts at 6 and "red" at 11.
    EXPECT_EQ(At(6).GetStyle(), TFontStyles{fsBold});
    EXPECT_EQ(At(11).GetColor(), clRed);
    EXPECT_EQ(At(16).GetName(), "Courier New");
    EXPECT_EQ(At(16).GetSize(), 16);
    EXPECT_EQ(At(16).GetStyle(), TFontStyles{fsItalic});
    EXPECT_EQ(At(23).GetStyle(), (TFontStyles{fsItalic, fsUnderline}));
}

TEST_F(RichEdit, LoadsDamagedFilesWithoutHarm) {
    // Far more groups are opened than closed. A reader that calls itself for each group could run
    // out of stack here.
    const std::string deep = "{\\rtf1 " + std::string(100000, '{') + "deep" + std::string(10, '}');
    // Files that end in the middle of a word, a table or an escape, or name a length, colour or
    // font that is not there.
    const std::string cases[] = {"{\\rtf1 cut in the mid\\",
                                 "{\\rtf1 {\\fonttbl{\\f0 Arial",
                                 "{\\rtf1 \\'zz\\'4",
                                 "{\\rtf1 \\u",
                                 "{\\rtf1 \\bin999999999 x",
                                 "{\\rtf1 \\fs-5 \\cf999 \\f77 text}}}}}",
                                 std::string("{\\rtf1 \0\xFF\xFE nul}", 14),
                                 deep};
    for (const std::string& bytes : cases) {
        Load(bytes);
        // Only the number of lines is bounded; what is kept of a damaged file is left open.
        EXPECT_LE(edit.GetLines().GetCount(), 2) << bytes.substr(0, 40);
    }
    // Any mix of the pieces of rich text loads.
    const char* pieces[] = {"{",      "}",         "\\",          "\\par ",   "\\'",  "\\'e9", "\\u",    "\\u-1",
                            "\\uc5 ", "\\fonttbl", "\\colortbl;", "\\red300", "\\f",  "\\f2 ", "\\fs0 ", "\\cf1 ",
                            "\\*",    "\\bin5 ",   ";",           "text ",    "\xFF", "\n"};
    // A fixed seed gives the same 300 inputs on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = "{\\rtf1";
        for (int i = 0; i < 40; ++i) {
            seed = seed * 1103515245 + 12345;
            // Takes the upper bits, as the low bits of such a generator repeat after a few steps.
            bytes += pieces[(seed >> 16) % std::size(pieces)];
        }
        Load(bytes);
        // What was read is written so that it reads back the same.
        const std::string text = edit.GetText();
        // Taken before the next Load replaces the content.
        const Log looks = Looks();
        Load(Saved());
        EXPECT_EQ(edit.GetText(), text) << bytes;
        EXPECT_EQ(Looks(), looks) << bytes;
    }
    Load("{\\rtf1 \\fs-5 \\cf999 \\f77 text}}}}}");
    // The negative size, the unknown colour and font and the surplus braces leave nothing behind
    // in the text.
    EXPECT_EQ(edit.GetText(), "text");
    // Without the opening "{\rtf" the bytes are taken as plain text.
    Load("not rich\r\nat all");
    EXPECT_EQ(edit.GetLines().GetLines(), (Log{"not rich", "at all"}));
}

TEST_F(RichEdit, WritesWhatItReadsBack) {
    edit.GetFont().SetName("Lucida Console");
    // Nothing is selected in the empty edit, so these attributes apply to the text added next.
    edit.GetSelAttributes().SetColor(clGreen);
    edit.GetSelAttributes().SetStyle({fsBold, fsStrikeOut});
    // Braces are part of the syntax and have to be escaped when written.
    edit.GetLines().Add("first {line}");
    // Beyond the end, so it is cut back to it. The attributes below then belong to the second line
    // and leave the first alone.
    edit.SetSelStart(INT32_MAX);
    edit.GetSelAttributes().SetName("Liberation Serif");
    edit.GetSelAttributes().SetSize(18);
    edit.GetSelAttributes().SetStyle({});
    edit.GetLines().Add("Zweite Zeile \u00FC \u4E2D");
    const std::string rtf = Saved();
    EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf;
    // Other characters must be written as escapes. The cast matters where char is signed: a byte
    // of 128 or more would be negative and pass the comparison.
    EXPECT_TRUE(std::ranges::all_of(rtf, [](char c) { return static_cast<unsigned char>(c) < 128; })) << rtf;
    Load(rtf);
    EXPECT_EQ(edit.GetLines().GetLines(), (Log{"first {line}", "Zweite Zeile \u00FC \u4E2D"}));
    EXPECT_EQ(At(0).GetColor(), clGreen);
    EXPECT_EQ(At(0).GetName(), "Lucida Console");
    EXPECT_EQ(At(0).GetStyle(), (TFontStyles{fsBold, fsStrikeOut}));
    // The first line has 12 characters and its break, so position 14 lies in the second.
    EXPECT_EQ(At(14).GetName(), "Liberation Serif");
    EXPECT_EQ(At(14).GetSize(), 18);
    edit.SetPlainText(true);
    // As plain text the last line gets a line break too.
    EXPECT_EQ(Saved(), "first {line}\r\nZweite Zeile \u00FC \u4E2D\r\n");
}

TEST_F(RichEdit, FindsForwardsAndBackwards) {
    edit.SetText("one two One twofold two");
    // The arguments are the start, the length, where -1 reaches to the end, and the flags. The
    // words begin at 0, 4, 8, 12 and 20.
    EXPECT_EQ(edit.FindText("one", 0, -1, FR_DOWN), 0);
    EXPECT_EQ(edit.FindText("one", 1, -1, FR_DOWN), 8);
    EXPECT_EQ(edit.FindText("one", 1, -1, FR_DOWN | FR_MATCHCASE), -1);
    // "twofold" at 12 is passed over, as it is no whole word.
    EXPECT_EQ(edit.FindText("two", 5, -1, FR_DOWN | FR_WHOLEWORD), 20);
    // Without FR_DOWN the search runs backwards and finds the last match in the range first.
    EXPECT_EQ(edit.FindText("two", 0, -1, 0), 20);
    EXPECT_EQ(edit.FindText("two", 0, 19, 0), 12);
    EXPECT_EQ(edit.FindText("two", 0, 19, FR_WHOLEWORD), 4);
    // The range ends after position 5, and "two" at 4 would need position 6.
    EXPECT_EQ(edit.FindText("two", 0, 6, 0), -1);
    EXPECT_EQ(edit.FindText("", 0, -1, FR_DOWN), -1);
}

TEST_F(RichEdit, PrintsItsTextAndCopiesBothForms) {
    TempFolder folder;
    edit.GetLines().Add("Printed on paper");
    edit.GetLines().Add("and the second line");
    Printer().SetOutputFileName(folder / "text.pdf");
    edit.Print("Report");
    // The printer is shared, so the file name must not stay behind for later jobs.
    Printer().SetOutputFileName({});
    const CommandResult text = RunCommand("pdftotext " + folder / "text.pdf" + " -");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.output.find("Printed on paper\nand the second line"), std::string::npos) << text.output;
    // The job's title ends up in the properties of the document.
    EXPECT_NE(RunCommand("pdfinfo " + folder / "text.pdf").output.find("Report"), std::string::npos);

    edit.Select(0, 7);
    edit.CopyToClipboard();
    EXPECT_EQ(Clipboard::GetAsText(), "Printed");
    const std::string rtf = Clipboard::GetData(CF_RTF()).value_or("");
    EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf;
    // The group closes right after the selected word, so neither a paragraph end nor the rest of
    // the line is copied.
    EXPECT_NE(rtf.find("Printed}"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("paper"), std::string::npos) << rtf;
}

TEST(Printer, RefusesAJobWithoutATarget) {
    Printer().SetOutputFileName({});
    // With a default printer BeginDoc would start a real job.
    if (!Printer().GetPrinterName().empty()) GTEST_SKIP() << "this machine has a printer";
    EXPECT_EQ(ThrownMessage<EPrinter>([] { Printer().BeginDoc(); }), "There is no default printer currently selected");
    EXPECT_FALSE(Printer().GetPrinting());
}

}  // namespace
}  // namespace qx::test
