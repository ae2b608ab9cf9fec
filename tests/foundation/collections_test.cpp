/*
 * Checks the lists of interfaces, objects, strings and integers, and the small value objects whose
 * comparisons order them. Most list tests build a list from one-letter names and read it back as
 * one string, so a wrong order shows at a glance. Ownership is followed through weak references,
 * which turn false once their object is freed. Errors are compared by their text where the wording
 * matters, and otherwise by type.
 */
#include "foundation/collections/integer_map.h"
#include "foundation/collections/lists.h"
#include "foundation/collections/string_list.h"
#include "foundation/collections/value_objects.h"
#include "foundation/interfaces/notification.h"
#include "foundation/queries.h"
#include "platform/com/com_runtime.h"
#include "platform/rtl/text/format_settings.h"
#include "tests/foundation/hook_spies.h"

namespace qx::test {
namespace {

Ref<IUnknown> Key(char name) { return NewRef<TQXNameObj>(std::string(1, name)); }

// Adds the letters one by one: an unsorted list keeps the order of the text, while a sorted one
// places each as it comes.
Owned<TQXInterfaceList> Letters(std::string_view names, bool sorted = false) {
    auto list = New<TQXInterfaceList>(true, sorted, QXCompareByName);
    for (const char name : names) list->Add(Key(name));
    return list;
}

std::string Names(IUnknown* list) { return QXSeparatedNames(list, ""); }

TEST(Lists, SortedOnesPutNewItemsBeforeTheirEquals) {
    // Case is ignored, so C equals c and goes in front of it: E, cE, AcE, ACcE. The position 99
    // given for B is ignored as well, since the order decides.
    const auto list = Letters("EcAC", true);
    list->Insert(Key('B'), 99);
    EXPECT_EQ(Names(list), "ABCcE");
    EXPECT_EQ(list->IndexOf(Key('c')), 2);
    EXPECT_EQ(list->IndexOf(Key('D')), -1);
    EXPECT_EQ(list->IndexOf(Key('Z')), -1);
    // The nearest item is the first that isn't smaller, so D gives E at 4. Past the end it is the
    // last item, and in an empty list 0.
    EXPECT_EQ(list->IndexOfNearest(Key('D')), 4);
    EXPECT_EQ(list->IndexOfNearest(Key('Z')), 4);
    EXPECT_EQ(Letters("", true)->IndexOfNearest(Key('Z')), 0);
    EXPECT_EQ(list->GetCapacity(), 5);
    EXPECT_EQ(Raised([&] { list->Reverse(); }), "CheckUnsorted: Operation not supported on sorted Lists");
}

TEST(Lists, SortSurvivesAnyCompareFunction) {
    const auto list = Letters("QWERTZUIOPASDFGHJKLYXCVBNMQ");
    // Switching sorting on sorts the items already there; the two Qs must both survive.
    list->SetSorted(true);
    EXPECT_EQ(Names(list), "ABCDEFGHIJKLMNOPQQRSTUVWXYZ");
    // Neither a function that contradicts itself nor one with an impossible result may lose items.
    // The refused A isn't added either: the last check finds it just once.
    list->SetCompareFunc([](IUnknown*, IUnknown*) { return crALessThanB; });
    list->SetCompareFunc([](IUnknown*, IUnknown*) { return TCompareResult{7}; });
    EXPECT_EQ(Raised([&] { list->Add(Key('A')); }), "InsertIdx: Invalid Compare Result");
    // Setting a new function sorts the list again at once.
    list->SetCompareFunc([](IUnknown* a, IUnknown* b) { return QXCompareByName(b, a); });
    EXPECT_EQ(Names(list), "ZYXWVUTSRQQPONMLKJIHGFEDCBA");
}

TEST(Lists, Rearranging) {
    // Rotate takes a distance and a start. Rotate(-1, 1) leaves A alone and turns BCD into CDB,
    // while a distance of 0 changes nothing. Move(0, 2) takes A out and puts it back at index 2.
    const std::pair<void (*)(TQXInterfaceList&), const char*> cases[] = {
        {[](auto& list) { list.Rotate(1, 0); }, "DABC"},
        {[](auto& list) { list.Rotate(-1, 1); }, "ACDB"},
        {[](auto& list) { list.Rotate(0, 3); }, "ABCD"},
        {[](auto& list) { list.Move(0, 2); }, "BCAD"},
        {[](auto& list) { list.Move(3, 1); }, "ADBC"},
        {[](auto& list) { list.Exchange(0, 3); }, "DBCA"},
        {[](auto& list) { list.Reverse(); }, "DCBA"},
        {[](auto& list) { list.Remove(list.Last()); }, "ABC"},
        {[](auto& list) { list.ExecuteOperation(Ord(opClear), nullptr); }, ""},
    };
    for (const auto& [change, expected] : cases) {
        const auto list = Letters("ABCD");
        change(*list);
        EXPECT_EQ(Names(list), expected);
    }
    const auto list = Letters("ABC");
    // With three items, a distance of 3 in either direction is out of range, and 2 is the last
    // start position.
    EXPECT_EQ(ThrownMessage<EListError>([&] { list->Rotate(-3, 0); }), "Invalid Rotate Delta: -3");
    EXPECT_EQ(ThrownMessage<EListError>([&] { list->Rotate(1, 3); }), "Invalid Rotate start Position: 3");
    EXPECT_EQ(Raised([&] { list->GetItem(3); }), "GetItem: Unsupported value (3) for \"List Index\"");
    EXPECT_EQ(Raised([&] { list->IndexOfNearest(nullptr); }), "CheckSorted: Operation not supported on unsorted Lists");
    EXPECT_THROW(list->SetCapacity(-1), EListError);

    // An unsorted list accepts null. Asking that position for an interface gives an error code
    // instead of throwing, and Pack drops the empty entry.
    list->Insert(nullptr, 1);
    Ref<IQXGetName> item;
    EXPECT_EQ(list->GetIntfByPosition(1, item), DISP_E_BADINDEX);
    list->Pack();
    EXPECT_EQ(Names(list), "ABC");
}

TEST(Lists, AnOwnerFreesRefusedDuplicatesButNeverItsOwnItems) {
    // Releases the object from its smart pointer and only watches it, so that freeing it is left
    // to the lists.
    const auto make = [](const char* name) { return Weak<TQXNameObj>(New<TQXNameObj>(name).release()); };
    auto owner = New<TQXObjectList>(true, false, false, QXCompareByName);
    const auto first = make("a");
    const auto twin = make("A");
    const auto second = make("b");
    EXPECT_EQ(owner->Add(first), first.get());
    // "A" equals "a" here, so the twin is refused, and the owning list frees it.
    EXPECT_EQ(owner->Add(twin), nullptr);
    EXPECT_FALSE(twin);
    // The same object again is refused too, but it must not be freed, because the list still holds
    // it.
    EXPECT_EQ(owner->AddIdx(first), -1);
    EXPECT_EQ(owner->Insert(first, 0), nullptr);
    // When the position is invalid the call throws and the object stays alive with the caller, so
    // it can be added later.
    EXPECT_THROW(owner->Insert(second, 5), EQXException);
    ASSERT_TRUE(first && second);
    {
        // This list doesn't own its items, so both must outlive it.
        const auto borrower = New<TQXObjectList>(false, false);
        EXPECT_EQ(borrower->AddIdx(first), 0);
        EXPECT_EQ(borrower->AddIdx(second), 1);
        EXPECT_EQ(borrower->Insert(first, 0), nullptr);
    }
    owner->Add(second);
    EXPECT_EQ(owner->Remove(first), 0);
    EXPECT_TRUE(!first && second);
    owner.reset();
    EXPECT_FALSE(second);
}

TEST(Lists, OnlyInterfaceListsAreCopied) {
    const auto source = Letters("BA");
    Ref<IQXInterfaceList> copy;
    QXCopyInterfaceList(source, copy);
    // The copy has its own entries, so emptying the source doesn't touch it.
    source->Clear();
    EXPECT_EQ(Names(copy), "BA");
    EXPECT_EQ(Raised([&] { QXCopyInterfaceList(New<TQXObjectList>(false).get(), copy); }),
              "QXCopyInterfaceList: The Object doesn't support the Interface: {E83BD4DC-E50E-4FC3-9161-9F5829BC6C92}");
}

TEST(ValueObjects, Ordering) {
    // Handles compare as unsigned: as a signed 32-bit number 0x80000000 would be negative and come
    // before 1. The left positions below are signed, so -1 is less than 0.
    EXPECT_EQ(QXCompareByHandle(New<TQXHandleObj>(0x80000000).get(), New<TQXHandleObj>(1).get()), crAGreaterThanB);
    EXPECT_EQ(QXCompareByLeft(New<TQXLeftObj>(-1).get(), New<TQXLeftObj>(0).get()), crALessThanB);
    // An integer and a floating-point key are equal when their values are.
    EXPECT_EQ(QXCompareByKeyValue(New<TQXKeyValueObj>(2).get(), New<TQXKeyValueObj>(2.0).get()), crAEqualToB);
    EXPECT_EQ(QXCompareByGuid(New<TQXGuidObj>(TGUID{0xA0000000}).get(), New<TQXGuidObj>(TGUID{0x09FFFFFF}).get()),
              crAGreaterThanB);
    EXPECT_TRUE(Raised([] { QXCompareByName(Key('a'), New<TQXLeftObj>(0).get()); }).starts_with("QXCompareByName: "));
    // Made-up addresses, compared but not followed. They differ only above the low 32 bits, so a
    // comparison cut to 32 bits would call them equal.
    const auto at = [](std::uintptr_t address) { return reinterpret_cast<IUnknown*>(address); };
    EXPECT_EQ(QXCompareByObject(at(0x200000010), at(0x100000010)), crAGreaterThanB);
}

TEST(ValueObjects, TextsKeepTheTypeWhateverTheDecimalSeparator) {
    for (const char separator : {'.', ','}) {
        // Puts the old separator back at the end of each round.
        const ScopedValue<char> local(FormatSettings().DecimalSeparator, separator);
        const auto number = New<TQXNameAndValueObj>("N", 0.0);
        number->SetAsString("1.5");
        // A text that isn't a number throws and leaves both the type and the 1.5 as they were.
        EXPECT_THROW(number->SetAsString("x"), EVariantError);
        EXPECT_EQ(number->GetValue().Type(), varDouble);
        EXPECT_EQ(number->GetValue().AsDouble(), 1.5);
        // A value that began as text stays text, so it is shown unchanged under either separator.
        const auto text = New<TQXNameAndValueObj>("T", "");
        text->SetAsString("1.5");
        EXPECT_EQ(text->GetDisplayText(), "1.5");
    }
}

class TMapOwner : public Implements<TObject, IQXIntegerMapChange> {
    QX_CLASS(TMapOwner, TObject);

public:
    void AfterMapChange(int value) override { told.push_back(value); }

