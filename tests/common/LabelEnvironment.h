#pragma once
// The services a label on a canvas asks for in a test program without windows: printers on the
// fake backend, the shell, data tree, editing and barcode services (the documents' as one value),
// and recorded messages. Each test's canvas takes its view's services from the view.
#include <string>
#include <vector>

#include "platform/printing/DesktopPrinterBackend.h"
#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/ModelServices.h"
#include "tests/common/TestSupport.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/editing/CEditingServices.h"
#include "zelmark/services/CDataTreeServices.h"
#include "zelmark/services/CDocumentServices.h"

namespace testsupport {

class LabelEnvironment {
public:
    // office: "Office" (A4, 300 dpi, the default). desktop: "Office" (A4 and Letter, 300 dpi, the
    // default), "Label" (a 4 x 6 in label and user sizes, 203 dpi) and "PDF file", with the tests'
    // ODBC data sources.
    enum class Printers { office, desktop };
    explicit LabelEnvironment(Printers set = Printers::office);
    ~LabelEnvironment();
    LabelEnvironment(const LabelEnvironment&) = delete;
    LabelEnvironment& operator=(const LabelEnvironment&) = delete;

    TempHome home;
    platform::FakePrinterBackend printers;
    platform::DesktopPrinterBackend desktop{&printers};
    TestShell shell;
    zelmark::CDataTreeServices tree;
    zelmark::CEditingServices editing;
    zelmark::CBarcodeControllerServices barcodes;
    // What the tests' documents are made with.
    zelmark::CDocumentServices services{shell, editing, barcodes, tree};
    RecordingMessages messages;
    // The texts of the recorded messages.
    std::vector<std::string> texts() const;

private:
    platform::ScopedPrinterBackend printer_guard_;
};

} // namespace testsupport
