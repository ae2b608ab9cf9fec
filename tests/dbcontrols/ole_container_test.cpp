/*
 * Tests a container that keeps an OLE document in a database field, with compound files made in
 * memory. The helpers build such files, cached pictures and a header with names, and take stored
 * bytes apart again. The fixture binds the container to Photo and swaps the QXMessageBox hook for
 * Show, which logs the text and gives a preset answer, so these messages block no test. Store
 * writes bytes and makes the container load them; the tests then use drops, keys, the menu, the
 * insert dialog or verbs, post, and examine the field. Menus and dialogs are modal, so their
 * handlers are set up before the call that opens them.
 */
#include "dbcontrols/ole_container.h"

#include <cstring>
#include <filesystem>
#include <optional>

#include "controls/helpers/menus.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/hooks.h"
#include "platform/com/ole_error.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/controls/menu.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/edits.h"
#include "platform/gui/widgets/lists.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/prop_info.h"
#include "tests/dbcontrols/engine_rows.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

/// A compound file with the stream "Contents", and a cached picture if one is given.
std::string CompoundFile(const std::string& contents, const std::string& presentation = {}, const TGUID& classId = {}) {
    // Created with `true`, so the lock bytes own the memory block and free it on release. The
    // result must be copied while they still exist.
    Ref<ILockBytes> bytes;
    EXPECT_EQ(CreateILockBytesOnHGlobal(0, true, bytes), S_OK);
    {
        // The inner block releases the storage and its streams before the memory is read below, so
        // nothing is still open on it.
        Ref<IStorage> storage;
        EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, storage),
                  S_OK);
        Ref<IStream> stream;
        EXPECT_EQ(storage->CreateStream("Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream), S_OK);
        stream->Write(contents.data(), static_cast<LongWord>(contents.size()), nullptr);
        storage->SetClass(classId);
        if (!presentation.empty()) {
            // The name under which OLE keeps the first cached picture of an object. Streams of a
            // compound file have to be opened for exclusive use.
            Ref<IStream> cache;
            EXPECT_EQ(
                storage->CreateStream("\x02OlePres000", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, cache),
                S_OK);
            cache->Write(presentation.data(), static_cast<LongWord>(presentation.size()), nullptr);
        }
        storage->Commit(0);
    }
    HGLOBAL block = 0;
    GetHGlobalFromILockBytes(bytes, block);
    // Built with a length, because the file is full of zero bytes.
    const std::string result(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    return result;
}

void PutInt(std::string& bytes, std::uint32_t value) {
    // Lowest byte first, as the file formats here want it: 40 becomes 28 00 00 00.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

/// A cached picture of one colour, as a device-independent bitmap of 24 bits, with its size in hundredths of a
/// millimetre (0: none). `claimed` overstates the data's size when it is positive; `cut` drops pixel bytes.
std::string Presentation(int width, int height, TColor colour, int claimed = 0, int cut = 0) {
    // Ten values of four bytes make the 40-byte header of a bitmap. The fourth packs two 16-bit
    // numbers, one plane and 24 bits a pixel, into 01 00 18 00.
    std::string dib;
    for (const std::uint32_t value : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                      1u | 24u << 16, 0u, 0u, 0u, 0u, 0u, 0u}) {
        PutInt(dib, value);
    }
    // Rows of a bitmap fill up to a multiple of four bytes: 40 pixels need 120 and stay so, 5
    // pixels need 15 and take 16. The absolute value lets a test put a negative width in the
    // header and still have pixels.
    const int row = (std::abs(width) * 3 + 3) / 4 * 4;
    for (int y = 0; y < std::abs(height); ++y) {
        std::string line;
        for (int x = 0; x < std::abs(width); ++x) {
            // A TColor has red in its low byte while the bitmap wants blue, green, red, so the
            // high byte goes first: clRed gives 00 00 FF.
            for (const int shift : {16, 8, 0}) line += static_cast<char>(colour >> shift & 0xFF);
        }
        line.resize(static_cast<std::size_t>(row), '\0');
        dib += line;
    }
    // The header goes on promising the full rows.
    dib.resize(dib.size() - static_cast<std::size_t>(cut));
    std::string stream;
    for (const std::uint32_t value :
         {0xFFFFFFFFu, 8u /* CF_DIB */, 4u /* no device */, 1u, 0xFFFFFFFFu, 0u, 0u, 0u, 0u}) {
        PutInt(stream, value);
    }
    // With the nine values above, the size completes 40 bytes before the bitmap begins.
    PutInt(stream, claimed > 0 ? static_cast<std::uint32_t>(claimed) : static_cast<std::uint32_t>(dib.size()));
    return stream + dib;
}

/// The names of the elements of a compound file.
std::vector<std::string> ElementsOf(const std::string& file) {
    // The block must be movable for lock bytes to use it. They take it over below, so it is not
    // freed here.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, file.size());
    std::memcpy(GlobalLock(block), file.data(), file.size());
    GlobalUnlock(block);
    Ref<ILockBytes> bytes;
    CreateILockBytesOnHGlobal(block, true, bytes);
    Ref<IStorage> storage;
    // Bytes that are no compound file give an empty list, so a test fails on its comparison and
    // goes on.
    if (StgOpenStorageOnILockBytes(bytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, storage) != S_OK) return {};
    std::vector<STATSTG> elements;
    storage->EnumElements(elements);
    std::vector<std::string> names;
    for (const STATSTG& element : elements) names.push_back(ToUtf8(element.Name));
    return names;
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
    // A linked document has no such stream, and the tests take the empty result as the sign of
    // that.
    if (storage->OpenStream("Contents", STGM_READ | STGM_SHARE_EXCLUSIVE, stream) != S_OK) return {};
    // Reads at most 100 bytes, then shortens the text to the number read. Longer contents would
    // come back cut.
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
    // The lengths count the closing zeros: "Sheet" gives 6 and "Excel.Sheet.8" gives 14. The value
    // -2 asks for the true length, since -1 is itself one of the wrong lengths a test passes.
    const int n1 = objectLength == -2 ? static_cast<int>(object.size()) + 1 : objectLength;
    const int n2 = static_cast<int>(className.size()) + 1;
    // Two bytes, low one first: 30000 is stored as 30 75, and -1 as FF FF.
    header[8] = static_cast<char>(n1 & 0xFF);
    header[9] = static_cast<char>(n1 >> 8 & 0xFF);
    header[10] = static_cast<char>(n2 & 0xFF);
    std::string blob = header + object + '\0' + className + '\0';
    // Fills the gap with zeros: names that end at 40 get 40 more for an offset of 80. The offset
    // must not lie before the end of the names, or they would be cut.
    blob.resize(static_cast<std::size_t>(offset), '\0');
    return blob + file;
}

Log shown;
// What Show returns to the container in place of the user's choice; a test sets it before the
// action that asks.
int answer = IDOK;
int Show(const std::string& text, TSeverityLevel, LongWord) {
    shown.push_back(text);
    return answer;
}

class OleContainer : public testing::Test {
protected:
    OleContainer() : table(2) {
        // The log is shared by the tests, so texts left by the one before must go.
        shown.clear();
        ShowForm(*table.form);
        container.SetDataField("Photo");
        container.SetDataSource(table.source);
    }
    ~OleContainer() override {
        // These three are global, and the destructor resets them even when an ASSERT ended the
        // test early.
        QXMessageBox = kept;
        answer = IDOK;
        gOLEAutoDetectDataOffset = true;
    }

    // Leaving the record and coming back makes the container read the field as it does for any
    // record it arrives at. This needs a second record to go to.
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
    // Installs Show and keeps the former hook in one step, for the destructor to put back.
    decltype(QXMessageBox) kept = std::exchange(QXMessageBox, Show);
    const std::string file = CompoundFile("hello");
};

TEST_F(OleContainer, ReadsEachLayoutAndWritesABareCompoundFileThatKeepsTheStreams) {
    Store(file);
    EXPECT_TRUE(Loaded());
    // Here the compound file starts at 12, behind the four letters and eight further bytes.
    Store("BDOC" + std::string(8, 'x') + file);
    EXPECT_TRUE(Loaded());
    Store(NamedObject("Sheet", "Excel.Sheet.8", 80, file));
    EXPECT_TRUE(Loaded());
    Screenshot("ole-container", table.form.get());

    table.rows->Edit();
    // Nothing in the document has changed, but the mark makes the post write it, and that is what
    // turns the layout with names into a bare file.
    container.GetDataLink().Modified();  // As a server reports a change.
    table.rows->Post();
    const std::string stored = table.rows->FieldByName("Photo").GetAsString();
    // The first four bytes of a compound file, so the header that Store wrote in front is gone.
    EXPECT_TRUE(stored.starts_with("\xD0\xCF\x11\xE0"));
    EXPECT_EQ(ContentsOf(stored), "hello");
    container.SaveToFile(table.folder / "saved.bin");
    EXPECT_EQ(ContentsOf(ReadFileBytes(table.folder / "saved.bin")), "hello");
}

TEST_F(OleContainer, BadNameLengthsAndEmptyClassNamesLeaveTheContainerEmpty) {
    // The file at 80 is intact; the length of the first name alone is wrong, and nothing may be
    // loaded by following it.
    Store(NamedObject("Sheet", "Excel.Sheet.8", 80, file, -1));
    EXPECT_FALSE(Loaded());
    Store(NamedObject("Sheet", "Excel.Sheet.8", 80, file, 30000));
    EXPECT_FALSE(Loaded());
    // Turns off the search for the start of the file, which would otherwise find it at 85. The
    // destructor turns it on again.
    gOLEAutoDetectDataOffset = false;
    Store(NamedObject("Doc", "", 85, file));  // No row of the table is meant.
    EXPECT_FALSE(Loaded());
    Store(std::string("\x00\x01 no document at all", 20));
    EXPECT_FALSE(Loaded());
    Store({});
    EXPECT_FALSE(Loaded());
    Settle();
    EXPECT_GT(CountPixels(container, clBlack), 10);  // "< Empty >"
    // Contents that give no document leave the container empty without a message to the user.
    EXPECT_TRUE(shown.empty());
}

TEST_F(OleContainer, AnUnknownClassIsFoundByScanningAndReported) {
    // The names end at 20 + 4 + 11 = 35 and zeros follow up to 60. The class name does not tell
    // the offset, so the 60 in the message must come from the scan.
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
    // The drop brings up the question, and the hook answers it with IDNO at once.
    ASSERT_TRUE(DropFiles(container, {table.folder / "note.txt"}));
    ASSERT_TRUE(WaitFor([&] { return Loaded(); }));
    EXPECT_EQ(container.OleClientSite().GetObjectClass(), "Link");
    table.rows->Post();
    // A link keeps no copy of the file, so there is no "Contents" stream.
    EXPECT_TRUE(ContentsOf(table.rows->FieldByName("Photo").GetAsString()).empty());

    answer = IDYES;
    ASSERT_TRUE(DropFiles(container, {table.folder / "note.txt"}));
    ASSERT_TRUE(WaitFor([&] { return container.OleClientSite().GetObjectClass() == "Package"; }));
    table.rows->Post();
    const std::string embedded = table.rows->FieldByName("Photo").GetAsString();
    EXPECT_EQ(ContentsOf(embedded), "dropped");

    Click(container);
    // Cutting empties the container at once and starts an edit; the field becomes Null with the
    // post.
    PressKey('X', {ssCtrl});
    ASSERT_TRUE(WaitFor([&] { return !Loaded(); }));
    table.rows->Post();
    EXPECT_TRUE(table.rows->FieldByName("Photo").GetIsNull());
    // By now neither the container nor the record has the document, so the paste can draw on the
    // clipboard alone.
    PressKey('V', {ssCtrl});
    ASSERT_TRUE(WaitFor([&] { return Loaded(); }));
    table.rows->Post();
    EXPECT_EQ(ContentsOf(table.rows->FieldByName("Photo").GetAsString()), "dropped");
}

TEST_F(OleContainer, ItsMenuShowsTheDocumentAsAnIconAndCreatesOneFromAChosenFile) {
    Store(file);
    Log captions;
    {
        // The click on the right button does not return while the menu is open, so the handler
        // reads and chooses from inside.
        const WhenBlocked menu([&] {
            captions = MenuCaptions();
            ClickMenuItem("Show as Icon");
        });
        Click(container, {}, mbRight);
    }
    // The class of this file is not registered, so no verbs stand before the container's own
    // items.
    EXPECT_EQ(captions, (Log{"Create Object ...", "Save to File ...", "Show as Icon"}));
    ASSERT_TRUE(WaitFor([&] { return container.GetDrawAspect() == daIcon; }));
    Screenshot("ole-container-icon", table.form.get());
}

template <class Control>
Control& InDialog(const char* name) {
    TForm* form = ModalForm();
    // Throws because callers use the result straight away, and an ASSERT cannot leave a function
    // that returns a value.
    if (!form) throw Exception("no insert dialog");
    auto* control = As<Control>(form->FindComponent(name));
    if (!control) throw Exception(std::string("the dialog has no ") + name);
    return *control;
}

TEST_F(OleContainer, TheInsertDialogCreatesANewDocumentOfAClassOrOneFromAFile) {
    Store(file);
    // Cancel keeps what is shown, and the record as it was.
    Log types;
    {
        const WhenBlocked dialog([&] {
            const TStrings& items = InDialog<TListBox>("ObjectTypes").GetItems();
            for (int i = 0; i < items.GetCount(); ++i) types.push_back(items.Get(i));
            Screenshot("ole-insert-dialog");
            ClickDialogButton("Cancel");
        });
        container.CreateObject();
    }
    EXPECT_EQ(types, (Log{"Package"}));
    EXPECT_TRUE(Loaded());
    // A cancelled dialog must not start an edit, or moving on would write the record.
    EXPECT_EQ(table.rows->GetState(), dsBrowse);

    // From a file, linked.
    WriteFileBytes(table.folder / "new.txt", "created");
    {
        const WhenBlocked dialog([&] {
            Click(InDialog<TRadioButton>("CreateFromFile"));
            Click(InDialog<TEdit>("FileName"));
            Type(table.folder / "new.txt");
            // Clicks near the left edge, where the box to tick is, and not in the middle of a wide
            // control; the check below makes sure that it took.
            Click(InDialog<TCheckBox>("Link"), TPoint{5, 10});
            Screenshot("ole-insert-dialog-file");
            EXPECT_TRUE(InDialog<TCheckBox>("Link").GetChecked());
            ClickDialogButton("OK");
        });
        container.CreateObject();
    }
    EXPECT_EQ(container.OleClientSite().GetObjectClass(), "Link");
    table.rows->Post();
    // What is stored for a link is the name of its file and no other element.
    EXPECT_EQ(ElementsOf(table.rows->FieldByName("Photo").GetAsString()), (std::vector<std::string>{"FileName"}));

    // A new package opens at once, and asks for its file.
    std::optional<WhenBlocked> chooser;
    {
        const WhenBlocked dialog([&] {
            // Set from within the first handler, so that it waits for the file chooser which OK
            // brings up and not for the insert dialog. It lives outside the inner block because it
            // has to outlast that handler.
            chooser.emplace([&] { ChooseFile(table.folder / "new.txt"); });
            Click(InDialog<TListBox>("ObjectTypes"), TPoint{10, 5});
            ClickDialogButton("OK");
        });
        container.CreateObject();
    }
    chooser.reset();
    EXPECT_EQ(container.OleClientSite().GetObjectClass(), "Package");
    // The new document is in the container but not yet in the table; the post below stores it.
    EXPECT_EQ(table.rows->GetState(), dsEdit);
    table.rows->Post();
    EXPECT_EQ(ContentsOf(table.rows->FieldByName("Photo").GetAsString()), "created");
}

TEST_F(OleContainer, AnUnknownDocumentShowsItsCachedPictureByLayoutKeepsItAndRunsNoVerbs) {
    // The picture is twice as wide as it is high, and its class is unknown, so the cached picture
    // is the one thing to show.
    Store(CompoundFile("kept", Presentation(40, 20, clRed)));
    ASSERT_TRUE(Loaded());
    Settle();
    // Centred, as large as fits, in its own proportions: 190 by 95 of the client.
    const int adjusted = CountPixels(container, clRed);
    // The full area would be 190 x 95 = 18050 pixels. The limit of 12000 leaves room for a frame,
    // yet is far above the 800 pixels of the picture's own size.
    EXPECT_GT(adjusted, 150 * 80);
    container.SetLayout({});
    Settle();
    // Its own size, less a pixel, at the corner.
    EXPECT_NEAR(CountPixels(container, clRed), 39 * 19, 60);
    // Inside the 40 by 20 pixels at the corner; the next point, near the opposite corner, lies
    // outside them.
    EXPECT_EQ(PixelAt(container, 30, 15), clRed);
    EXPECT_NE(PixelAt(container, container.GetWidth() - 10, container.GetHeight() - 10), clRed);
    Screenshot("ole-container-picture", table.form.get());

    // Its menu has no verbs, and none runs.
    Log captions;
    {
        const WhenBlocked menu([&] {
            captions = MenuCaptions();
            // Closes the menu without choosing, so that the click can return.
            PressKey(VK_ESCAPE);
        });
        Click(container, {}, mbRight);
    }
    EXPECT_EQ(captions, (Log{"Create Object ...", "Save to File ...", "Show as Icon"}));
    // A try block and not EXPECT_THROW, since the message is to be checked as well.
    try {
        container.ExecuteVerb(0);
        ADD_FAILURE() << "a verb ran";
    } catch (const EOleSysError& error) {
        EXPECT_NE(std::string(error.Message).find("no server here: verb 0 cannot run"), std::string::npos)
            << error.Message;
    }
    Log errors;
    // The error of a double click arises while a message is handled, so no test code can catch it
    // and it ends at the application. The handler refers to a local list and is therefore removed
    // again below.
    Application().OnException = [&](TObject*, Exception& error) { errors.push_back(error.Message); };
    DoubleClick(container);
    ASSERT_TRUE(WaitFor([&] { return !errors.empty(); }));
    Application().OnException = nullptr;
    EXPECT_TRUE(Loaded());

    // Written back with every stream.
    table.rows->Edit();
    container.GetDataLink().Modified();
    table.rows->Post();
    const std::string stored = table.rows->FieldByName("Photo").GetAsString();
    // The picture's stream has to survive a post, as no server is at hand that could draw it anew.
    EXPECT_EQ(ElementsOf(stored), (std::vector<std::string>{"\x02OlePres000", "Contents"}));
    EXPECT_EQ(ContentsOf(stored), "kept");
}

TEST_F(OleContainer, APictureThatCannotBeReadShowsTheClassName) {
    // In turn: a size of 1,000,000 claimed for 2440 bytes, a negative width, no height, a stream
    // cut within its own 40-byte header, 100 pixel bytes too few, and eight bytes that are no
    // picture stream.
    for (const std::string& presentation :
         {Presentation(40, 20, clRed, 1'000'000), Presentation(-5, 20, clRed), Presentation(40, 0, clRed),
          Presentation(40, 20, clRed).substr(0, 30), Presentation(40, 20, clRed, 0, 100),
          std::string("\xFF\xFF\xFF\xFF\x03\0\0\0", 8)}) {
        Store(CompoundFile("x", presentation));
        ASSERT_TRUE(Loaded());
        Settle();
        // A damaged picture is refused as a whole; not even the rows that are there get drawn.
        EXPECT_EQ(CountPixels(container, clRed), 0);
        EXPECT_GT(CountPixels(container, clBlack), 10);  // "OLE Object"
    }
}

TEST(OleContainerOnAHiddenForm, TakesDroppedFilesWhenLinkedBeforeTheFormIsShown) {
    EngineTable table(2);
    // Stands apart from the fixture, which shows its form before it binds the container. Here the
    // binding comes first, so taking files has to work once the form is shown.
    auto& container = Put<TQXDBOleContainer>(*table.form, TRect{10, 10, 200, 120});
    container.SetDataField("Photo");
    container.SetDataSource(table.source);
    ShowForm(*table.form);
    WriteFileBytes(table.folder / "note.txt", "the note");
    EXPECT_TRUE(DropFiles(container, {table.folder / "note.txt"}));
    EXPECT_TRUE(WaitFor([&] { return container.OleClientSite().OleObjDefined(); }));
}

TEST_F(OleContainer, AFileDocumentOffersItsVerbWhichShowsTheFileWhileTheRecordWaits) {
    WriteFileBytes(table.folder / "note.txt", "the note");
    ASSERT_TRUE(DropFiles(container, {table.folder / "note.txt"}));
    ASSERT_TRUE(WaitFor([&] { return Loaded(); }));
    table.rows->Post();
    // Counted at rest, since the file's own display has dark pixels too; the hatching is measured
    // as what comes on top.
    const int before = CountPixels(container, clBlack);
    Log captions;
    {
        const WhenBlocked menu([&] {
            captions = MenuCaptions();
            Screenshot("ole-container-verb-menu");
            ClickMenuItem("Open");
        });
        Click(container, {}, mbRight);
    }
    EXPECT_EQ(captions, (Log{"Open", "Create Object ...", "Save to File ...", "Show as Icon"}));
    ASSERT_TRUE(WaitFor([&] { return container.OleClientSite().OleServerIsRunning(); }));
    Settle();
    EXPECT_GT(CountPixels(container, clBlack), before + 100);  // Hatched while it runs.
    Screenshot("ole-container-running");
    // Brings the menu up to date without opening it, so its items can be examined directly.
    container.SetupcontextMenu();
    // The reference is read again after the second SetupcontextMenu, so that call has to keep this
    // item and change its state.
    const TMenuItem& open = container.GetPopupMenu()->GetItems().GetItem(0);
    EXPECT_FALSE(open.GetEnabled());
    // Creating an object would replace the document that is running, so this item is disabled as
    // well.
    EXPECT_FALSE(QXFindMenuItemByCaption(container.GetPopupMenu(), "Create Object ...")->GetEnabled());
    Click(container);
    PressKey(VK_DELETE);  // Not while it runs.
    EXPECT_TRUE(Loaded());

    // Verb 3 is the common verb -3, which hides it.
    container.ExecuteVerb(3);
    EXPECT_FALSE(container.OleClientSite().OleServerIsRunning());
    container.SetupcontextMenu();
    EXPECT_TRUE(open.GetEnabled());
    EXPECT_THROW(container.ExecuteVerb(4), EOleSysError);  // No activation in place.
    container.ExecuteVerb(7);                              // Out of range: nothing.

    // Posting closes what runs.
    container.ExecuteVerb(0);
    ASSERT_TRUE(container.OleClientSite().OleServerIsRunning());
    table.rows->Edit();
    // The running document is closed before its contents are written, so the record gets its final
    // state.
    table.rows->Post();
    EXPECT_FALSE(container.OleClientSite().OleServerIsRunning());
    EXPECT_EQ(ContentsOf(table.rows->FieldByName("Photo").GetAsString()), "the note");

    // A link whose file has gone opens nothing, with an error.
    container.LoadFromFile(table.folder / "note.txt", true);
    table.rows->Post();
    // The link holds the name of the file and no copy, so with the file gone there is nothing left
    // to open.
    std::filesystem::remove(table.folder / "note.txt");
    EXPECT_THROW(container.ExecuteVerb(0), Exception);
    EXPECT_FALSE(container.OleClientSite().OleServerIsRunning());
}

/// A class of documents that records the verbs it is asked to run.
const TGUID CLSID_Recorder = "{0E2A44C1-77F3-4B0A-8E5D-1D3C2B4A5F60}"_guid;
// Global because the container creates the recorders, so a test has no object to ask.
std::vector<int> verbsRun;

class TRecorder : public TOleObject {
public:
    using TOleObject::TOleObject;
    // Two of the four must stay out of the menu: the 0 behind "Hidden" says that it is not meant
    // for a container's menu, and 7 lies beyond the last number offered, 6. The & marks the access
    // key and is absent from the captions.
    std::vector<TOleVerb> EnumVerbs() const override {
        return {{0, "&Edit"}, {1, "&Play"}, {2, "Hidden", 0}, {7, "Far"}};
    }
    void DoVerb(int verb) override {
        verbsRun.push_back(verb);
        // First reports the window, which makes the document count as running, then the change,
        // which puts the data set into edit mode.
        Site().OnShowWindow(true);
        Site().OnDataChange();  // As if the user changed it in its window.
    }
    HRESULT Close(TOleCloseOption option) override {
        // Leaves before the window is reported closed, so after a refusal the document still
        // counts as running.
        if (option == OLECLOSE_PROMPTSAVE && keepOpen) return OLE_E_PROMPTSAVECANCELLED;
        Site().OnShowWindow(false);
        return S_OK;
    }
    void Save() override {
        // Fails before the inherited Save, so the storage is left as it was.
        if (failSave) throw EOleSysError("Commit", E_FAIL);
        TOleObject::Save();
    }
    // Shared by all recorders, for the reason given at verbsRun. A test that sets one of these
    // flags has to clear it again, or later posts would fail too.
    static inline bool keepOpen = false;
    static inline bool failSave = false;
    // One bright colour over the whole area, so a count of its pixels shows that the object did
    // the drawing.
    void Draw(TCanvas& canvas, const TRect& rect) const override { canvas.FillRect(rect, clLime); }
};

TEST_F(OleContainer, TheMenuOffersTheVerbsOfTheDocumentsClassAndRunsThemNegated) {
    RegisterOleClass({CLSID_Recorder, "Test.Recorder", "Recorder", true,
                      [](Ref<IStorage> storage, IOleObjectSite& site, bool) -> std::unique_ptr<TOleObject> {
                          return std::make_unique<TRecorder>(std::move(storage), site, "Test.Recorder");
                      }});
    // Takes the class out again however the test ends, so later tests meet no recorder.
    const ScopeExit unregister([] { UnregisterOleClass(CLSID_Recorder); });
    verbsRun.clear();
    Store(CompoundFile("x", {}, CLSID_Recorder));
    ASSERT_EQ(container.OleClientSite().GetObjectClass(), "Test.Recorder");
    EXPECT_GT(CountPixels(container, clLime), 100 * 80);
    Log captions;
    {
        const WhenBlocked menu([&] {
            captions = MenuCaptions();
            ClickMenuItem("Play");
        });
        Click(container, {}, mbRight);
    }
    // Only verbs 0 to 6 meant for a container's menu; each item runs its verb's number negated.
    EXPECT_EQ(captions, (Log{"Edit", "Play", "Create Object ...", "Save to File ...", "Show as Icon"}));
    DoubleClick(container);
    ASSERT_TRUE(WaitFor([&] { return verbsRun.size() == 2; }));
    // "Play" is verb 1 and arrives as -1; the double click runs verb 0.
    EXPECT_EQ(verbsRun, (std::vector<int>{-1, 0}));

    // Its change started an edit. A post asks it to close; a user who keeps it open cancels the post, and the field
    // stays.
    ASSERT_TRUE(container.OleClientSite().OleServerIsRunning());
    EXPECT_EQ(table.rows->GetState(), dsEdit);
    const std::string before = table.rows->FieldByName("Photo").GetAsString();
    TRecorder::keepOpen = true;
    // A caught exception lets the message be compared: the refusal to close has to surface as a
    // cancelled operation.
    try {
        table.rows->Post();
        ADD_FAILURE() << "posted";
    } catch (const EQXException& error) {
        EXPECT_EQ(error.Message, "Operation canceled");
    }
    TRecorder::keepOpen = false;
    EXPECT_EQ(table.rows->GetState(), dsEdit);
    EXPECT_TRUE(container.OleClientSite().OleServerIsRunning());
    // Closing is asked for before the field is written, so a refusal finds the old contents in
    // place.
    EXPECT_EQ(table.rows->FieldByName("Photo").GetAsString(), before);
    table.rows->Post();
    EXPECT_FALSE(container.OleClientSite().OleServerIsRunning());
    EXPECT_EQ(ContentsOf(table.rows->FieldByName("Photo").GetAsString()), "x");

    // A save that fails fails the post, and leaves the field.
    const std::string stored = table.rows->FieldByName("Photo").GetAsString();
    // The post before ended the edit. Running the verb starts a new one, through the change that
    // the recorder reports.
    container.ExecuteVerb(0);
    ASSERT_EQ(table.rows->GetState(), dsEdit);
    TRecorder::failSave = true;
    EXPECT_THROW(table.rows->Post(), EOleSysError);
    // Cleared before the checks, and in time for whatever saves next.
    TRecorder::failSave = false;
    EXPECT_EQ(table.rows->GetState(), dsEdit);
    EXPECT_EQ(table.rows->FieldByName("Photo").GetAsString(), stored);
    table.rows->Cancel();

    // Without the object's menu origin, or once the document goes, no verb items.
    container.SetContextMenuOrigins({coControlMenu});
    // The three are the container's own entries; with the object's origin, "Edit" and "Play" make
    // five. Emptying the record below takes these two away again.
    EXPECT_EQ(container.GetPopupMenu()->GetItems().GetCount(), 3);
    container.SetContextMenuOrigins({coControlMenu, coOleObject});
    EXPECT_EQ(container.GetPopupMenu()->GetItems().GetCount(), 5);
    Store({});
    EXPECT_EQ(container.GetPopupMenu()->GetItems().GetCount(), 3);
}

TEST(OleContainerSettings, StayInAFormFile) {
    const auto form = New<TForm>(nullptr);
    form->SetName("Form");
    auto& container = Put<TQXDBOleContainer>(*form);
    // The second form is searched for this name, so the control has to have one.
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
    // Without a document there are no verbs, so the one entry kept in the settings is the whole
    // menu. It shows that reading the settings also builds the menu.
    EXPECT_EQ(read->GetPopupMenu()->GetItems().GetCount(), 1);
}

// The text shown without a document, the frame and the border are settings of the form, kept in its file.
TEST_F(OleContainer, FormFilesKeepItsCaptionFrameAndBorder) {
    for (const char* name : {"Caption", "Frame", "BorderStyle", "FileDropAction", "DrawAspect", "OnFilesDropped"}) {
        EXPECT_NE(GetPropInfo(&container, name), nullptr) << name;
    }
    container.SetCaption("No document");
    EXPECT_TRUE(GetPropInfo(&container, "Caption")->IsStored(container));

    // The border takes room from the client area, and leaving it out gives the room back.
    const int bordered = container.GetClientWidth();
    // A border is the default and stays out of the form file; having none differs from it and is
    // written.
    EXPECT_FALSE(GetPropInfo(&container, "BorderStyle")->IsStored(container));
    container.SetBorderStyle(bsNone);
    EXPECT_TRUE(GetPropInfo(&container, "BorderStyle")->IsStored(container));
    EXPECT_GT(container.GetClientWidth(), bordered);
}

}  // namespace
}  // namespace qx::test
