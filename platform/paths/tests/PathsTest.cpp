#include "platform/paths/Paths.h"
#include "platform/paths/SeedFolder.h"
#include "tests/common/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace platform::paths;
using testsupport::ScopedEnv;

namespace {
unsigned mode_of(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
}
} // namespace

TEST(Paths, ProgramFolderFromZelmarkHome) {
    testsupport::TempHome home;
    EXPECT_EQ(program_folder(), home.path());
    EXPECT_EQ(program_ini(), home.path() / "zelmark.ini");
    EXPECT_EQ(in_program_folder("Tesmiro.ini"), home.path() / "Tesmiro.ini");
}

TEST(Paths, DefaultFolderIsCreatedPrivate) {
    testsupport::TempDir xdg;
    ScopedEnv no_home("ZELMARK_HOME", nullptr);
    {
        ScopedEnv data_home("XDG_DATA_HOME", (xdg / "share").c_str());
        const fs::path folder = program_folder();
        EXPECT_EQ(folder, xdg / "share" / "zelmark");
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(mode_of(folder), 0700u);
    }
    {
        ScopedEnv data_home("XDG_DATA_HOME", "relative/path");
        ScopedEnv user_home("HOME", xdg.str().c_str());
        EXPECT_EQ(program_folder(), xdg / ".local" / "share" / "zelmark");
    }
}

TEST(Paths, SeedingCopiesOnlyWhatIsMissing) {
    testsupport::TempDir data, folder;
    fs::create_directory(data / "lang");
    testsupport::write_file(data / "Tesmiro.ini", "[prompt]\r\nIsPrompt=true");
    testsupport::write_file(data / "lang" / "a.lng", "x");
    fs::permissions(data / "Tesmiro.ini", fs::perms::owner_read); // installed files are read-only
    testsupport::write_file(folder / "Tesmiro.ini", "mine");
    EXPECT_TRUE(seed_folder(folder.path(), data.path()));
    EXPECT_EQ(testsupport::read_file(folder / "Tesmiro.ini"), "mine");
    EXPECT_EQ(testsupport::read_file(folder / "lang" / "a.lng"), "x");
    fs::remove(folder / "Tesmiro.ini");
    EXPECT_TRUE(seed_folder(folder.path(), data.path()));
    EXPECT_EQ(testsupport::read_file(folder / "Tesmiro.ini"), "[prompt]\r\nIsPrompt=true");
    EXPECT_EQ(mode_of(folder / "Tesmiro.ini") & 0600u, 0600u);
    EXPECT_TRUE(seed_folder(folder.path(), data / "missing"));
}

TEST(Paths, FreshProgramFolderIsSeededFromTheInstalledData) {
    // An installed program: <prefix>/bin/zelmark with its read-only data in <prefix>/share/zelmark.
    testsupport::TempDir prefix, source, user;
    fs::create_directories(prefix / "bin");
    testsupport::write_file(prefix / "bin" / "zelmark", "");
    const fs::path share = prefix / "share" / "zelmark";
    fs::create_directories(share / "lang");
    testsupport::write_file(share / "Tesmiro.ini", "[prompt]\r\nIsPrompt=true");
    testsupport::write_file(share / "lang" / "English.lng", "installed");
    fs::permissions(share / "Tesmiro.ini", fs::perms::owner_read);
    testsupport::write_file(source / "Tesmiro.ini", "from the source tree");
    EXPECT_EQ(installed_data_for(prefix / "bin" / "zelmark", source.path()), share);

    const fs::path folder = user / "share" / "zelmark";
    EXPECT_EQ(open_program_folder(folder, prefix / "bin" / "zelmark", source.path()), folder);
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(testsupport::read_file(folder / "Tesmiro.ini"), "[prompt]\r\nIsPrompt=true");
    EXPECT_EQ(testsupport::read_file(folder / "lang" / "English.lng"), "installed");
    EXPECT_EQ(mode_of(folder / "Tesmiro.ini") & 0600u, 0600u) << "the user's copy is writable";

    // A folder in use is left as the user has it.
    fs::remove(folder / "Tesmiro.ini");
    open_program_folder(folder, prefix / "bin" / "zelmark", source.path());
    EXPECT_FALSE(fs::exists(folder / "Tesmiro.ini"));
}

TEST(Paths, InstalledDataFallsBackToTheSourceTree) {
    // A program in a build tree has no share/zelmark beside it: the source tree's data/ seeds.
    testsupport::TempDir build, source, user;
    fs::create_directories(build / "bin");
    testsupport::write_file(source / "Tesmiro.ini", "from the source tree");
    EXPECT_EQ(installed_data_for(build / "bin" / "zelmark", source.path()), source.path());
    EXPECT_EQ(installed_data_for(fs::path(), source.path()), source.path()) << "program file unknown";
    const fs::path folder = user / "zelmark";
    open_program_folder(folder, build / "bin" / "zelmark", source.path());
    EXPECT_EQ(testsupport::read_file(folder / "Tesmiro.ini"), "from the source tree");
    // This test program runs from the build tree.
    EXPECT_EQ(installed_data(), fs::path(ZM_SOURCE_DATA));
}

TEST(Paths, WorkFolderIsPrivateAndRemoved) {
    fs::path p;
    {
        WorkFolder w;
        p = w.path();
        EXPECT_TRUE(fs::is_directory(p));
        EXPECT_EQ(mode_of(p), 0700u);
        testsupport::write_file(w / "command.xml", "x");
        EXPECT_NE(p, WorkFolder().path());
    }
    EXPECT_FALSE(fs::exists(p));
}
