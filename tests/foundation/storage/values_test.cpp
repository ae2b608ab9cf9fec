/*
 * Checks how typed values, window rectangles, fonts and components pass through the value storage
 * and the helpers on top of it. TypedValues puts the storage over a plain map, so a test can see
 * or plant the exact text behind a value. StorageHelpers opens a new stIniFile component for each
 * test, and the stored names and the open key carry over from one step to the next, so the order
 * of the calls matters. The last test writes components to form text and reads them back under a
 * new owner.
 */
#include <climits>
#include <map>

#include "foundation/storage/data_storage.h"
#include "foundation/storage/value_storage.h"
#include "platform/gui/geometry.h"
#include "platform/gui/graphics/font.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/prop_info.h"
#include "platform/rtl/text/text.h"
#include "tests/foundation/storage/storage_fixture.h"

namespace qx::test {
namespace {

// The map is declared before the storage, so it is built first and destroyed last, and the
// callbacks that capture this find it alive for as long as the storage exists.
struct TypedValues : testing::Test {
    std::map<std::string, std::string> texts;
    Owned<TQXValueStorageImpl> storage = New<TQXValueStorageImpl>(
        nullptr,
        [this](const std::string& name, const std::string& fallback) {
            // A stored empty text must be told from a missing name, which alone gives the
            // fallback. Asking contains first also keeps operator[] from adding an entry during a
            // read.
            return texts.contains(name) ? texts[name] : fallback;
        },
        [this](const std::string& name, const std::string& value) { texts[name] = value; }, false);
};

TEST_F(TypedValues, HaveFixedTextForms) {
    storage->WriteInt64("n", 1LL << 32);
    storage->WriteBoolean("b", true);
    storage->WriteDouble("f", 1.5);
    storage->WriteDateTime("d", EncodeDate(2001, 2, 3));
    storage->WriteBinary("x", "\x0A\xFF", 2);
    EXPECT_EQ(texts,
              (decltype(texts){{"n", "4294967296"}, {"b", "1"}, {"f", "1.5"}, {"d", "02/03/2001"}, {"x", "0AFF"}}));
    EXPECT_EQ(storage->ReadInt64("n", 0), 1LL << 32);
    // 4294967296 does not fit a 32-bit integer, so the default comes back and not the low 32 bits,
    // which are 0.
    EXPECT_EQ(storage->ReadInteger("n", -1), -1);
    EXPECT_TRUE(storage->ReadBoolean("b", false));
    EXPECT_EQ(storage->ReadDouble("f", 0), 1.5);
    EXPECT_EQ(storage->ReadDateTime("d", {}), EncodeDate(2001, 2, 3));

    // Empty text counts as false even where the default is true, but a number falls back to its
    // default.
    texts["empty"] = "";
    EXPECT_FALSE(storage->ReadBoolean("empty", true));
    EXPECT_EQ(storage->ReadDouble("empty", 2), 2);
    EXPECT_EQ(storage->ReadDouble("absent", 1.0 / 3), 1.0 / 3);
}

TEST_F(TypedValues, VariantsKeepTheirType) {
    // The text is the type number, a comma and the value. Just the first comma separates, so ",,x"
    // survives as "256,,,x".
    const std::pair<Variant, const char*> cases[] = {
        {42, "3,42"},     {true, "11,True"},  {1.5, "5,1.5"}, {{}, "0,<None>"},
        {Null, "1,NULL"}, {",,x", "256,,,x"}, {"", "256,"},   {Variant::OleStr("abc"), "8,abc"}};
    for (const auto& [value, text] : cases) {
        storage->WriteVariant("v", value);
        EXPECT_EQ(texts["v"], text);
        const Variant read = storage->ReadVariant("v", 7);
        EXPECT_TRUE(read == value && read.Type() == value.Type()) << text;
    }
    // A bad value, a bad type and an unknown type all give the default. 65539 is 65536 + 3 and
    // would pass as type 3 if it were cut to 16 bits.
    for (const auto& [text, value] : {std::pair{"42", 42}, {"3,x", 7}, {"x,1", 7}, {"99,1", 7}, {"65539,1", 7}}) {
        texts["v"] = text;
        EXPECT_EQ(storage->ReadVariant("v", 7).AsInteger(), value) << text;
    }
    texts["v"] = "";
    EXPECT_EQ(storage->ReadVariant("v", "default").AsString(), "");
    EXPECT_EQ(storage->ReadVariant("absent", "default").AsString(), "default");
}

TEST_F(TypedValues, BytesAreReadLeniently) {
    // Seven digits make three bytes: 6a is 'j', Z1 reads as 01 because the bad digit counts as 0,
    // 6B is 'k', and the odd last 6 is dropped.
    texts["x"] = "6aZ16B6";
    std::string buffer = ".....";
    EXPECT_EQ(storage->ReadBinary("x", nullptr, 0, true), 3);
    EXPECT_EQ(storage->ReadBinary("x", buffer.data(), -1, true), 0);
    EXPECT_EQ(storage->ReadBinary("x", buffer.data(), 1, false), 1);
    EXPECT_EQ(buffer, "j....");
    // Four bytes are asked for and three exist: the fourth is set to zero, the fifth keeps its
    // dot, and the result counts three.
    EXPECT_EQ(storage->ReadBinary("x", buffer.data(), 4, true), 3);
    EXPECT_EQ(buffer, std::string("j\x01k\0.", 5));
}

struct StorageHelpers : StorageFixture {
    void SetUp() override { Open(stIniFile); }
};

TEST_F(StorageHelpers, DefaultsAreDeletedInsteadOfWritten) {
    QXStoreString(values, "Text", "other", "ABC");
    QXStoreVariant(values, "Variant", 1, Null);
    EXPECT_TRUE(QXValueNameExists(data, "TEXT"));
    // "abc" equals the default without regard to case and 1 equals 1.0 across variant types, so
    // both calls remove what was written above.
    QXStoreString(values, "Text", "abc", "ABC");
    QXStoreVariant(values, "Variant", 1, 1.0);
    QXWriteWindowRect(values, "Grid", {1, 2, 3, 4});
    // A side of INT_MIN leaves no value, so just Top is stored, and reading this rectangle back
    // fails for want of the other three.
    QXWriteWindowRect(values, "", {INT_MIN, 2, INT_MIN, INT_MIN});
    EXPECT_EQ(Names(QXReadValueNames), (Log{"Grid Bottom", "Grid Left", "Grid Right", "Grid Top", "Top"}));

    TRect rect;
    EXPECT_FALSE(QXReadWindowRect(values, "", rect));
    EXPECT_TRUE(QXReadWindowRect(values, "Grid", rect));
    EXPECT_EQ(rect, (TRect{1, 2, 3, 4}));
    QXDeletePrefixedValues(data, "grid");
    EXPECT_EQ(Names(QXReadValueNames), Log{"Top"});
    QXDeleteValues(data);
    EXPECT_EQ(Names(QXReadValueNames), Log{});

    QXStoreInteger(nullptr, "a", 1, 0);
    QXDeleteValues(nullptr);
}

TEST_F(StorageHelpers, AFontComesBackAsItWasStored) {
    const auto stored = New<TFont>();
    stored->SetName("Serif");
    stored->SetCharset(204);
    stored->SetPitch(fpFixed);
    stored->SetSize(14);
    stored->SetStyle({fsItalic});
    QXWriteFont(values, "", *stored);

    const auto font = New<TFont>();
    // Bold is set first to show that reading a name with nothing stored leaves the style alone
    // instead of clearing it.
    font->SetStyle({fsBold});
    QXReadFont(values, "Absent", *font);
    EXPECT_TRUE(font->GetStyle() == TFontStyles{fsBold} && font->GetColor() == 0 && font->GetSize() == 8);
    QXReadFont(values, "", *font);
    EXPECT_TRUE(font->SameAs(*stored));
}

// The tag tells what happened to a component: 0 means it was not asked to load, 1 that its value
// was found, and -1 that it was asked but found none. Values go by component name, so two
// components in one key need different names.
class TSettings : public Implements<TComponent, IQXLoadStoreData> {
    QX_CLASS(TSettings, TComponent);

public:
    void LoadData(IQXValueStorage* storage) override { SetTag(storage->ReadInteger(GetName(), -1)); }
    void StoreData(IQXValueStorage* storage) override { storage->WriteInteger(GetName(), 1); }
};

TEST_F(StorageHelpers, LoadingAndStoringVisitAKey) {
    const auto root = New<TSettings>(nullptr);
    // A plain component without IQXLoadStoreData stands between root and inner, so the walk has to
    // go on through it to reach inner.
    auto* inner = New<TSettings>(New<TComponent>(root).release()).release();
    root->SetName("Root");
    inner->SetName("Inner");
    keys->OpenKey("Start", true);

    QXLoadComponentData(root, data, "All", {}, true);
    EXPECT_EQ(root->GetTag(), 0);
    QXStoreComponentData(root, data, "All", {Class<TSettings>()}, true);
    QXStoreComponentData(root, data, "Flat", {}, false);
    // Neither component is a TQXDataStorage, so nothing is stored and the key None is not even
    // made.
    QXStoreComponentData(root, data, "None", {Class<TQXDataStorage>()}, true);
    EXPECT_EQ(Names(QXReadSubKeyNames), (Log{"All", "Flat"}));
    QXLoadComponentData(root, data, "All", {}, true);
    EXPECT_TRUE(root->GetTag() == 1 && inner->GetTag() == 1);
    // Flat was stored without the owned components, so it has no value for Inner.
    QXLoadFromKey(values, "Flat", inner);
    EXPECT_EQ(inner->GetTag(), -1);

    // The exception leaves while the key New is open, and the earlier key must be open again
    // afterwards.
    EXPECT_THROW(QXStoreToKey(values, "New", [](IQXValueStorage*) { Abort(); }), EAbort);
    EXPECT_EQ(QXGetKeyPath(data), "Start");
}

TEST(StorageComponents, LiveInFormFiles) {
    const auto form = New<TComponent>(nullptr);
    auto* bytes = New<TQXDataStorage>(form).release();
    auto* settings = New<TQXPersistentData>(form).release();
    bytes->SetName("Bytes");
    bytes->GetData().WriteBytes("abc");
    settings->SetName("Settings");
    settings->SetStorageType(stRegistry);
    settings->SetBaseKey("Tool");
    settings->SetUseRootKey(false);
    const std::string text = WriteForm(*form);
    // The bytes follow their length, 3, as a 32-bit little-endian number.
    EXPECT_NE(text.find("03000000616263"), std::string::npos) << text;
    EXPECT_EQ(text.find("About"), std::string::npos);
    EXPECT_TRUE(GetPropInfo(bytes, "About")->GetValue(*bytes).AsString().starts_with("About libqxbase"));

    const auto copy = New<TComponent>(nullptr);
    ReadForm(text, *copy);
    EXPECT_EQ(Cast<TQXDataStorage>(copy->FindComponent("Bytes")).GetData().ReadToEnd(), "abc");
    const auto& loaded = Cast<TQXPersistentData>(copy->FindComponent("Settings"));
    EXPECT_TRUE(loaded.GetStorageType() == stRegistry && loaded.GetBaseKey() == "Tool" && !loaded.GetUseRootKey());
    // FFFFFF7F claims 2147483647 bytes where three follow, which the reader must refuse.
    EXPECT_ANY_THROW(ReadForm(ReplaceAll(text, "03000000", "FFFFFF7F"), *New<TComponent>(nullptr)));
}

}  // namespace
}  // namespace qx::test
