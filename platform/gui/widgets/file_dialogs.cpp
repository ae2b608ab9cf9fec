/*
 * Runs Qt's file dialog from a component's stored settings and writes the user's choice back to
 * them. `Run` serves opening and saving alike: it converts the filters to Qt's form, sets up the
 * dialog, and keeps the default suffix in step with the selected filter. The file name and filter
 * index change only after the user has accepted.
 */
#include "platform/gui/widgets/file_dialogs.h"

#include <QFileDialog>
#include <QRegularExpression>

#include "platform/gui/desktop/desktop.h"
#include "platform/gui/internal/desktop.h"
#include "platform/gui/internal/qt.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

/// Qt's form of each filter: "Text Files (*.txt *.log)".
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = ToQt(filter).split('|');
    QStringList filters;
    // Takes the parts in pairs, so a last description without patterns is dropped, and an empty
    // filter yields an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Removes patterns that the description already ends with, so that they do not appear
        // twice. "Text (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)", and "*.*" becomes "*",
        // which also matches names without a dot.
        const QString description = QString(parts[i]).remove(QRegularExpression(R"(\s*\(\*[^()]*\)\s*$)"));
        filters << description + " (" + QString(parts[i + 1]).replace("*.*", "*").replace(';', ' ') + ')';
    }
    return filters;
}

QString SuffixFor(const QString& nameFilter, const std::string& defaultExt) {
    // Captures the first extension of the filter: "txt" from "Text (*.txt *.log)", and nothing
    // from "All Files (*)", which leads to the fallback. If both differ only in letter case, the
    // fallback's spelling wins.
    const auto match = QRegularExpression(R"(\(\*\.(\w+)[^()]*\)$)").match(nameFilter);
    if (defaultExt.empty()) return {};
    const QString fallback = ToQt(defaultExt);
    return !match.hasMatch() || match.captured(1).compare(fallback, Qt::CaseInsensitive) == 0
               ? fallback
               : match.captured(1).toLower();
}

}  // namespace

bool TOpenDialog::Run(bool save) {
    if (!HasDisplay()) return false;
    RequireGui();
    // This object may be destroyed while the dialog is open, so `alive` is checked before any
    // member is written.
    const Weak<TOpenDialog> alive(this);
    const QStringList filters = NameFilters(filter_);
    QFileDialog dialog(nullptr, ToQt(title_), ToQt(initial_dir_));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(options_.Contains(ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options_.Contains(ofOverwritePrompt));
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // An index outside the list gives an empty string here, not an error.
    dialog.selectNameFilter(filters.value(filter_index_ - 1));
    const auto applySuffix = [&dialog, extension = default_ext_] {
        dialog.setDefaultSuffix(SuffixFor(dialog.selectedNameFilter(), extension));
    };
    // Called once by hand, because the signal comes only when the user picks a filter.
    applySuffix();
    QObject::connect(&dialog, &QFileDialog::filterSelected, applySuffix);
    if (!file_name_.empty()) dialog.selectFile(ToQt(file_name_));
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty() || !alive) return false;
    file_name_ = FromQt(dialog.selectedFiles().first());
    // Without filters nothing is found, and the index keeps its value.
    if (const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter()); chosen >= 0)
        filter_index_ = static_cast<int>(chosen) + 1;
    return true;
}

void TOpenDialog::Publish(Publisher<TOpenDialog> published) {
    published.Property("DefaultExt", &TOpenDialog::default_ext_);
    published.Property("FileName", &TOpenDialog::file_name_);
    published.Property("Filter", &TOpenDialog::filter_);
    published.Property("FilterIndex", &TOpenDialog::filter_index_).Default(1);
    published.Property("InitialDir", &TOpenDialog::initial_dir_);
    published.Property("Options", &TOpenDialog::options_).Default(TOpenOptions{ofHideReadOnly, ofEnableSizing});
    published.Property("Title", &TOpenDialog::title_);
}

}  // namespace qx
