// The start-up anchor of bench_startup: a plain Qt main window with a menu bar, a tool bar, a
// status bar and a central widget, started as the program is (QApplication, shown, every pending
// event handled) and ended once idle.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("&New");
    file->addAction("&Open...");
    file->addAction("E&xit");
    window.addToolBar("Standard")->addAction("New");
    window.setCentralWidget(new QLabel("Label"));
    window.statusBar()->showMessage("Ready");
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, &app, [] { QApplication::exit(0); });
    return QApplication::exec();
}
