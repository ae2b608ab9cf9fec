#pragma once

#include <string>

#include "platform/gui/controls/win_control.h"
#include "platform/rtl/scope.h"

class QPrinter;
class QTextDocument;

namespace qx {

QX_DEFINE_EXCEPTION(EPrinter, Exception);

/// Where printing goes: the desktop's default printer, or a PDF file. It is made on first use, and lives as long as the
/// process. Main thread only.
class TPrinter {
public:
    /// Empty while jobs go to a printer. Each job replaces the file.
    std::string GetOutputFileName() const;
    void SetOutputFileName(const std::string& value);
    /// The printer that jobs go to; empty while they go to a file.
    std::string GetPrinterName() const;

    /// The name of the next job.
    std::string GetTitle() const { return title_; }
    void SetTitle(const std::string& value) { title_ = value; }

    /// Starts a job. Throws EPrinter when there is nowhere to print to.
    void BeginDoc();
    /// Finishes the job and hands it on.
    void EndDoc();
    /// Throws away what the job has drawn.
    void Abort();
    bool GetPrinting() const { return canvas_ != nullptr; }
    /// Draws on the page of the running job; in the printer's pixels.
    TCanvas& GetCanvas() const;
    int GetPageWidth() const;
    int GetPageHeight() const;
    /// The printer's pixels per inch.
    int GetResolution() const;

    /// Prints the document as a job of its own, on as many pages as it needs.
    void PrintDocument(const QTextDocument& document);

    /// Qt's printer, for the window layer's own use.
    QPrinter& Device() const;

private:
    void PrepareJob();

    mutable Opaque<QPrinter> printer_;  // Made on first use.
    Opaque<QPainter> painter_;
    Owned<TCanvas> canvas_;
    std::string title_;
};

TPrinter& Printer();

/// Prints what the screen shows of the control, with its children, at the top left of one page, as large as it
/// looks on the screen.
void PrintControl(TWinControl& control);

}  // namespace qx
