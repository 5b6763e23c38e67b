#pragma once
// What the barcode controller tests share: a document on a fake printer with the shell, data
// tree, view and editing services installed, a view whose controller table holds a text
// controller and the barcode controller, and barcodes made by a click.
#include <memory>
#include <string>
#include <vector>

#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/TestSupport.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CCtrlBarcode.h"
#include "zelmark/editing/CCtrlDrawText.h"
#include "zelmark/editing/CCtrlNameAddressRef.h"
#include "zelmark/editing/CEditingServices.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/services/CDataTreeServices.h"
#include "zelmark/services/CShellServices.h"
#include "zelmark/services/CViewServices.h"

namespace bcfixture {

class Shell : public zelmark::CShellServices {
public:
    zelmark::CPaperFormat& default_paper_format() override {
        if (!format) {
            format = std::make_unique<zelmark::CPaperFormat>();
            format->paper_width = 100.0;
            format->paper_height = 60.0;
            format->printer.printer_name = "Label printer";
        }
        return *format;
    }
    zelmark::CZelmarkDoc* active_document() override { return active; }
    std::unique_ptr<zelmark::CPaperFormat> format;
    zelmark::CZelmarkDoc* active = nullptr;
};

// "add 5 Barcode1", "select 5 Barcode1".
class Tree : public zelmark::CDataTreeServices {
public:
    void add_item(int branch, const std::string& name) override {
        calls.push_back("add " + std::to_string(branch) + " " + name);
    }
    void select_item(int branch, const std::string& name) override {
        calls.push_back("select " + std::to_string(branch) + " " + name);
    }
    std::vector<std::string> calls;
};

class Modes : public zelmark::CViewServices {
public:
    int edit_mode() override { return mode; }
    void set_cursor(zelmark::HandleCursor c) override { cursors.push_back(c); }
    int mode = 0;
    std::vector<zelmark::HandleCursor> cursors;
};

class Env {
public:
    explicit Env(int dpi = 203) : printer_guard_(&printers) {
        auto& p = printers.add("Label printer", {{256, "Label", 1000, 600}});
        p.dpi_x = p.dpi_y = dpi;
        printers.default_name = "Label printer";
    }
    testsupport::TempHome home;
    platform::FakePrinterBackend printers;
    Shell shell;
    Tree tree;
    Modes modes;
    zelmark::CEditingServices editing;
    zelmark::CBarcodeServices barcodes;
    // What the tests' documents are made with.
    zelmark::CDocumentServices services{shell, editing, barcodes, tree};
    testsupport::RecordingMessages messages;

private:
    platform::ScopedPrinterBackend printer_guard_;
};

// A view whose controller table has the canvas's kind names.
class View : public zelmark::CCanvasView {
public:
    explicit View(zelmark::CZelmarkDoc* doc) : CCanvasView(doc) {}
    zelmark::CCtrlNameAddressRef* get_controller_table() override { return &table; }
    zelmark::CCtrlNameAddressRef table;
};

struct Label {
    explicit Label(Env& e) : Label(e, e.services) {}
    // A label made with other services than the environment's.
    Label(Env& e, const zelmark::CDocumentServices& services) : doc(services), view(&doc), env(e) {
        env.shell.active = &doc;
        // As the canvas attaches its controllers.
        texts.set_document(&doc);
        barcodes.set_document(&doc);
        texts.set_view_services(&env.modes);
        barcodes.set_view_services(&env.modes);
        view.table.set_entry(zelmark::CDrawBase::kText, "text", &texts);
        view.table.set_entry(zelmark::CDrawBase::kBarcode, "barcode", &barcodes);
        dc.CreateCompatibleDC(nullptr);
    }
    ~Label() {
        if (env.shell.active == &doc) env.shell.active = nullptr;
    }
    // A barcode of symbology `type` made by a click at `at`, its one data source holding `data`
    // (the symbology's sample when empty).
    zelmark::CBarcodeBase* click(int type, platform::CPoint at, const std::string& data = {}) {
        view.current_symbology = type;
        const std::size_t before = doc.barcode_array.list.size();
        barcodes.on_create_button_down(&dc, &view, at);
        barcodes.on_create_button_up(&dc, &view, at);
        if (doc.barcode_array.list.size() == before) return nullptr;
        auto* o = dynamic_cast<zelmark::CBarcodeBase*>(doc.barcode_array.list.back().get());
        if (o && !data.empty()) o->data_sources.set_value_at(0, data);
        return o;
    }
    // A text that shows `followed`'s text through a label-object source.
    zelmark::CText* follower(zelmark::CDrawBase* followed) {
        auto* t = dynamic_cast<zelmark::CText*>(doc.add_object(zelmark::CDrawBase::kText));
        t->set_id(doc.text_array.next_free_number());
        t->name = "Text" + std::to_string(t->get_id());
        t->data_sources.remove_all();
        auto source = std::make_unique<zelmark::CDataSource_Label>();
        source->set_source_object(followed);
        t->data_sources.sources.append(std::move(source));
        return t;
    }
    void select(zelmark::CBarcodeBase* o) {
        o->saved_origin = o->layout.origin;
        o->saved_rotation = o->rotation_degrees;
        barcodes.set_object_selected(o, 1);
    }
    zelmark::CCommandEditor& undo() { return *doc.undo_manager; }

    zelmark::CZelmarkDoc doc;
    View view;
    zelmark::CCtrlDrawText texts;
    zelmark::CCtrlBarcode barcodes;
    platform::CDC dc;
    Env& env;
};

} // namespace bcfixture
