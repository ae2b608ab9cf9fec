#include "platform/gui/printing/printer.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include "platform/gui/graphics/graphic.h"
#include "platform/gui/internal/desktop.h"
#include "platform/gui/internal/qt.h"
#include "platform/rtl/library.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {
namespace {

constexpr ResourceString kNoPrinter = "There is no default printer currently selected";
constexpr ResourceString kNotPrinting = "Printing not in progress";
constexpr ResourceString kPrinting = "Printing in progress";
constexpr ResourceString kCannotStart = "Printing could not be started on %s";

constinit Global<TPrinter> printer;

}  // namespace

QPrinter& TPrinter::Device() const {
    if (!printer_) {
        RequireGui();
        printer_ = MakeOpaque<QPrinter>(QPrinter::HighResolution);
        if (QPrinterInfo::defaultPrinter().isNull()) printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    return *printer_;
}

std::string TPrinter::GetOutputFileName() const { return FromQt(Device().outputFileName()); }

void TPrinter::SetOutputFileName(const std::string& value) {
    if (GetPrinting()) throw EPrinter(kPrinting);
    Device().setOutputFileName(ToQt(value));
    if (value.empty() && !QPrinterInfo::defaultPrinter().isNull())
        Device().setPrinterName(QPrinterInfo::defaultPrinter().printerName());
}

std::string TPrinter::GetPrinterName() const {
    return Device().outputFileName().isEmpty() ? FromQt(Device().printerName()) : std::string();
}

void TPrinter::PrepareJob() {
    if (GetPrinting()) throw EPrinter(kPrinting);
    QPrinter& device = Device();
    if (device.outputFileName().isEmpty() && device.printerName().isEmpty()) throw EPrinter(kNoPrinter);
    device.setDocName(ToQt(title_));
}

void TPrinter::PrintDocument(const QTextDocument& document) {
    PrepareJob();
    document.print(&Device());
}

void TPrinter::BeginDoc() {
    PrepareJob();
    QPrinter& device = Device();
    auto painter = MakeOpaque<QPainter>();
    if (!painter->begin(&device)) {
        const std::string target = GetPrinterName().empty() ? GetOutputFileName() : GetPrinterName();
        throw EPrinter(Format(kCannotStart, target));
    }
    painter_ = std::move(painter);
    canvas_ = Painting::CanvasOn(*painter_, TRect::FromSize(0, 0, GetPageWidth(), GetPageHeight()));
}

void TPrinter::EndDoc() {
    if (!GetPrinting()) throw EPrinter(kNotPrinting);
    canvas_ = nullptr;
    const bool done = painter_->end();
    painter_ = nullptr;
    if (!done) throw EPrinter(Format(kCannotStart, GetOutputFileName()));
}

void TPrinter::Abort() {
    if (!GetPrinting()) return;
    Device().abort();
    canvas_ = nullptr;
    painter_->end();
    painter_ = nullptr;
}

TCanvas& TPrinter::GetCanvas() const {
    if (!GetPrinting()) throw EPrinter(kNotPrinting);
    return *canvas_;
}

int TPrinter::GetPageWidth() const { return Device().pageLayout().paintRectPixels(Device().resolution()).width(); }

int TPrinter::GetPageHeight() const { return Device().pageLayout().paintRectPixels(Device().resolution()).height(); }

int TPrinter::GetResolution() const { return Device().resolution(); }

TPrinter& Printer() { return *printer; }

void PrintControl(TWinControl& control) {
    const auto image = New<TBitmap>();
    image->SetSize(control.GetWidth(), control.GetHeight());
    control.PaintTo(image->GetCanvas(), 0, 0);
    TPrinter& target = Printer();
    target.BeginDoc();
    const ScopeExit abort([&] { target.Abort(); });
    const int scale = target.GetResolution();
    target.GetCanvas().StretchDraw(TRect::FromSize(0, 0, MulDiv(image->GetWidth(), scale, kPixelsPerInch),
                                                   MulDiv(image->GetHeight(), scale, kPixelsPerInch)),
                                   image.get());
    target.EndDoc();
}

}  // namespace qx
