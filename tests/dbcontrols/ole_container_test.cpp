#include "dbcontrols/ole_container.h"

#include <cstring>

#include "foundation/errors/hooks.h"
#include "platform/gui/controls/menu.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/forms/form_file.h"
#include "tests/dbcontrols/engine_rows.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

/// A compound file with the stream "Contents".
std::string CompoundFile(const std::string& contents) {
    Ref<ILockBytes> bytes;
    EXPECT_EQ(CreateILockBytesOnHGlobal(0, true, bytes), S_OK);
    {
        Ref<IStorage> storage;
        EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, storage),
                  S_OK);
        Ref<IStream> stream;
        EXPECT_EQ(storage->CreateStream("Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream), S_OK);
        stream->Write(contents.data(), static_cast<LongWord>(contents.size()), nullptr);
        storage->Commit(0);
    }
    HGLOBAL block = 0;
    GetHGlobalFromILockBytes(bytes, block);
    const std::string result(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    return result;
}

/// The contents of the stream "Contents" of a compound file; empty when it has none.
std::string ContentsOf(const std::string& file) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, file.size());
    std::memcpy(GlobalLock(block), file.data(), file.size());
    GlobalUnlock(block);
    Ref<ILockBytes> bytes;
    CreateILockBytesOnHGlobal(block, true, bytes);
    Ref<IStorage> storage;
    if (StgOpenStorageOnILockBytes(bytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, storage) != S_OK) return {};
    Ref<IStream> stream;
    if (storage->OpenStream("Contents", STGM_READ | STGM_SHARE_EXCLUSIVE, stream) != S_OK) return {};
    std::string text(100, '\0');
    LongWord read = 0;
    stream->Read(text.data(), 100, &read);
    text.resize(read);
    return text;
}

/// A header of 20 bytes with the names, each with its zero, then the file at `offset` from the start.
std::string NamedObject(const std::string& object, const std::string& className, int offset, const std::string& file,
                        int objectLength = -2) {
    std::string header(20, '\0');
    const int n1 = objectLength == -2 ? static_cast<int>(object.size()) + 1 : objectLength;
    const int n2 = static_cast<int>(className.size()) + 1;
    header[8] = static_cast<char>(n1 & 0xFF);
    header[9] = static_cast<char>(n1 >> 8 & 0xFF);
    header[10] = static_cast<char>(n2 & 0xFF);
    std::string blob = header + object + '\0' + className + '\0';
    blob.resize(static_cast<std::size_t>(offset), '\0');
    return blob + file;
}

Log shown;
int answer = IDOK;
int Show(const std::string& text, TSeverityLevel, LongWord) {
    shown.push_back(text);
    return answer;
}

class OleContainer : public testing::Test {
protected:
    OleContainer() : table(2) {
        shown.clear();
        container.SetDataSource(table.source);
        container.SetDataField("Photo");
        ShowForm(*table.form);
    }
    ~OleContainer() override {
        QXMessageBox = kept;
        answer = IDOK;
        gOLEAutoDetectDataOffset = true;
    }

    void Store(const std::string& bytes) {
        table.rows->Edit();
        table.rows->FieldByName("Photo").SetAsString(bytes);
        table.rows->Post();
        table.rows->Next();
        table.rows->First();
    }
    bool Loaded() { return container.OleClientSite().OleObjDefined(); }

    EngineTable table;
    TQXDBOleContainer& container = Put<TQXDBOleContainer>(*table.form, TRect{10, 10, 200, 120});
    decltype(QXMessageBox) kept = std::exchange(QXMessageBox, Show);
    const std::string file = CompoundFile("hello");
};

TEST_F(OleContainer, ReadsEachLayoutAndWritesABareCompoundFileThatKeepsTheStreams) {
    Store(file);
    EXPECT_TRUE(Loaded());
    Store("BDOC" + std::string(8, 'x') + file);
    EXPECT_TRUE(Loaded());
    Store(NamedObject("Sheet", "Excel.Sheet.8", 80, file));
    EXPECT_TRUE(Loaded());
    Screenshot("ole-container", table.form.get());

    table.rows->Edit();
    container.GetDataLink().Modified();  // As a server reports a change.
    table.rows->Post();
    const std::string stored = table.rows->FieldByName("Photo").GetAsString();
    EXPECT_TRUE(stored.starts_with("\xD0\xCF\x11\xE0"));
    EXPECT_EQ(ContentsOf(stored), "hello");
    container.SaveToFile(table.folder / "saved.bin");
    EXPECT_EQ(ContentsOf(ReadFileBytes(table.folder / "saved.bin")), "hello");
}

