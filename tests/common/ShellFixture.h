#pragma once
// A running program for the shell's tests: a private program folder and settings, a recording
// message sink, a fake printer and scripted file dialogs.
#include <deque>
#include <memory>
#include <string>

#include <QApplication>
#include <QSettings>
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/printing/FakePrinterBackend.h"
#include "platform/printing/PrinterBackend.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/services/CServices.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/shell/CMainFrame.h"
#include "zelmark/shell/CZelmarkApp.h"
#include "zelmark/shell/CZelmarkView.h"

namespace shelltest {

// File dialogs answered from a queue: a path and filter index each, or cancel when empty.
class ScriptedDialogs : public zelmark::CShellDialogs {
public:
    struct Answer {
        std::string path;
        int filter_index = 1;
    };
    std::deque<Answer> answers;
    std::vector<zelmark::file_dialog_request> asked;
    int wizard_answer = 1; // IDOK
    int wizard_completed = 1;

    bool run_file_dialog(zelmark::file_dialog_request& r) override {
        asked.push_back(r);
        if (answers.empty()) return false;
        Answer a = answers.front();
        answers.pop_front();
        if (a.path.empty()) return false;
        r.path = a.path;
        r.filter_index = a.filter_index;
        return true;
    }
    int run_new_label_wizard(int mode, zelmark::CPaperFormat& format, int* completed) override {
        ++wizard_runs;
        if (wizard_answer == 1) zelmark::CShellDialogs::run_new_label_wizard(mode, format, completed);
        *completed = wizard_completed;
        return wizard_answer;
    }
    int wizard_runs = 0;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The translation service is process-wide: every test starts without a language file.
        zelfeed::CLanguage::m_tzFileName[0] = 0;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings.str()));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settings.str()));
        auto& p = printers.add("Label printer");
        p.dpi_x = p.dpi_y = 203;
        printers.default_name = "Label printer";
    }
    void TearDown() override {
        app.reset();
        QApplication::processEvents();
        zelfeed::CLanguage::m_tzFileName[0] = 0;
    }
    // Starts the program with its arguments; false when start-up failed.
    bool start(const QStringList& arguments = {}) {
        app = std::make_unique<zelmark::CZelmarkApp>(services);
        if (!app->InitApplication()) return false;
        const bool ok = app->InitInstance(arguments);
        QApplication::processEvents();
        return ok;
    }
    zelmark::CMainFrame& frame() { return *app->main_frame(); }
    zelmark::CZelmarkView* view() { return app->active_view(); }

    testsupport::TempHome home;
    testsupport::TempDir settings;
    testsupport::TempDir files;
    testsupport::RecordingMessages messages;
    platform::FakePrinterBackend printers;
    platform::ScopedPrinterBackend backend{&printers};
    ScriptedDialogs dialogs;
    // The program's services: the scripted dialogs and the defaults; a test replaces others before
    // it starts the program.
    zelmark::CDefaultServices defaults;
    zelmark::CServices services{&dialogs, &defaults.property_sheets, &defaults.data_sources, &defaults.data_trees};
    std::unique_ptr<zelmark::CZelmarkApp> app;
};

} // namespace shelltest
