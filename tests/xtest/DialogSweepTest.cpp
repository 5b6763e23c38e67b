// Every dialog and wizard page the program opens, reached and swept with the mouse: each enabled
// visible button is the widget under its own centre and does what it does when pressed, held and
// released; each drop-down list opens at its box and takes an item from the mouse and from the
// keys. scripts/test runs this several times at once, each on its own X server, so a loaded
// machine is part of the test. The pages swept are listed in xtest-output/dialog-sweep*.txt.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/common/TestSupport.h"
#include "tests/xtest/Session.h"
#include "tests/xtest/Steps.h"
#include "tests/xtest/Sweep.h"

using namespace xtest;
namespace fs = std::filesystem;

namespace {

std::string copy_suffix() {
    const char* copy = std::getenv("ZELMARK_XTEST_COPY");
    return copy && *copy ? std::string("-") + copy : std::string();
}

class DialogSweep : public ::testing::Test {
protected:
    DialogSweep() : s(work.path()), sweep(s) {}

    // One part of the sweep: a failure is reported with the screen, and the program is brought
    // back to its main window (started again if it ended) for the next part.
    // $ZELMARK_XTEST_PARTS, when set, names the parts to run (a part runs when its name contains
    // one of the space-separated words).
    void part(const std::string& name, const std::function<void()>& body) {
        if (const char* only = std::getenv("ZELMARK_XTEST_PARTS"); only && *only) {
            bool wanted = false;
            for (const QString& word : QString(only).split(' ', Qt::SkipEmptyParts))
                wanted = wanted || QString::fromStdString(name).contains(word);
            if (!wanted) {
                recover();
                return;
            }
        }
        run_guarded(s, "sweep" + copy_suffix() + "-" + name, body);
        recover();
    }

    void recover() {
        try {
            if (!s.running()) {
                s.start();
                sweep.close_with("", kFinish);
                placed.clear();
            }
            for (int i = 0; i < 6; ++i) {
                const Snapshot n = s.settle();
                if (n.popup()) {
                    s.key("Escape");
                    continue;
                }
                if (!n.modal()) break;
                sweep.dismiss(n.active_modal);
            }
            const Snapshot n = s.settle();
            if (!n.main() || !n.main()->find([](const Widget& w) { return w.is("QMdiSubWindow"); })) {
                s.menu({"File", "New"});
                modal_window(s, "the new-label wizard");
                sweep.close_with("", kFinish);
            }
        } catch (const std::exception& e) {
            s.save_screen("sweep" + copy_suffix() + "-recover");
            s.kill_program();
        }
    }

    // The label's geometry on the screen, from the view.
    LabelOnScreen label() { return s.label_on_screen(98.6, 54.32); }

    // A hollow shape is picked by its outline: the first dark pixel from its middle towards
    // `towards`, short of the handles that a chosen object shows outside it.
    QPoint outline(const QRect& where, QPoint towards) {
        const QImage screen = s.input().screen();
        const QPoint c = where.center();
        const int steps = std::max(std::abs(towards.x() - c.x()), std::abs(towards.y() - c.y()));
        for (int i = 1; i <= steps; ++i) {
            const QPoint p(c.x() + (towards.x() - c.x()) * i / steps, c.y() + (towards.y() - c.y()) * i / steps);
            if (qGray(screen.pixel(p)) < 128) return p;
        }
        throw Failure("no outline between the middle of the new shape and its edge");
    }

    // Where the text object is; a new one is drawn after the program was started again.
    QPoint text() {
        if (!placed.count("text")) {
            const LabelOnScreen l = label();
            placed["text"] = draw(s, {"Draw", "Text"}, l.at(20, 8), l.rect);
        }
        return placed["text"].center();
    }

    // "Database setup" of the data page: the wizard at once for a label without databases, else the
    // Database set dialog, whose "Add" runs the wizard.
    void open_database_wizard() {
        press(s, 1220);
        if (!modal_window(s, "the database dialog").by_cid(kNext)) press(s, "Add");
        if (!modal_window(s, "the database wizard").by_cid(kNext)) throw Failure("no database wizard");
    }

    testsupport::TempDir work;
    Session s;
    Sweep sweep;
    std::map<std::string, QRect> placed; // the objects drawn, by kind
};

} // namespace

