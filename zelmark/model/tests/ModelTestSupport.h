#pragma once
// What the document model tests share: a fake printer, a shell with a configured default paper
// format, recorded messages, and a barcode class registered by name as the barcode subsystem
// registers its classes.
#include <memory>
#include <string>

#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/ModelServices.h"
#include "tests/common/TestSupport.h"
#include "zelmark/model/CBarcodeAccess.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/services/CBarcodeServices.h"
#include "zelmark/services/CShellServices.h"

namespace modeltest {

// A barcode object as far as the model sees one: kind 4, the barcode interface, a data text.
class CBarcodeBase : public zelmark::CDrawBase, public zelmark::CBarcodeAccess {
    DECLARE_SERIAL(CBarcodeBase)
public:
    CBarcodeBase();
    void Serialize(platform::CArchive& ar) override;
    std::string readable_line() const override { return "*" + data_text + "*"; }
    bool set_followed_data_text(const std::string& value) override {
        data_text = value;
        return true;
    }
    std::string data_text = "12345678";
    double dot_size = 0;
    int prototype_value = 0;
};

class CBarcode_Code39 : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_Code39)
};

// A shell whose default paper format is an A4 sheet of 2 x 5 labels on the fake printer.
class TestShell : public testsupport::TestShell {
public:
    void add_data_tree_item(int branch, const std::string& name) override {
        tree_items.push_back(std::to_string(branch) + ":" + name);
    }
    int ask_save_question(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    bool choose_save_path(const std::string& file_name, std::string* path, std::string* title) override {
        proposed.push_back(file_name);
        if (chosen_path.empty()) return false;
        *path = chosen_path;
        *title = chosen_title;
        return true;
    }

    std::vector<std::string> tree_items;
    std::vector<std::string> questions, proposed;
    int answer = 4;
    std::string chosen_path, chosen_title;
};

// Records what the document gives its prototype barcode.
class TestBarcodeServices : public zelmark::CBarcodeServices {
public:
    void init_prototype_barcode(zelmark::CDrawBase& barcode, double zoom, double dot, int value) override;
    double last_dot = -1;
};

// The environment of a document: program folder, fake printer "Office" (300 dpi, A4 and Letter,
// the default), the services its documents are made with (recording shell and barcode services),
// recorded messages.
class DocumentEnvironment {
public:
    explicit DocumentEnvironment(bool with_printer = true);
    ~DocumentEnvironment();

    testsupport::TempHome home;
    platform::FakePrinterBackend printers;
    TestShell shell;
    TestBarcodeServices barcodes;
    zelmark::CCanvasServices canvas;
    zelmark::CDataTreeServices tree;
    zelmark::CDocumentServices services{shell, canvas, barcodes, tree};
    testsupport::RecordingMessages messages;

private:
    platform::ScopedPrinterBackend printer_guard_;
};

// A label holding every object kind, with data sources of every kind on its texts and barcode.
void fill_every_kind(zelmark::CZelmarkDoc& doc);
// The label file bytes of a document.
std::string save_to_bytes(zelmark::CZelmarkDoc& doc);
// Reads label file bytes into a document.
void load_from_bytes(zelmark::CZelmarkDoc& doc, const std::string& bytes);
// A small picture with a key-coloured corner, as PNG bytes.
std::unique_ptr<platform::CxImage> sample_picture();

} // namespace modeltest
