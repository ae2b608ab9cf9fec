/*
 * Checks variants, string lists and streams by feeding them values at the edge of what they
 * accept. The variant tests run tables of values through type codes, conversions and comparisons,
 * then overwrite one variant in place. The string list tests follow one list through a chain of
 * changes, so their later expectations depend on the earlier calls. The stream tests work on real
 * files in a temporary folder and use shell commands and a Linux device to see results and to
 * provoke failures.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

TEST(Variant, TakesItsTypeFromTheValue) {
    // The C++ type of the argument decides the code, so 1, 1.F and 1. give 3, 4 and 5. The two
    // arrays carry 0x2000 on top of the element code: 0x2011 is 0x2000 plus the 17 of a byte.
    const std::pair<Variant, TVarType> cases[] = {
        {{}, 0},
        {Null, 1},
        {std::int16_t{1}, 2},
        {1, 3},
        {1.F, 4},
        {1., 5},
        {Currency{}, 6},
        {TDateTime(), 7},
        {std::u16string(u"w"), 8},
        {Variant::Missing(), 10},
        {true, 11},
        {std::uint8_t{1}, 17},
        {0xFFFFFFFFU, 20},
        {"s", 256},
        {Variant::Bytes("b"), 0x2011},
        {Variant::Array({}), 0x200C},
    };
    for (const auto& [value, type] : cases) EXPECT_EQ(value.Type(), type);
}

TEST(Variant, ConvertsWithoutLosingOrInventing) {
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);
    // The stored -35000 is -3.5, and halves go to the even neighbour, as with 2.5 above.
    EXPECT_EQ(Variant(Currency{-35000}).AsInteger(), -4);
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    // This is 2^53 + 1, which a double cannot hold, so the text must become an integer without
    // passing through floating point.
    EXPECT_EQ(Variant("9007199254740993").AsInt64(), 9007199254740993);
    // Widened to a double, this value is about 0.1000000015; the digits must be chosen for single
    // precision.
    EXPECT_EQ(Variant(0.1F).AsString(), "0.1");
    EXPECT_EQ(Variant("12/31/1999").AsType(varDate).AsDouble(), 36525);
    EXPECT_EQ(Variant().AsString() + VarToStr(Null), "");
    // These either hold no number to convert or exceed the target: 256 a byte, 3e9 an int, 1e300 a
    // single, and 1e15 the currency limit of about 9.2e14.
    const std::pair<Variant, TVarType> refused[] = {
        {Null, varInteger}, {Null, varString},  {"x", varDouble},    {256, varByte},
        {3e9, varInteger},  {1e300, varSingle}, {1e15, varCurrency}, {Variant::Missing(), varDouble}};
    for (const auto& [value, type] : refused)
        EXPECT_THROW(value.AsType(type), EVariantError) << value.Type() << " to " << type;
}

TEST(Variant, ComparesValuesAndKeepsTheThreeKindsOfNothingApart) {
    const Variant different[] = {{}, Null, Variant::Missing(), 0, "", "a", Variant::Array({0})};
    for (const Variant& a : different) {
        // Comparing the addresses makes the diagonal the one place where equality is expected, so
        // the empty variant must also differ from 0 and from "".
        for (const Variant& b : different) EXPECT_EQ(a == b, &a == &b) << a.Type() << " and " << b.Type();
    }
    EXPECT_TRUE(Variant(1) == Variant(1.0) && Variant("1") == Variant(1) && Variant::OleStr("a") == Variant("a"));
    // As doubles both numbers would be the same, so integers must be compared as integers.
    EXPECT_TRUE(Variant(std::int64_t{9007199254740993}) > Variant(std::int64_t{9007199254740992}));
    EXPECT_TRUE(Variant(Null) < Variant(-1));
}

TEST(Variant, AssignedInPlaceLeavesNothingOfTheValueBefore) {
    // The start values differ in how they are stored, so each assignment has to replace another
    // kind of contents.
    for (Variant value :
         {Variant(7), Variant::Array({1, "x"}), Variant(Null), Variant::OleStr("a longer text before")}) {
        value.AssignText(varArray | varByte, "ab");
        EXPECT_EQ(value.Type(), varArray | varByte);
        EXPECT_EQ(value.Text(), "ab");
        value.AssignText(varOleStr, "c");
        EXPECT_EQ(value.Type(), varOleStr);
        EXPECT_EQ(value.AsString(), "c");
        // A default `string_view` has a null pointer and length 0, and must still give an empty
        // text.
        value.AssignText(varOleStr, std::string_view());
        EXPECT_EQ(value.AsString(), "");
    }
    Variant number = 1;
    // A numeric type is refused even though the text reads as a number.
    EXPECT_THROW(number.AssignText(varInteger, "1"), EVariantError);

    // A text that cannot be copied leaves the value as it was.
    for (Variant value : {Variant(7), Variant::Array({1, "x"}), Variant("before")}) {
        const Variant before = value;
        const std::string_view tooLong("x", std::string().max_size() + 1);  // Never read: its length is refused first.
        EXPECT_THROW(value.AssignText(varString, tooLong), std::length_error);
        EXPECT_EQ(value.Type(), before.Type());
        EXPECT_TRUE(value == before);
    }

    Variant text = "a text of more than a few characters";
    text.AssignText(varString, "short");
    text.AssignText(varString, "longer, in the same storage");
    EXPECT_EQ(text.AsString(), "longer, in the same storage");
    // Source and target overlap here: the view points into the storage that is being overwritten,
    // after the 8 characters of "longer, ".
    text.AssignText(varString, std::string_view(text.Text()).substr(8));  // From its own text.
    EXPECT_EQ(text.AsString(), "in the same storage");
    text.AssignInteger(std::int16_t{-7});
    EXPECT_EQ(text.Type(), varSmallint);
    EXPECT_EQ(text.AsString(), "-7");
    // `Text()` gives access to stored text and refuses a number, whereas `AsString()` above
    // converts it.
    EXPECT_THROW(text.Text(), EVariantError);
}

TEST(StringList, SplitsTextAndKeepsNamedValues) {
    const auto list = New<TStringList>();
    int changes = 0;
    list->OnChange = [&](auto&) { ++changes; };
    // `\r\n`, `\n` and `\r` each end a line, which gives four lines, one of them empty; the final
    // break adds no fifth. The whole text counts as one change.
    list->SetText("Host=a=b\r\n\nplain\rPort=1\n");
    EXPECT_EQ(changes, 1);
    // The name ends at the first equals sign, so the value keeps the second one.
    EXPECT_EQ(list->GetValue("HOST"), "a=b");
    // An empty value removes the line, which is why "Port" is missing from the text below.
    list->SetValue("port", "");
    list->SetValue("User", "me");
    list->Move(0, 2);
    // Assigning a list to itself must not clear it before it is copied.
    list->Assign(list);
    EXPECT_EQ(list->GetText(), "\r\nplain\r\nHost=a=b\r\nUser=me\r\n");
    EXPECT_EQ(ThrownMessage<EListError>([&] { list->Get(4); }), "List index out of bounds (4)");
}

TEST(StringList, SortedAppliesItsDuplicatePolicy) {
    const auto list = New<TStringList>();
    // The list doubles as the attached object, to show that sorting moves an object along with its
    // text.
    list->AddObject("b", list);
    list->Add("C");
    list->Add("a");
    list->SetSorted(true);
    // "B" equals "b" without regard to case, so nothing is added and the index of the existing
    // entry comes back.
    EXPECT_EQ(list->Add("B"), 1);
    EXPECT_EQ(list->GetObject(1), list);
    EXPECT_EQ(list->GetLines(), (Log{"a", "b", "C"}));
    // A sorted list chooses positions itself and takes no index from the caller.
    EXPECT_THROW(list->Insert(0, "z"), EStringListError);
    list->SetDuplicates(dupError);
    EXPECT_THROW(list->Add("c"), EStringListError);
}

TEST(Streams, CopyBetweenMemoryAndFilesAndRefuseShortTransfers) {
    const TempFolder folder;
    const auto memory = New<TMemoryStream>();
    // Moving past the end is allowed; the write that follows fills the gap with zero bytes, giving
    // 100000 + 3.
    memory->SetPosition(100000);
    memory->WriteBytes("end");
    // The source stands at its end after the write, yet all 100003 bytes arrive, so the copy
    // starts from the beginning.
    EXPECT_EQ(New<TFileStream>(folder / "f", fmCreateNew)->CopyFrom(*memory), 100003);
    EXPECT_EQ(ReadFileBytes(folder / "f"), std::string(100000, '\0') + "end");

    char byte;
    EXPECT_THROW(memory->ReadBuffer(&byte, 1), EReadError);
    EXPECT_THROW(memory->SetPosition(-1), EStreamError);
    EXPECT_THROW(New<TFileStream>(folder / "f", fmCreateNew), EFCreateError);
    // A system call would stop at the zero byte and open the existing "f", so such a name must be
    // refused beforehand.
    EXPECT_THROW(ReadFileBytes(folder / std::string("f\0x", 3)), EFOpenError);
    // `/dev/full` can be opened but fails writes for lack of space, so no disk has to be filled.
    EXPECT_THROW(WriteFileBytes("/dev/full", "x"), EWriteError);
}

TEST(Streams, ReplacingAFileKeepsItsPermissionsAndLinks) {
    const TempFolder folder;
    WriteFileBytes(folder / "real", "old");
    ASSERT_EQ(chmod((folder / "real").c_str(), 0640), 0);
    ASSERT_EQ(symlink("real", (folder / "link").c_str()), 0);
    // Renaming a new file over this name would turn the link into a plain file and leave "old" in
    // `real`.
    WriteFileBytes(folder / "link", "new");
    // `ls -A` lists hidden names too, so a leftover temporary file would show up here.
    EXPECT_EQ(RunCommand("cd " + folder.Path() + " && ls -A && stat -c %a real && cat real").output,
              "link\nreal\n640\nnew");
    EXPECT_EQ(ThrownMessage<EFCreateError>([&] { WriteFileBytes(folder / "no/file", ""); }),
              "Cannot create file " + folder / "no/file" + ": No such file or directory");
}

}  // namespace
}  // namespace qx::test