TEST_F(DialogSweep, EveryButtonAndListOfEveryDialogWorksWithTheMouse) {
    const fs::path csv = s.work() / "files" / "sweep.csv";
    {
        std::ofstream out(csv, std::ios::binary);
        out << "Name,Code\nZoë,A1\nØresund,B2\n北京,C3\n";
    }
    run_guarded(s, "sweep" + copy_suffix() + "-start", [&] { s.start(); });
    ASSERT_TRUE(s.running());

    part("startup-wizard", [&] {
        modal_window(s, "the start-up wizard");
        sweep.wizard("Start-up wizard");
        sweep.close_with("", kFinish);
        s.wait([](const Snapshot& n) { return !n.modal() && n.main(); }, "the main window");
    });
    part("new-label-wizard", [&] {
        for (int closer : {kCancel, kCloseBox}) {
            s.menu({"File", "New"});
            modal_window(s, "the new-label wizard");
            sweep.close_with("", closer);
        }
    });
    part("about", [&] {
        s.menu({"Help", "About Zelmark..."});
        sweep.page("Help > About");
        sweep.close_with("OK");
    });

    // Each kind of object and its property sheet, page by page.
    struct Kind {
        std::string name;
        std::vector<QString> menu;
        double x, y, w, h; // where on the label, in millimetres; a size for a shape drawn by corners
    };
    const std::vector<Kind> kinds{{"text", {"Draw", "Text"}, 20, 8, 0, 0},
                                  {"line", {"Draw", "Line"}, 45, 5, 10, 6},
                                  {"rectangle", {"Draw", "Rectangle"}, 62, 5, 10, 6},
                                  {"ellipse", {"Draw", "Ellipse"}, 80, 5, 10, 6},
                                  {"code128", {"Draw", "Barcode", "Code128"}, 10, 25, 0, 0},
                                  {"qrcode", {"Draw", "Barcode", "QrCode"}, 40, 25, 0, 0},
                                  {"picture", {"Draw", "Image"}, 70, 30, 12, 10}};
    for (const Kind& k : kinds)
        part("object-" + k.name, [&] {
            const LabelOnScreen l = label();
            const QRect where = k.w > 0 ? draw(s, k.menu, l.at(k.x, k.y), l.rect, l.at(k.x + k.w, k.y + k.h))
                                        : draw(s, k.menu, l.at(k.x, k.y), l.rect);
            placed[k.name] = where;
            QPoint grip = where.center();
            if (k.name == "rectangle")
                grip = outline(where, QPoint(where.center().x() + where.width() / 4, where.top()));
            if (k.name == "ellipse") grip = outline(where, where.topRight());
            open_properties(s, grip);
            sweep.tabs("Property sheet of a " + k.name);
            sweep.close_with("Cancel");
        });

    // The data page: each kind of source, the advanced page and its options.
    part("data-page", [&] {
        open_properties(s, text());
        show_tab(s, "Datasource");
        for (const char* source : {"Date", "Time", "Label object string", "Database field"}) {
            s.choose(control(s, 1428, "QComboBox"), source);
            sweep.page(std::string("Data page, ") + source);
        }
        s.choose(control(s, 1428, "QComboBox"), "Screen data");
        sweep.close_with("OK");
    });

    // The Database set dialog and the database wizard, first on a CSV file to its end.
    part("database-wizard-text-file", [&] {
        open_properties(s, text());
        show_tab(s, "Datasource");
        s.choose(control(s, 1428, "QComboBox"), "Database field");
        open_database_wizard();
        sweep.wizard("Database wizard (text file)", [&](const Window& w) {
            if (const Widget* kinds_list = w.by_cid(1443)) {
                for (const Item& r : kinds_list->rows())
                    if (r.text == "Text file" && !r.selected) s.click_at(r.rect.center());
            } else if (const Widget* file = w.by_cid(1256, "QLineEdit")) {
                if (file->text.isEmpty()) s.type_into(*file, QString::fromStdString(csv.string()));
            }
        });
        sweep.close_with("", kFinish);
        // The Database set dialog with a database: each node of its tree, each page.
        const Window set = modal_window(s, "the Database set dialog");
        const Widget* tree = set.by_cid(1263);
        if (!tree) throw Failure("the Database set dialog has no tree");
        const std::size_t nodes = tree->rows().size();
        for (std::size_t i = 0; i < nodes; ++i) {
            const Widget t = control(s, 1263);
            const std::vector<Item> rows = t.rows();
            if (i >= rows.size()) break;
            s.click_at(rows[i].rect.center());
            sweep.tabs("Database set, node \"" + rows[i].text.toStdString() + "\"");
        }
        sweep.close_with("OK");
        sweep.close_with("Cancel");
    });
    // The wizard's first page of every other kind of database.
    for (const char* kind : {"ODBC datasource", "Microsoft Access", "Microsoft Excel", "Microsoft SQL Server", "Oracle",
                             "Regular OLE DB provider"})
        part(std::string("database-wizard-") + kind, [&] {
            open_properties(s, text());
            show_tab(s, "Datasource");
            s.choose(control(s, 1428, "QComboBox"), "Database field");
            open_database_wizard();
            press(s, kNext);
            const Widget list = control(s, 1443);
            for (const Item& r : list.rows())
                if (r.text == kind) s.click_at(r.rect.center());
            press(s, kNext);
            sweep.page(std::string("Database wizard (") + kind + ")");
            press(s, kBack);
            sweep.close_with("", kCancel);
        });

    part("print-dialog", [&] {
        for (const char* closer : {"Cancel", "Close"}) {
            s.menu({"File", "Print..."});
            sweep.page("File > Print");
            sweep.close_with(closer);
        }
    });
    part("page-setup", [&] {
        s.menu({"File", "Page Setup..."});
        sweep.tabs("File > Page Setup");
        sweep.close_with("Cancel");
    });
    part("open-dialog", [&] {
        s.menu({"File", "Open..."});
        sweep.page("File > Open");
        sweep.close_with("Cancel");
    });
    part("close-modified", [&] {
        const LabelOnScreen l = label();
        draw(s, {"Draw", "Ellipse"}, l.at(60, 40), l.rect);
        s.menu({"File", "Close"});
        sweep.page("File > Close of a changed label");
        sweep.close_with("Cancel");
        s.menu({"File", "Close"});
        sweep.close_with("No");
    });

    std::ofstream report(output_folder() / ("dialog-sweep" + copy_suffix() + ".txt"));
    report << sweep.swept().size() << " pages, " << sweep.buttons() << " buttons, " << sweep.lists()
           << " drop-down lists, " << s.retries() << " clicks given again to a stalled program\n";
    for (const std::string& line : sweep.swept()) report << line << "\n";
    std::cout << "swept " << sweep.swept().size() << " dialog pages, " << sweep.buttons() << " buttons, "
              << sweep.lists() << " drop-down lists, " << s.retries() << " clicks given again" << std::endl;
}
