#include <QApplication>
#include <QMainWindow>
#include <clocale>

#include "platform/ui/MessageSink.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // One sink for the whole process: Zelfeed, Printalk and Glyphcast share the platform layer.
    platform::QtMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    QMainWindow window;
    window.setWindowTitle("Zelmark");
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
