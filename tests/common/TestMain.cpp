#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/common/OdbcRegistry.h"

int main(int argc, char** argv) {
    // Before any Qt object: CI runs without a display. Tests of a real X server name its
    // platform in ZELMARK_TEST_QPA.
    const char* platform = std::getenv("ZELMARK_TEST_QPA");
    setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // A program with ODBC never reads the machine's driver registry or data sources.
    if (testsupport::odbc_loaded()) testsupport::use_test_odbc();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
