#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "tests/common/OdbcRegistry.h"

int main(int argc, char** argv) {
    // Before any Qt object: CI runs without a display. The tests registered to run on an X server
    // (ZELMARK_TEST_ON_DISPLAY=1) keep the platform they are given.
    const char* on_display = std::getenv("ZELMARK_TEST_ON_DISPLAY");
    if (!on_display || std::string(on_display) != "1") setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // A program with ODBC never reads the machine's driver registry or data sources.
    if (testsupport::odbc_loaded()) testsupport::use_test_odbc();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
