// A print job whose work folder cannot be made says why and where, not only where in the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/PrintTestSupport.h"
#include "tests/common/TestSupport.h"

using testsupport::ScopedEnv;

TEST(WorkFolderFailure, PrintJobNamesTheFolderAndTheReason) {
    printtest::Environment env;
    printtest::Label label{env};
    label.layout(210, 297, 1, 1, 100, 100);
    label.make("text", 2600, 2600, 0, 0);
    // The records are prepared while the environment is still intact, so only run_print below
    // meets the missing folder.
    ASSERT_EQ(label.job->PreparePrintData(), 0);

    // Nothing creates this folder, so making a work folder inside it fails with ENOENT, the reason
    // the message ends with.
    const std::string missing = (label.dir / "no-such-folder").string();
    {
        // With a runtime folder set, the job could put its work folder there and never touch
        // TMPDIR.
        ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        ScopedEnv tmp("TMPDIR", missing.c_str());
        EXPECT_FALSE(label.job->run_print(true));
    }
    const std::vector<std::string> texts = env.texts();
    // Stops here on an empty list, where front() would be undefined.
    ASSERT_EQ(texts.size(), 1u);
    const std::string& text = texts.front();
    EXPECT_EQ(text, "Error code : 00000429\ncannot create a work folder in " + missing + ": No such file or directory");
    EXPECT_TRUE(env.printers.documents.empty());
}
