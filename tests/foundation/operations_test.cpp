#include "foundation/operations.h"

#include "foundation/collections/lists.h"
#include "foundation/collections/value_objects.h"
#include "foundation/components/component_utils.h"
#include "foundation/critical_section.h"
#include "foundation/guids.h"
#include "foundation/interfaces.h"
#include "foundation/keepers.h"
#include "foundation/queries.h"
#include "platform/com/structured_storage.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/text.h"
#include "tests/foundation/hook_spies.h"

namespace qx::test {
namespace {

/// Three rows with the fields A and B; logs what is done to it.
class TRows
    : public Implements<TQXInterfacedObject, IQXGetActive, IQXGetSetActive, IQXGetCount, IQXGetIntfByName,
                        IQXGetIntfByPosition, IQXUnidirectionalCursor, IQXBidirectionalCursor, IQXCursorFirstLast,
                        IQXGetSetPosition, IQXAskBoolean, IQXAskInteger, IQXCanExecuteOperation, IQXExecuteOperation,
                        IQXEnableNotifications, IQXSaveRestoreState> {
    QX_CLASS(TRows, TQXInterfacedObject);

public:
    bool GetActive() const override { return active; }
    void SetActive(bool value) override { Note(value ? "open" : "close"), active = value; }
    int GetCount() override { return fields_->GetCount(); }
    HRESULT GetIntfByPosition(int index, const IntfOut& intf) override {
        return index >= 0 && index < GetCount() ? fields_->GetIntfByPosition(index, intf) : E_INVALIDARG;
    }
    HRESULT GetIntfByName(const std::string& name, const IntfOut& intf) override {
        return GetIntfByPosition(fields_->IndexOf(New<TQXNameObj>(name).get()), intf);
    }
    bool GetBOF() const override { return position == 0; }
    bool GetEOF() const override { return position == 2; }
    void MoveToNext() override { ++position; }
    void MoveToPrevious() override { --position; }
    void MoveToFirst() override { position = 0; }
    void MoveToLast() override { position = 2; }
    int GetPosition() const override { return position; }
    void SetPosition(int value) override { position = value; }
    int AskBoolean(int id) override { return Ord(id == Ord(bvCanSetPosition) ? QXBoolAskResult(scrolls) : barUnknown); }
    int AskInteger(int) override { return CUnknownInteger; }
    bool CanExecuteOperation(int operation, IUnknown*) override { return operation != Ord(roDelete); }
    bool ExecuteOperation(int operation, IUnknown*) override { return Note("run"), operation == Ord(roEdit); }
    int GetNotifyDisableCount() const override { return 0; }
    int DisableNotifications(int argument) override { return Note("off " + std::to_string(argument)), 1; }
    int EnableNotifications(int argument) override { return Note("on " + std::to_string(argument)), 0; }
    Ref<IUnknown> CaptureState() override { return NewRef<TQXNameObj>("state"); }
    void RestoreState(IUnknown* state) override { Note("restore " + QXIntfName(state)); }

    bool active = true;
    bool scrolls = true;
    int position = 0;
    std::string failingStep;
    Log log;

protected:
    void Create() {
        fields_->Add(NewRef<TQXNameAndValueObj>("A", 1));
        fields_->Add(NewRef<TQXNameAndValueObj>("B", Null));
    }

private:
    void Note(const std::string& step) {
        log.push_back(step);
        if (step == failingStep) throw Exception(step);
    }

    Owned<TQXInterfaceList> fields_ = New<TQXInterfaceList>(true, false, QXCompareByName);
};

TEST(Operations, ItemsByNameAndPosition) {
    const auto rows = New<TRows>();
    EXPECT_EQ(QXNameAndValueString(rows, VarToStr, ";", "="), "A=1;B");
    QXSetItemValue(rows, "B", "x", false);
    QXSetItemValue(rows, "C", "y", true);
    QXSetFieldValueImpl(rows, 0.0, 5);
    EXPECT_EQ(QXSeparatedValues(rows, VarToStr, ","), "5,x");
    EXPECT_EQ(QXGetFieldValueImpl(rows, "B"), QXGetItemValue(rows, 1, false));
    EXPECT_EQ(QXFieldDisplayText("A", rows) + QXFieldDisplayText("C", rows), "5");
    EXPECT_TRUE(QXGetItemValue(rows, "C", true).IsNull() && QXGetItemValue(nullptr, 0, true).IsNull());
    EXPECT_EQ(Raised([&] { QXGetItemValue(rows, 7, false); }), "QXGetItemValue: Unable to get interface " +
                                                                   QXGuidToString(IQXGetValue::IID) +
                                                                   " for item \"7\": The parameter is incorrect");
    EXPECT_EQ(Raised([&] { QXGetItemValue(nullptr, "A", false, "Mine"); }), "Mine: The Object Pointer is nil");
    EXPECT_EQ(Raised([&] { QXGetFieldValueImpl(rows, true); }),
              "QXGetFieldValueImpl: Unsupported Datatype used for indexing, vartype: 11");
    EXPECT_TRUE(QXSetIntfActive(rows, false));
    EXPECT_EQ(Raised([&] { QXGetFieldValueImpl(rows, 0); }),
              "QXCheckIntfIsActive: The FieldValue Property can only be used when the Object is Active");
}

TEST(Operations, RefusedOnesAreSkippedAndUnknownQuestionsFallBack) {
    const auto rows = New<TRows>();
    EXPECT_FALSE(QXExecuteOperation(rows, roDelete) || QXExecuteOperation(nullptr, roEdit));
    QXCheckExecOperation(rows, roDelete);
    EXPECT_TRUE(rows->log.empty());
    EXPECT_TRUE(QXExecuteOperation(rows, roEdit) && QXExecuteOperation(New<TObject>().get(), roEdit));
    EXPECT_EQ(Raised([&] { QXCheckExecOperation(rows, roInsert, "Add", "R"); }),
              "R: Failed to execute operation (1) \"Add\"");
    EXPECT_EQ(Raised([&] { QXCheckExecOperation(rows, roInsert, "", "R"); }), "R: Failed to execute operation (1)");

    EXPECT_TRUE(QXAskBoolean(rows, bvValue, true) && QXAskBoolean(rows, bvCanSetPosition, false));
    EXPECT_EQ(QXAskInteger(rows, ivId, 4), CUnknownInteger);
    EXPECT_EQ(Raised([&] { QXCheckAskBoolean(rows, bvValue); }), "QXCheckAskBoolean: Unsupported Question ID: 2");
    EXPECT_EQ(Raised([&] { QXCheckAskInteger(rows, ivId); }), "QXCheckAskInteger: Unsupported Value ID: 6");
}

TEST(Operations, CursorMoves) {
    const struct {
        TQXCursorMove move;
        int from;
        bool active;
        bool scrolls;
        int to;
    } cases[] = {
        {cmNext, 0, true, false, 1},  {cmNext, 2, true, true, 2},  {cmNext, 0, false, true, 0},
        {cmPrior, 2, false, true, 1}, {cmPrior, 0, true, true, 0}, {cmPrior, 2, true, false, 2},
        {cmFirst, 2, true, true, 0},  {cmLast, 0, true, true, 2},  {cmLast, 0, true, false, 0},
    };
    const auto rows = New<TRows>();
    for (const auto& c : cases) {
        rows->position = c.from;
        rows->active = c.active;
        rows->scrolls = c.scrolls;
        QXSafeCursorMove(rows, c.move);
        EXPECT_EQ(rows->position, c.to) << "case " << &c - cases;
    }
}

TEST(Keepers, UndoInOrderAndDropTheirOwnFailures) {
    const auto rows = New<TRows>();
    rows->failingStep = "restore state";
    {
        const auto quiet = NewRef<TQXQuietStateKeeper>(rows, 2, 1);
        const auto place = New<TQXPositionKeeper>(rows, 2);
        const auto idle = New<TQXActiveKeeper>(nullptr, true);
        EXPECT_EQ(rows->position, 2);
    }
    EXPECT_EQ(rows->position, 0);
    EXPECT_EQ(rows->log, (Log{"off 1", "restore state", "on 2"}));

    rows->log.clear();
    rows->failingStep = "close";
    EXPECT_THROW(New<TQXActiveKeeper>(rows, false), Exception);
    EXPECT_EQ(rows->log, (Log{"close", "open"}));
    EXPECT_EQ(rows->GetRefCount(), 0);
    EXPECT_TRUE(Raised([&] { New<TQXCriticalSectionLock>(rows); }).starts_with("TQXCriticalSectionLock.Create: The"));
}

TEST(Keepers, ComStaysInitializedUntilTheOuterOneEnds) {
    auto outer = New<TQXCOMInitializer>(COINIT_APARTMENTTHREADED);
    New<TQXCOMInitializer>(COINIT_APARTMENTTHREADED).reset();
    EXPECT_THROW(New<TQXCOMInitializer>(COINIT_MULTITHREADED), EHrException);
    outer.reset();
    EXPECT_TRUE(New<TQXCOMInitializer>(COINIT_MULTITHREADED)->GetInitialized());
}

TEST(Guids, AreReadInAnyWrapping) {
    const std::string bare = "d7242466-1DD0-494E-97CF-7944331A9116";
    for (const auto& text : {bare, " (" + bare + ")\r\n", "'[" + bare + "]'"}) {
        EXPECT_EQ(QXStringToGUID(text), IQXGetName::IID);
        EXPECT_FALSE(QXIsGUID(text));
    }
    EXPECT_EQ(QXMakeGuid(" {} "), GUID_NULL);
    EXPECT_EQ(Raised([] { QXStringToGUID(" "); }), "QXStringToGUID: Invalid class string");
    Ref<IUnknown> object;
    EXPECT_EQ(Raised([&] { QXCreateComObject(QXCreateGuid(), CLSCTX_INPROC_SERVER, object); }),
              "QXCreateComObject: Class not registered");
    EXPECT_EQ(std::u16string(TaskMem<char16_t>(QXCoTaskStrDupW(u"ab")).get()), u"ab");
}

TEST(Guids, CompareInTheOrderOfTheirTexts) {
    // In memory the first group is little-endian, so a byte-wise comparison would put these the other way round.
    EXPECT_EQ(QXCompareGuids(QXStringToGUID("0A000000-0000-0000-0000-000000000000"),
                             QXStringToGUID("09FFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF")),
              crAGreaterThanB);
    for (int i = 0; i < 200; ++i) {
        const TGUID a = QXCreateGuid();
        const TGUID b = i % 10 == 0 ? a : QXCreateGuid();
        EXPECT_EQ(QXCompareGuids(a, b), ToCompareResult(CompareText(QXGuidToString(a), QXGuidToString(b)) <=> 0));
        EXPECT_EQ(QXEqualGuids(a, b), a == b);
    }
}

TEST(Guids, IdentifyCompoundFiles) {
    const TempFolder folder;
    const std::string file = folder / "document";
    const TGUID own = QXCreateGuid();
    const TGUID other = QXCreateGuid();
    EXPECT_EQ(Raised([&] { QXIsStorageFileGuid(file, own); }),
              "QXIsStorageFileGuid: File \"" + file + "\" doesn't exist");
    {
        constexpr int kMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
        Ref<IStorage> storage;
        Ref<IStream> stream;
        ASSERT_EQ(StgCreateDocfile(file, kMode, storage), S_OK);
        storage->SetClass(own);
        EXPECT_THROW(QXIsStorageFileGuid(file, own), Exception);

        ASSERT_EQ(storage->CreateStream("data", kMode, stream), S_OK);
        const auto position = [&](std::int64_t place = -1) { return stream->Seek(0, STREAM_SEEK_CUR, &place), place; };
        stream->Seek(3, STREAM_SEEK_SET, nullptr);
        auto keeper = New<TQXIStreamPosKeeper>(stream, 1);
        EXPECT_EQ(position(), 1);
        keeper.reset();
        EXPECT_EQ(position(), 3);
    }
    EXPECT_TRUE(QXIsStorageFileGuid(file, own));
    EXPECT_FALSE(QXIsStorageFileGuid(file, other));
    EXPECT_EQ(Raised([&] { QXCheckIsStorageFileGuid(file, other); }),
              "CheckIsStorageGuid: Invalid Storage GUID, requested GUID " + QXGuidToString(other) + " storage GUID " +
                  QXGuidToString(own));
}

class TCard : public TQXInterfacedComponent {
    QX_CLASS(TCard, TQXInterfacedComponent);

public:
    static void Publish(Publisher<TCard> published) {
        published.Property("Title", &TCard::title);
        published.Property("Done", &TCard::done);
        published.Property("Next", &TCard::next);
    }