    std::vector<int> told;
};

TEST(IntegerMap, StaysSortedAndTellsItsOwnerEverything) {
    const auto owner = New<TMapOwner>();
    const auto map = New<TQXIntegerMap>(owner);
    // Bounds in reverse are accepted and told in rising order: 4, 5, 6. Adding 4 twice and
    // removing the absent 9 change nothing but are told all the same. Toggle takes 5 out, which
    // leaves 1, 4, 6, and Clear tells these once more.
    map->AddRange(6, 4);
    map->Add(1);
    map->Add(4);
    map->Toggle(5);
    map->Remove(9);
    EXPECT_EQ(map->MapIntegerOnInteger(1), 4);
    EXPECT_EQ(Raised([&] { map->GetMappedValue(3); }), "GetMappedValue: Unsupported value (3) for \"Map Index\"");
    EXPECT_EQ(Raised([&] { map->SetCapacity(-1); }), "SetCapacity: Ivalid List Size: -1");
    map->Clear();
    EXPECT_EQ(owner->told, (std::vector{4, 5, 6, 1, 4, 5, 9, 1, 4, 6}));
    // The range ends at the largest int, where a counter stepping past the end would overflow.
    map->AddRange(0x7FFFFFFE, 0x7FFFFFFF);
    EXPECT_EQ(map->GetCount(), 2);
}

TEST(StringList, ValueStringsLoseNoPart) {
    // Parts are split at semicolons and trimmed of blanks, tabs and line ends, and empty parts are
    // dropped.
    for (const char* text : {"a; ;b", "a;;b", "; a ;\tb\r\n;"}) {
        EXPECT_EQ(New<TQXStringList>(text)->GetLines(), (Log{"a", "b"})) << text;
    }
    const Ref<IQXStringList> list = NewRef<TQXStringList>("Port=80=80; Empty=");
    const auto storage = Query<IQXStringStorage>(list);
    // The first equals sign ends the name, so the value is "80=80", and names ignore case. A name
    // with an empty value gives that empty value; the default is just for names that are absent.
    EXPECT_EQ(storage->ReadString("port", "0") + storage->ReadString("Empty", "?") + storage->ReadString("X", "!"),
              "80=80!");
    // Writing an empty value removes the entry, unlike "Empty=" from the constructor, which stays.
    // The empty line appended below adds nothing to the value string.
    storage->WriteString("Port", "");
    storage->WriteString("Host", "h");
    list->Append("");
    EXPECT_EQ(list->GetAsValueString(), "Empty=;Host=h");
}

TEST(StringList, AppliesDuplicatesWhenUnsortedAndFreesWhatItOwns) {
    auto list = New<TQXStringList>(true, false, false, dupIgnore);
    const Weak<TObject> first = New<TObject>().release();
    const Weak<TObject> second = New<TObject>().release();
    const Weak<TObject> replacement = New<TObject>().release();
    list->AddObject("b", first);
    list->AddObject("a", second);
    // The list holds "b", "a". "A" equals the entry at index 1, so no line is added: the new
    // object takes the place of the old one, which the list frees.
    EXPECT_EQ(list->AddObject("A", replacement), 1);
    EXPECT_FALSE(second);
    list->SetDuplicates(dupError);
    EXPECT_THROW(list->Add("b"), EStringListError);
    // Finding the nearest needs a sorted list, and this one is not.
    EXPECT_THROW(list->IndexOfNearest("b"), EQXException);
    list->Delete(0);
    EXPECT_TRUE(!first && replacement);
    list.reset();
    EXPECT_FALSE(replacement);
}

}  // namespace
}  // namespace qx::test
