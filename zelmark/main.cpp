#include <QApplication>
#include <clocale>

#include "platform/ui/MessageSink.h"
#include "zelmark/shell/CZelmarkApp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zelmark");
    std::setlocale(LC_NUMERIC, "C");
    // One sink for the whole process: Zelfeed, Printalk and Glyphcast share the platform layer.
    platform::QtMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    zelmark::CZelmarkApp theApp;
    if (!theApp.InitApplication() || !theApp.InitInstance(QApplication::arguments().mid(1))) {
        theApp.ExitInstance();
        return 0;
    }
    const int result = QApplication::exec();
    theApp.ExitInstance();
    return result;
}