TEST_F(OleContainer, BadNameLengthsAndEmptyClassNamesLeaveTheContainerEmpty) {
    Store(NamedObject("Sheet", "Excel.Sheet.8", 80, file, -1));
    EXPECT_FALSE(Loaded());
    Store(NamedObject("Sheet", "Excel.Sheet.8", 80, file, 30000));
    EXPECT_FALSE(Loaded());
    gOLEAutoDetectDataOffset = false;
    Store(NamedObject("Doc", "", 85, file));  // No row of the table is meant.
    EXPECT_FALSE(Loaded());
    Store(std::string("\x00\x01 no document at all", 20));
    EXPECT_FALSE(Loaded());
    Store({});
    EXPECT_FALSE(Loaded());
    Settle();
    EXPECT_GT(CountPixels(container, clBlack), 10);  // "< Empty >"
    EXPECT_TRUE(shown.empty());
}

TEST_F(OleContainer, AnUnknownClassIsFoundByScanningAndReported) {
    const std::string blob = NamedObject("Pic", "Some.Class", 60, file);
    Store(blob);
    EXPECT_TRUE(Loaded());
    ASSERT_FALSE(shown.empty());  // At each reading.
    EXPECT_NE(shown.back().find("Class Name: Some.Class\rData Offset: 60"), std::string::npos) << shown.back();
}

TEST_F(OleContainer, DroppedFilesAreEmbeddedOrLinkedAndTheClipboardKeepsWhatWasCut) {
    WriteFileBytes(table.folder / "note.txt", "dropped");
    container.SetFileDropAction(fdaAskDialog);
    answer = IDNO;  // Only a link.
    ASSERT_TRUE(DropFiles(container, {table.folder / "note.txt"}));
    ASSERT_TRUE(WaitFor([&] { return Loaded(); }));
    EXPECT_EQ(container.OleClientSite().GetObjectClass(), "Link");
    table.rows->Post();
    EXPECT_TRUE(ContentsOf(table.rows->FieldByName("Photo").GetAsString()).empty());

    answer = IDYES;
    ASSERT_TRUE(DropFiles(container, {table.folder / "note.txt"}));
    ASSERT_TRUE(WaitFor([&] { return container.OleClientSite().GetObjectClass() == "Package"; }));
    table.rows->Post();
    const std::string embedded = table.rows->FieldByName("Photo").GetAsString();
    EXPECT_EQ(ContentsOf(embedded), "dropped");

    Click(container);
    PressKey('X', {ssCtrl});
    ASSERT_TRUE(WaitFor([&] { return !Loaded(); }));
    table.rows->Post();
    EXPECT_TRUE(table.rows->FieldByName("Photo").GetIsNull());
    PressKey('V', {ssCtrl});
    ASSERT_TRUE(WaitFor([&] { return Loaded(); }));
    table.rows->Post();
    EXPECT_EQ(ContentsOf(table.rows->FieldByName("Photo").GetAsString()), "dropped");
}

TEST_F(OleContainer, ItsMenuShowsTheDocumentAsAnIconAndCreatesOneFromAChosenFile) {
    Store(file);
    Log captions;
    {
        const WhenBlocked menu([&] {
            captions = MenuCaptions();
            ClickMenuItem("Show as Icon");
        });
        Click(container, {}, mbRight);
    }
    EXPECT_EQ(captions, (Log{"Create Object ...", "Save to File ...", "Show as Icon"}));
    ASSERT_TRUE(WaitFor([&] { return container.GetDrawAspect() == daIcon; }));
    Screenshot("ole-container-icon", table.form.get());

    // Cancel keeps what is shown; a chosen file replaces it.
    {
        const WhenBlocked dialog([] { ClickDialogButton("Cancel"); });
        container.CreateObject();
    }
    EXPECT_TRUE(Loaded());
    EXPECT_EQ(table.rows->GetState(), dsBrowse);
    WriteFileBytes(table.folder / "new.txt", "created");
    {
        const WhenBlocked dialog([&] { ChooseFile(table.folder / "new.txt"); });
        container.CreateObject();
    }
    EXPECT_EQ(container.OleClientSite().GetObjectClass(), "Package");
    table.rows->Post();
    EXPECT_EQ(ContentsOf(table.rows->FieldByName("Photo").GetAsString()), "created");
}

TEST(OleContainerSettings, StayInAFormFile) {
    const auto form = New<TForm>(nullptr);
    form->SetName("Form");
    auto& container = Put<TQXDBOleContainer>(*form);
    container.SetName("Container");
    container.SetDrawAspect(daIcon);
    container.SetFileDropAction(fdaAskDialog);
    container.SetAdditionalContextMenuEntries({acSaveToFile});
    const auto again = New<TForm>(nullptr);
    ReadForm(WriteForm(*form), *again);
    const auto* read = As<TQXDBOleContainer>(again->FindComponent("Container"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetDrawAspect(), daIcon);
    EXPECT_EQ(read->GetFileDropAction(), fdaAskDialog);
    EXPECT_EQ(read->GetAdditionalContextMenuEntries(), TAdditionalCtxMenuEntries{acSaveToFile});
    EXPECT_EQ(read->GetPopupMenu()->GetItems().GetCount(), 1);
}

}  // namespace
}  // namespace qx::test
