#include "controls/dialogs/data_storage_editor.h"
#include <chrono>

#include "platform/rtl/file_stream.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

std::string FileText(const std::string& fileName) { return New<TFileStream>(fileName, fmOpenRead)->ReadToEnd(); }
void WriteFile(const std::string& fileName, std::string_view bytes) {
    New<TFileStream>(fileName, fmCreate)->WriteBytes(bytes);
}

class DataStorageEditor : public testing::Test {
protected:
    DataStorageEditor() { storage->SetName("S"); }

    /// Runs the editor; `step` works it while it is open.
    int Edit(const std::function<void(TQXDataStorageEditForm&)>& step) {
        const WhenBlocked blocked([&] {
            auto* editor = As<TQXDataStorageEditForm>(ModalForm());
            ASSERT_TRUE(editor);
            step(*editor);
        });
        return QXEditDataStorageComponent(storage.get());
    }

    TempFolder folder;
    Owned<TComponent> owner = New<TComponent>(nullptr);
    Owned<TQXDataStorage> storage = New<TQXDataStorage>(owner.get());
};

TEST(DataDump, ShowsTwentyBytesALine) {
    std::string bytes;
    for (int i = 0; i < 21; ++i) bytes += static_cast<char>(i == 20 ? 'A' : i);
    const auto lines = QXDataDumpLines(bytes);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13     ....................");
    EXPECT_EQ(lines[1], "41" + std::string(57, ' ') + "     A");
    EXPECT_EQ(QXDataDumpLines(bytes.substr(0, 20)).size(), 1u);
    EXPECT_EQ(QXDataDumpLines({}).size(), 0u);
    // A byte above 127 is one character of its own.
    EXPECT_EQ(QXDataDumpLines("\xE4\xFF ").front().substr(59), "     \u00E4\u00FF ");
}

TEST_F(DataStorageEditor, LoadsAndSavesFilesAndStoresOnOk) {
    const std::string bytes = "Twenty-one bytes: \x01\x02\xFF";
    ASSERT_EQ(bytes.size(), 21u);
    WriteFile(folder / "in.bin", bytes);
    std::string caption;
    std::vector<std::string> lines;
    const int result = Edit([&](TQXDataStorageEditForm& editor) {
        EXPECT_EQ(editor.GetCaption(), "Data Storage: S [0 bytes]");
        {
            const WhenBlocked choose([&] { ChooseFile(folder / "in.bin"); });
            editor.BtnLoadFromFileClick(editor);
        }
        caption = editor.GetCaption();
        lines = editor.GetMemo().GetLines().GetLines();
        Screenshot("data_storage_editor", &editor);
        {
            const WhenBlocked choose([&] { ChooseFile(folder / "out.bin"); });
            editor.BtnSaveToFileClick(editor);
        }
        editor.SetModalResult(mrOk);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(caption, "Data Storage: S [21 bytes]");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].starts_with("FF" + std::string(57, ' ') + "     \u00FF")) << lines[1];
    EXPECT_EQ(FileText(folder / "out.bin"), bytes);
    EXPECT_EQ(storage->GetData().Bytes(), bytes);
}

TEST_F(DataStorageEditor, CancelKeepsAndClearEmpties) {
    storage->GetData().WriteBytes("kept");
    WriteFile(folder / "other.bin", "something else entirely");
    EXPECT_EQ(Edit([&](TQXDataStorageEditForm& editor) {
                  EXPECT_EQ(editor.GetCaption(), "Data Storage: S [4 bytes]");
                  editor.LoadFromstream(New<TFileStream>(folder / "other.bin", fmOpenRead).get());
                  EXPECT_EQ(editor.GetData().Bytes(), "something else entirely");
                  editor.SetModalResult(mrCancel);
              }),
              mrCancel);
    EXPECT_EQ(storage->GetData().Bytes(), "kept");

    std::string caption;
    Edit([&](TQXDataStorageEditForm& editor) {
        editor.BtnClearClick(editor);
        caption = editor.GetCaption();
        EXPECT_EQ(editor.GetMemo().GetText(), "");
        editor.SetModalResult(mrOk);
    });
    EXPECT_EQ(caption, "Data Storage: S [0 bytes]");
    EXPECT_EQ(storage->GetSize(), 0);
    EXPECT_EQ(QXEditDataStorageComponent(nullptr), mrCancel);
}

TEST_F(DataStorageEditor, ShowsLargeDataAtOnce) {
    std::string bytes(2 << 20, 'q');
    storage->GetData().WriteBytes(bytes);
    const auto started = std::chrono::steady_clock::now();
    const auto editor = New<TQXDataStorageEditForm>(storage.get());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(editor->GetMemo().GetLines().GetCount(), (2 << 20) / 20 + 1);
    EXPECT_EQ(editor->GetCaption(), "Data Storage: S [2097152 bytes]");
    EXPECT_TRUE(editor->GetModified());
}

TEST_F(DataStorageEditor, WorksFromTheKeyboard) {
    storage->GetData().WriteBytes("abc");
    EXPECT_EQ(Edit([](TQXDataStorageEditForm& editor) {
                  const auto* focused = As<TQXStandardBtn>(editor.GetActiveControl());
                  EXPECT_TRUE(focused && focused->GetKind() == bnOk);
                  PressKey(VK_ESCAPE);
              }),
              mrCancel);
    EXPECT_EQ(Edit([](TQXDataStorageEditForm&) { PressKey(VK_RETURN); }), mrOk);
    EXPECT_EQ(storage->GetData().Bytes(), "abc");
}

}  // namespace
}  // namespace qx::test
