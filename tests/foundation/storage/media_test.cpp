#include "foundation/storage/compound_doc_storage.h"
#include "platform/rtl/file_stream.h"
#include "tests/foundation/storage/storage_fixture.h"
#include "tests/support/child_process.h"

namespace qx::test {
namespace {

class EveryMedium : public StorageFixture, public testing::WithParamInterface<TPDStorageType> {
protected:
    void SetUp() override { Open(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Storage, EveryMedium, testing::Values(stIniFile, stRegistry, stStorageFile));

TEST_P(EveryMedium, AnotherProcessReadsWhatWasWritten) {
    const std::string text = " two\r\nlines = \"Größe\" ";
    values->WriteString("AtBase", "1");
    ASSERT_TRUE(keys->OpenKey("Options/Grid", true));
    values->WriteString("Text", text);
    values->WriteString("Empty", "");
    Close();

    ChildProcess reader([&] {
        Open(GetParam());
        EXPECT_EQ(values->ReadString("atbase", "?"), "1");
        ASSERT_TRUE(keys->OpenKey("options\\GRID", false));
        EXPECT_EQ(values->ReadString("Text", "?"), text);
        EXPECT_EQ(values->ReadString("Empty", "?"), "");
        EXPECT_EQ(values->ReadString("AtBase", "?"), "?");
    });
    EXPECT_TRUE(reader.Succeeds());
}

TEST_P(EveryMedium, PathsAreRelativeUnlessTheyBeginWithASeparator) {
    const std::pair<const char*, const char*> steps[] = {
        {"Options", "Options"}, {"Grid\\Sub", "Options\\Grid\\Sub"}, {"\\Main", "Main"}, {"", ""}, {" /A/B/ ", "A\\B"}};
    for (const auto& [key, current] : steps) {
        ASSERT_TRUE(keys->OpenKey(key, true));
        EXPECT_EQ(keys->CurrentKeyPath(), current);
    }
    EXPECT_FALSE(keys->OpenKey("\\Missing\\Deep", false));
    values->WriteInteger("After", 1);
    EXPECT_TRUE(keys->KeyExists("\\a"));
    EXPECT_FALSE(keys->KeyExists("A"));
    EXPECT_EQ(keys->CurrentKeyPath(), "A\\B");

    Open(GetParam());
    ASSERT_TRUE(keys->OpenKey("A\\B", false));
    EXPECT_EQ(values->ReadInteger("After", 0), 1);
}

TEST_P(EveryMedium, ListsAndDeletesKeysWithoutTouchingTheirNeighbours) {
    MakeKeys({"A\\B\\C", "A\\B\\D", "A\\E", "A B", "AB", "E"});
    Open(GetParam());
    EXPECT_EQ(Names(QXReadSubKeyNames), (Log{"A", "A B", "AB", "E"}));
    ASSERT_TRUE(keys->OpenKey("A", false));
    EXPECT_EQ(Names(QXReadSubKeyNames), (Log{"B", "E"}));

    EXPECT_TRUE(keys->DeleteKey("E"));
    EXPECT_TRUE(keys->DeleteKey("b\\c\\"));
    EXPECT_EQ(keys->CurrentKeyPath(), GetParam() == stStorageFile ? "A\\b" : "A");
    EXPECT_FALSE(keys->DeleteKey(""));
    EXPECT_FALSE(keys->DeleteKey("Missing"));
    EXPECT_FALSE(keys->KeyExists("\\A\\E") || keys->KeyExists("\\A\\B\\C"));
    EXPECT_TRUE(keys->KeyExists("\\A\\B\\D"));

    EXPECT_TRUE(QXDeleteAbsoluteKey(keys, "a"));
    Open(GetParam());
    EXPECT_EQ(Names(QXReadSubKeyNames), (Log{"A B", "AB", "E"}));
}

TEST_P(EveryMedium, TheCurrentKeyFollowsANewBaseOrRootKey) {
    MakeKeys({"K"});
    keys->OpenKey("K", false);
    data->SetBaseKey("/Other/");
    EXPECT_EQ(values->ReadString("v", "?"), "?");
    EXPECT_FALSE(keys->KeyExists(""));
    values->WriteString("v", "other");
    keys->SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(values->ReadString("v", "?"), "?");
    keys->SetRootKey(HKEY_CURRENT_USER);
    EXPECT_EQ(values->ReadString("v", "?"), "other");
    data->SetBaseKey("Tool");
    EXPECT_EQ(values->ReadString("v", "?"), "K");
}

TEST_P(EveryMedium, DefinedValuesKeepTheCurrentKeyAndDropTheirDefaults) {
    const auto define = [&] {
        data->DefineValue(5, "View", "Width", 10);
        data->DefineValue(2, "/View/", "Since", TDateTime(1));
        data->DefineValue(9, "Other", "Any", Null);
    };
    define();
    EXPECT_EQ(ThrownMessage([&] { data->DefineValue(5, "", "", 0); }), "A Value with Id 5 already exists");
    EXPECT_EQ(ThrownMessage([&] { data->GetDefinedValue(7); }), "No Value with Id 7");
    keys->OpenKey("Unwritten", true);
    EXPECT_TRUE(data->GetDefinedValue(5) == 10);
    EXPECT_FALSE(keys->KeyExists("\\View"));
    data->SetDefinedValue(5, "20");
    data->SetDefinedValue(2, TDateTime(40000.5));
    EXPECT_THROW(data->SetDefinedValue(5, "no number"), EVariantError);
    EXPECT_EQ(keys->CurrentKeyPath(), "Unwritten");

    Open(GetParam());
    define();
    const auto state = data->CaptureState();
    data->SetDefinedValue(9, true);
    data->SetDefinedValue(5, 10);
    EXPECT_EQ(data->GetDefinedValue(9).Type(), varBoolean);
    Log names;
    data->EnumValueNames("View", [&](const std::string& name) { names.push_back(name); });
    EXPECT_EQ(names, Log{"Since"});

    data->RestoreState(state);
    EXPECT_TRUE(data->GetDefinedValue(5) == 20 && data->GetDefinedValue(9).IsNull());
    EXPECT_TRUE(data->GetDefinedValue(2) == 40000.5 && data->GetDefinedValue(2).Type() == varDouble);
}

using Medium = StorageFixture;

TEST_F(Medium, IniSectionsAreFullPaths) {
    Open(stIniFile);
    keys->OpenKey("Options\\Grid", true);
    values->WriteString("Text", "a\r\nb");
    data->SetUseRootKey(false);
    values->WriteInteger("N", 1);
    EXPECT_EQ(ReadFileBytes(path),
              "[HKEY_CURRENT_USER\\Tool\\Options\\Grid]\r\nText=a\xFF\xFE"
              "b\r\n[Tool\\Options\\Grid]\r\nN=1\r\n");
    EXPECT_EQ(ThrownMessage([&] { keys->SetRootKey(0x80000004); }), "Invalid Root Key \"-2147483644\"");

    data.reset();
    EXPECT_EQ(values->ReadInteger("N", 0), 1);
    EXPECT_FALSE(Query<IQXKeyValueDirectory>(values));
}

TEST_F(Medium, FileNamesThatDifferInCaseAreOtherFiles) {
    for (const auto type : {stIniFile, stStorageFile}) {
        path += "x";
        Open(type);
        MakeKeys({"K"});
        data->SetFileName(path.substr(0, path.size() - 1) + "X");
        EXPECT_FALSE(keys->KeyExists("K"));
        data->SetFileName(path);
        EXPECT_TRUE(keys->KeyExists("K"));
    }
}

TEST_F(Medium, TheRegistryRootCannotBeWiped) {
    Open(stRegistry);
    MakeKeys({"K"});
    data->SetBaseKey("");
    EXPECT_FALSE(QXDeleteAbsoluteKey(keys, ""));
    EXPECT_TRUE(TRegistry().KeyExists("Tool\\K"));

    keys->SetRootKey(0x80000004);
    EXPECT_EQ(ThrownMessage([&] { QXOpenKey(keys, "K", true); }), "Failed to create persistent key \"K\"");
    EXPECT_THROW(values->WriteString("v", ""), ERegistryException);
}

TEST_F(Medium, ACompoundFileIsExclusiveAndCarriesItsClass) {
    const std::string guid = "00112233-4455-6677-8899-AABBCCDDEEFF";
    Open(stStorageFile);
    data->SetStorageFileGuid(guid);
    keys->OpenKey("Options\\Grid", true);
    values->WriteInteger("Width", 120);
    ChildProcess rival([&] {
        EXPECT_THROW(NewRef<TQXCompoundDocStorage>(nullptr, path, GUID_NULL, true)->OpenKey("K", true), EHrException);
    });
    EXPECT_TRUE(rival.Succeeds());
    Close();
    EXPECT_EQ(RunCommand("gsf cat " + path + " HKEY_CURRENT_USER/Tool/Options/Grid/Width").output, "120");

    Open(stRegistry);
    keys->SetRootKey(HKEY_USERS);
    EXPECT_THROW(data->SetStorageType(stStorageFile), EQXException);
    EXPECT_EQ(data->StorageLocation(), "Registry");
    data->SetStorageFileGuid(guid);
    data->SetStorageType(stStorageFile);
    EXPECT_EQ(data->GetBaseKey(), "Tool");
    EXPECT_EQ(Query<IQXKeyValueDirectory>(data)->GetRootKey(), HKEY_USERS);
}

TEST_F(Medium, BaseKeyValuesInTheRootOfACompoundFileStillCount) {
    Ref<IStorage> root;
    Ref<IStream> stream;
    ASSERT_EQ(StgCreateDocfile(path, STGM_READWRITE, root), S_OK);
    root->CreateStream("Old", STGM_WRITE, stream);
    stream->Write("7", 1, nullptr);
    root.reset();
    stream.reset();

    Open(stStorageFile);
    EXPECT_EQ(values->ReadInteger("Old", 0), 7);
    values->WriteInteger("Old", 8);
    EXPECT_EQ(values->ReadInteger("Old", 0), 8);
    EXPECT_EQ(Names(QXReadValueNames), Log{"Old"});
    EXPECT_TRUE(keys->DeleteValue("Old"));
    EXPECT_EQ(values->ReadInteger("Old", 0), 0);
}

TEST_F(Medium, ACompoundValueAndKeyOfOneNameDoNotDestroyEachOther) {
    path.clear();
    Open(stStorageFile);
    MakeKeys({"K", ""});
    EXPECT_THROW(values->WriteString("K", "x"), EHrException);
    EXPECT_THROW(keys->OpenKey("v", true), EHrException);
    EXPECT_THROW(keys->OpenKey(std::string(32, 'x'), true), EHrException);
    EXPECT_FALSE(keys->DeleteValue("K"));
    EXPECT_EQ(Names(QXReadSubKeyNames), Log{"K"});
    EXPECT_EQ(Names(QXReadValueNames), Log{"v"});
}

TEST_F(Medium, ACompoundFileThatCannotBeSavedOrReadIsReported) {
    WriteFileBytes(path, "no compound file");
    Open(stStorageFile);
    EXPECT_THROW(values->WriteString("v", ""), EHrException);
    EXPECT_EQ(ReadFileBytes(path), "no compound file");

    data->SetFileName(folder / "other");
    values->WriteString("v", "");
    RunCommand("rm -r " + folder.Path());
    const ReportedExceptions reported;
    Close();
    EXPECT_EQ(reported.Messages().size(), 1U);
}

}  // namespace
}  // namespace qx::test
