#include <QApplication>
#include <QMainWindow>
#include <clocale>

#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/SetMessageSink.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    platform::QtMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    zelfeed::SetMessageSink(&sink);
    QMainWindow window;
    window.setWindowTitle("Zelmark");
    window.resize(1024, 768);
    window.show();
    const int rc = app.exec();
    zelfeed::SetMessageSink(nullptr);
    return rc;
}