    std::string title;
    bool done = false;
    TComponent* next = nullptr;
};

TEST(Properties, AreReachedByNameAndKind) {
    const auto card = New<TCard>(nullptr);
    const auto copy = New<TCard>(nullptr);
    card->SetTag(0x1234);
    card->done = true;
    Ref<IQXGetName> name;
    EXPECT_EQ(QXGetPropertyIntf(card, "", name), E_INVALIDARG);
    for (const char* property : {"Tag", "Next", "Nothing"}) {
        EXPECT_EQ(QXGetPropertyIntf(card, property, name), DISP_E_MEMBERNOTFOUND) << property;
    }
    card->next = copy;
    EXPECT_EQ(QXGetPropertyIntf(card, "next", name), S_OK);
    name.reset();

    int ordinal = 0;
    EXPECT_TRUE(QXGetOrdinalProperty(card, "Done", ordinal) && ordinal == 1);
    EXPECT_FALSE(QXGetOrdinalProperty(card, "Title", ordinal) || ordinal != 0);
    EXPECT_TRUE(QXSetStringProperty(card, "Title", "T"));
    QXAssignObjProperties(card, copy, {PropKind::Text, PropKind::Component});
    EXPECT_TRUE(copy->title == "T" && !copy->done && copy->next == copy);
    EXPECT_THROW(QXAssignObjProperties(card, New<TComponent>(nullptr).get(), {PropKind::Boolean}), EPropertyError);
}

TEST(Components, AreSearchedDepthFirst) {
    const auto root = New<TComponent>(nullptr);
    auto* branch = New<TComponent>(root).release();
    auto* deep = New<TCard>(branch).release();
    auto* direct = New<TCard>(root).release();
    direct->SetName("Direct");
    TComponent* found = nullptr;
    EXPECT_TRUE(QXFindComponent(root, Class<TCard>(), found) && found == direct);
    EXPECT_EQ(QXSearchComponent(root, Class<TCard>()), deep);
    EXPECT_EQ(QXSearchComponent(root, Class<TComponent>(), "DIRECT"), direct);
    EXPECT_EQ(QXCheckFindOwner(deep, Class<TCard>()), deep);
    EXPECT_EQ(Raised([&] { QXCheckFindOwner(branch, Class<TCard>()); }),
              "QXCheckFindOwner: No owner Component with class \"TCard\" found");
}

}  // namespace
}  // namespace qx::test
