// The windows of docs/controls.md, docs/dbcontrols.md, docs/dialogs.md and docs/dao.md on one form. Without a display
// the program runs all the same: modal windows end at once with Cancel.

#include <cstdio>
#include <string>

#include "controls/buttons/graphic_button.h"
#include "controls/buttons/standard_images.h"
#include "controls/dialogs/exception_dialog.h"
#include "controls/dialogs/progress_dialog.h"
#include "controls/dialogs/report_dialog.h"
#include "controls/media/media_player.h"
#include "dao/dao_dataset.h"
#include "dao/dialogs/dao_info_dialogs.h"
#include "dao/dialogs/database_operations_dialog.h"
#include "dao/dialogs/workspace_admin_dialog.h"
#include "dbcontrols/data_grid.h"
#include "dbcontrols/field_data_link.h"
#include "dbcontrols/lookup_controls.h"
#include "dbcontrols/search_edit.h"
#include "foundation/storage/persistent_data.h"
#include "platform/data/data_source.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/controls/menu.h"
#include "platform/rtl/file_stream.h"

namespace {

/// A second of silence, as a WAV file.
std::string Silence() {
    const auto le = [](std::uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i) & 0xFF);
        return text;
    };
    const std::uint32_t samples = 8000;
    return "RIFF" + le(36 + samples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
           le(1, 2) + le(8, 2) + "data" + le(samples, 4) + std::string(samples, '\x80');
}

}  // namespace

int main() {
    using namespace qx;
    WriteFileBytes("/tmp/intro.wav", Silence());
    auto engine = New<TQXDaoEngine>(nullptr);
    engine->CreateDatabase("windows.mdb", slSortGeneral, cpCodePageWesternEurope, "", cyUndefined, dvVersionUndefined);
    auto workspace = New<TQXDaoWorkspace>(nullptr);
    workspace->SetName("Windows");
    auto database = New<TQXDaoDataBase>(nullptr);
    database->SetDAOWorkspace(workspace.get());
    database->SetDatabaseFile("windows.mdb");
    database->Execute("CREATE TABLE Cities (Id LONG PRIMARY KEY, Name TEXT(40), Country TEXT(40))", 0);
    database->Execute("CREATE TABLE Customers (Id LONG PRIMARY KEY, Name TEXT(40), CityId LONG)", 0);
    database->Execute("INSERT INTO Cities VALUES (1, 'Bristol', 'England')", 0);
    database->Execute("INSERT INTO Customers VALUES (1, 'Ada', 1)", 0);
    auto cities = New<TQXDaoDataset>(nullptr);
    cities->SetDAODatabase(database.get());
    cities->SetTableName("Cities");  // Its key, Id, has an index: the lookup finds a city by it.
    cities->Open();
    auto citiesSource = New<TDataSource>(nullptr);
    citiesSource->SetDataSet(cities.get());
    auto customerRows = New<TQXDaoDataset>(nullptr);
    customerRows->SetDAODatabase(database.get());
    customerRows->SetTableName("Customers");
    customerRows->Open();
    TDataSet* customers = customerRows.get();
    auto window = New<TForm>(nullptr);
    TForm* form = window.get();
    form->SetBounds(0, 0, 640, 480);

    auto source = New<TDataSource>(form);
    source->SetDataSet(customers);

    auto* grid = New<TQXDBDataGrid>(form).release();  // Freed with the form.
    grid->SetParent(form);
    grid->SetAlign(alClient);
    grid->SetDataSource(source.get());

    auto* search = New<TQXDBSearchEdit>(form).release();
    search->SetParent(form);
    search->SetDataSource(source.get());
    search->SetSearchField("Name");  // Without one, the first field of the sort order.
    grid->SetSearchStrEdit(search);  // Keys typed into a grid that does not edit go there.

    auto* city = New<TQXDBLookupComboBox>(form).release();
    city->SetParent(form);
    city->SetDataSource(source.get());
    city->SetDataField("CityId");             // The customer's field that keeps the key,
    city->SetListSource(citiesSource.get());  // the list to choose from,
    city->SetKeyField("Id");                  // the list's field that matches it,
    city->SetListField("Name;Country");       // and what the list shows, side by side.

    QXDBCtrlColors[dsEdit] = clInfoBk;  // Every control of an edited dataset takes this colour.

    auto* player = New<TQXWinMMPlayer>(form).release();
    player->SetParent(form);
    player->SetBoundsRect({8, 8, 328, 208});
    player->OnEndOfStream = [](TObject&, int) { /* ... */ };
    player->SetFileName("/tmp/intro.wav");  // Opens, and plays unless AutoStart is off.

    auto* tool = New<TQXGraphicButton>(form).release();
    tool->SetParent(form);
    QXAssignGraphicBtnStdImg(tool, bnPrint);
    tool->SetInitialDelay(500);  // Held down, it clicks after 500 ms, then every 100 ms.
    tool->SetRepeatDelay(100);

    auto settings = New<TQXPersistentData>(nullptr);
    settings->SetFileName("windows.ini");
    auto* showLogAction = New<TAction>(form).release();
    auto* windowMenu = New<TMenuItem>(form).release();
    const int rows = 3;
    int worked = 0;
    const auto Work = [&](int) { ++worked; };

    const auto storage = Query<IQXValueStorage>(settings);  // A TQXPersistentData, say.
    ExceptionDlgValueStorage() = storage;                   // Where the dialog keeps its place.
    QXSupportMailAddress() = "help@example.org";            // Empty at first: a setting of the deployment.
    InstallQXExceptionHandler();                            // Application().OnException now shows the dialog.

    auto* log = New<TQXReportDlg>(storage, showLogAction, windowMenu).release();  // Freed with Application().
    log->SetMaxLines(1000);
    log->SetFixedLines(2);  // Set after MaxLines, or it is clamped to 0.
    log->AppendLine("Import started", clNavy, {fsBold});
    log->Show();

    QXExecuteProgressDlg(
        [&](TQXProgressForm& progress, TObject*) {
            for (int phase = 0; phase < 2 && !progress.GetCanceled(); ++phase) {
                progress.NextProgressPhase(phase == 0 ? "Reading" : "Writing");
                progress.SetupPhaseProgressRange(0, rows);
                for (int row = 0; row < rows && !progress.GetCanceled(); ++row) {
                    Work(row);
                    progress.SetCurrentPhaseProgress(row);
                    Application().ProcessMessages();  // The form moves only while messages are handled.
                }
            }
        },
        2, nullptr, storage, csNormalCaption, true);

    ExecuteDaoDBOperationsDlg(engine.get());   // Create, compact or repair a file; asks for the files and settings.
    ExecuteDAOWorkspaceDlg(workspace.get());   // Users, groups, passwords and memberships of the workgroup.
    ShowDaoEngineErrors(engine->COMEngine());  // What the engine reported for its last failure.
    ShowDAOProperties(database->COMDatabase()->GetProperties(), database->GetName());

    form->Show();
    Application().ProcessMessages();
    std::printf("%d rows worked, the grid shows %s\n", worked, customers->FieldByName("Name").GetAsString().c_str());
    return worked == 2 * rows ? 0 : 1;
}
