#include <QApplication>
#include <QTimer>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/ui/MessageSink.h"
#include "zelmark/datasource_ui/CDatasourceServices.h"
#include "zelmark/label_setup/CSetupDialogs.h"
#include "zelmark/properties/CPropertySheetRunner.h"
#include "zelmark/services/CServices.h"
#include "zelmark/shell/CZelmarkApp.h"
#include "zelmark/shell/CZelmarkView.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zelmark");
    std::setlocale(LC_NUMERIC, "C");
    // One sink for the whole process: Zelfeed, Printalk and Glyphcast share the platform layer.
    // Scripted runs (ZELMARK_MESSAGES=stderr) get the messages on stderr instead of in boxes.
    const char* messages = std::getenv("ZELMARK_MESSAGES");
    std::unique_ptr<platform::MessageSink> sink;
    if (messages && std::strcmp(messages, "stderr") == 0) sink = std::make_unique<platform::StderrSink>();
    else sink = std::make_unique<platform::QtMessageSink>();
    platform::ScopedMessageSink guard(sink.get());
    // The program's parts, and the one services value they are handed.
    zelmark::CSetupDialogs setup_dialogs;
    zelmark::CDatasourceServices data_sources(setup_dialogs);
    zelmark::CPropertySheetRunner property_sheets(setup_dialogs, data_sources);
    const zelmark::CServices services{&setup_dialogs, &property_sheets, &data_sources, &data_sources};
    zelmark::CZelmarkApp theApp(services);
    setup_dialogs.open_document = [&theApp](const std::string& path) {
        return theApp.OpenDocumentFile(path) != nullptr;
    };
    data_sources.dialog_services.active_document = [&theApp]() -> zelmark::CZelmarkDoc* {
        zelmark::CZelmarkView* view = theApp.active_view();
        return view ? view->GetDocument() : nullptr;
    };
    if (!theApp.InitApplication() || !theApp.InitInstance(QApplication::arguments().mid(1))) {
        theApp.ExitInstance();
        return 1;
    }
    // Start-up checks and benchmarks (ZELMARK_EXIT_WHEN_IDLE=1) end the program once the main
    // window is up and every pending event was handled.
    if (const char* idle = std::getenv("ZELMARK_EXIT_WHEN_IDLE"); idle && *idle == '1')
        QTimer::singleShot(0, &app, [] { QApplication::exit(0); });
    const int result = QApplication::exec();
    theApp.ExitInstance();
    return result;
}
