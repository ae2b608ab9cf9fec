#pragma once

#include <string>

#include "platform/rtl/component.h"

namespace qx {

enum class TOpenOption {
    ofOverwritePrompt,
    ofPathMustExist,
    ofFileMustExist,
    // The desktop's dialogs are like this anyway.
    ofHideReadOnly,
    ofEnableSizing,
};
using enum TOpenOption;
using TOpenOptions = Set<TOpenOption>;

/// Asks for the name of a file to read.
class TOpenDialog : public TComponent {
    QX_CLASS(TOpenDialog, TComponent);

public:
    /// True when the user has chosen a file; `FileName` and `FilterIndex` then tell which. False without a display.
    virtual bool Execute() { return Run(false); }

    std::string GetFileName() const { return file_name_; }
    void SetFileName(const std::string& value) { file_name_ = value; }
    /// Without the dot. A name without an extension gets that of the chosen filter, or else this one; with none here,
    /// it stays as it is.
    std::string GetDefaultExt() const { return default_ext_; }
    void SetDefaultExt(const std::string& value) { default_ext_ = value; }
    /// "Text Files|*.txt;*.log|All Files|*.*". Letter case is ignored in the patterns.
    std::string GetFilter() const { return filter_; }
    void SetFilter(const std::string& value) { filter_ = value; }
    /// Counts from 1.
    int GetFilterIndex() const { return filter_index_; }
    void SetFilterIndex(int value) { filter_index_ = value; }
    std::string GetInitialDir() const { return initial_dir_; }
    void SetInitialDir(const std::string& value) { initial_dir_ = value; }
    TOpenOptions GetOptions() const { return options_; }
    void SetOptions(TOpenOptions value) { options_ = value; }
    std::string GetTitle() const { return title_; }
    void SetTitle(const std::string& value) { title_ = value; }

    static void Publish(Publisher<TOpenDialog> published);

protected:
    bool Run(bool save);

private:
    std::string file_name_;
    std::string default_ext_;
    std::string filter_;
    std::string initial_dir_;
    std::string title_;
    TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
    int filter_index_ = 1;
};

/// Asks for the name of a file to write.
class TSaveDialog : public TOpenDialog {
    QX_CLASS(TSaveDialog, TOpenDialog);

public:
    bool Execute() override { return Run(true); }
};

}  // namespace qx
