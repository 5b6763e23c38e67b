#pragma once
// Running Printalk jobs in the tests: a folder with the command XML and the command file, a fake
// printer that keeps every raw job, and the DPL reader over what it received.
#include <QObject>
#include <string>
#include <vector>

#include "platform/printing/FakePrinterBackend.h"
#include "printalk/Printalk.h"
#include "tests/common/CommandXmlBuilder.h"
#include "tests/common/DplReader.h"
#include "tests/common/TestSupport.h"

namespace pttest {

// A window that keeps the label numbers of the progress messages posted to it.
class ProgressWindow : public QObject {
public:
    bool event(QEvent* e) override;
    std::vector<int> labels;
};

// Keeps this test program's named events apart from every other program of this user.
void use_private_events();

class JobRun {
public:
    JobRun();
    // Writes `xml` as the command XML and runs one job; the result of printalk.
    int run(const CommandXml& xml, int wait_mode = 0, int timeout_seconds = 0, QObject* notify = nullptr);
    int run_file(const std::string& xml_path, int wait_mode = 0, int timeout_seconds = 0, QObject* notify = nullptr);
    // Every raw job's bytes, in order, and all of them together.
    std::vector<std::string> jobs() const;
    std::string stream() const;
    dpltest::Stream read(dpltest::LabelSize size = {}) const;

    // The program's folder of the job: its ini holds the label-printer profiles.
    testsupport::TempHome home;
    testsupport::TempDir dir;
    platform::FakePrinterBackend backend;
    std::string printer = "Label printer"; // a label printer that takes DPL
    // Makes `printer` a queue of the real print system that takes DPL (its profile in the ini).
    void use_queue(const std::string& queue);
    std::string xml_path() const { return (dir / "command.xml").string(); }
    std::string command_file() const { return (dir / "command.zel").string(); }

private:
    platform::ScopedPrinterBackend use_;
};

// The label size of a header in hundredths of an inch, for the DPL reader's position checks.
dpltest::LabelSize label_size(int width_mm, int height_mm);

} // namespace pttest
