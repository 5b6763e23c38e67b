#include "platform/paths/Paths.h"
#include "platform/paths/SeedFolder.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// The work folders that a process left when it ended without removing them go, with what they hold
// but never what a link in them leads to. A folder this process holds stays, and so does whatever
// the program did not make so: a folder open to others or of another user, a file of another user
// (and the folder it is in), a link or a file named as a work folder, other names.
TEST(Paths, OnlyWorkFoldersThatNoProcessHoldsAreRemoved) {
    testsupport::TempDir base, outside;
    const std::string stem = "zm-left";
    const bool root = ::geteuid() == 0; // files of another user can be made
    // A folder named and made as the program makes one, that no process holds.
    std::size_t made = 0;
    auto unheld = [&](const fs::path& in) {
        fs::path p = in / (stem + "-Made0" + std::to_string(++made));
        fs::create_directory(p);
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
        return p;
    };
    testsupport::write_file(outside / "kept.txt", "kept");
    fs::create_directory(outside / "folder");
    testsupport::write_file(outside / "folder" / "inner.txt", "inner");
    // A work folder made in a process that has ended since, and one no process ever held.
    const fs::path dead = testsupport::in_child([&] {
        const fs::path p = (new WorkFolder(base.path(), stem))->path(); // the process ends first
        testsupport::write_file(p / "sqlitedbtest-1.db3", "cache");
        fs::create_directories(p / "a" / "b");
        testsupport::write_file(p / "a" / "b" / "c.xml", "");
        fs::create_symlink(outside / "kept.txt", p / "file-link");
        fs::create_symlink(outside / "folder", p / "folder-link");
        fs::create_symlink(outside / "folder", p / "a" / "b" / "folder-link");
        return p.string();
    });
    ASSERT_EQ(dead.parent_path(), base.path());
    const fs::path never_held = unheld(base.path());
    WorkFolder held(base.path(), stem);
    testsupport::write_file(held / "print.pdf", "%PDF");
    const fs::path open_to_others = unheld(base.path());
    fs::permissions(open_to_others, fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);
    const fs::path elsewhere = unheld(outside.path());
    fs::create_directory_symlink(elsewhere, base / (stem + "-Link01"));
    testsupport::write_file(base / (stem + "-File01"), "");
    for (const char* other : {"-abc", "-abcdefg", "-abc.ef", "y-abcdef"}) {
        fs::create_directory(base / (stem + other));
        fs::permissions(base / (stem + other), fs::perms::owner_all, fs::perm_options::replace);
    }
    fs::path foreign, with_foreign_file;
    if (root) {
        foreign = unheld(base.path());
        EXPECT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        with_foreign_file = unheld(base.path());
        testsupport::write_file(with_foreign_file / "theirs", "");
        testsupport::write_file(with_foreign_file / "ours", "");
        EXPECT_EQ(::chown((with_foreign_file / "theirs").c_str(), 65534, 65534), 0);
    }
    std::set<std::string> before;
    for (const auto& e : fs::directory_iterator(base.path())) before.insert(e.path().filename().string());

    EXPECT_EQ(WorkFolder::remove_left(base.path(), stem), 2);
    std::set<std::string> after;
    for (const auto& e : fs::directory_iterator(base.path())) after.insert(e.path().filename().string());
    before.erase(dead.filename().string());
    before.erase(never_held.filename().string());
    EXPECT_EQ(after, before);
    EXPECT_EQ(testsupport::read_file(held / "print.pdf"), "%PDF");
    EXPECT_EQ(testsupport::read_file(outside / "kept.txt"), "kept");
    EXPECT_EQ(testsupport::read_file(outside / "folder" / "inner.txt"), "inner");
    EXPECT_TRUE(fs::is_directory(elsewhere));
    if (root) {
        std::vector<std::string> in_it;
        for (const auto& e : fs::directory_iterator(with_foreign_file)) in_it.push_back(e.path().filename().string());
        EXPECT_EQ(in_it, std::vector<std::string>{"theirs"});
    }

    // A job's folders, left in the runtime folder and, where there is none, in the temporary one.
    testsupport::TempDir run, tmp;
    const ScopedEnv in_tmp("TMPDIR", tmp.str().c_str());
    for (const bool runtime : {true, false}) {
        const ScopedEnv in_run("XDG_RUNTIME_DIR", runtime ? std::optional<std::string>(run.str()) : std::nullopt);
        testsupport::in_child([] {
            new WorkFolder(); // the process ends first
            return std::string();
        });
    }
    EXPECT_FALSE(fs::is_empty(run.path()));
    EXPECT_FALSE(fs::is_empty(tmp.path()));
    const ScopedEnv in_run("XDG_RUNTIME_DIR", run.str().c_str());
    EXPECT_EQ(WorkFolder::remove_left(), 2);
    EXPECT_TRUE(fs::is_empty(run.path()));
    EXPECT_TRUE(fs::is_empty(tmp.path()));
}

// What is mounted inside a work folder (a file system of its own, or a bind mount of a folder on
// the same file system) is left with all it holds, by the start's sweep and by the folder's own
// end, and so is a work folder that is itself a mount.
TEST(Paths, RemovingWorkFoldersNeverCrossesIntoAnotherMount) {
    testsupport::TempDir base, outside;
    const std::string stem = "zm-mounts";
    fs::create_directory(outside / "bound");
    testsupport::write_file(outside / "bound" / "theirs.txt", "bound");
    const std::string report = testsupport::in_child([&]() -> std::string {
        if (!testsupport::own_mount_namespace()) return "no namespace";
        auto made = [&](const std::string& letters) {
            fs::path p = base / (stem + "-" + letters);
            fs::create_directory(p);
            fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
            return p;
        };
        auto mount_inside = [&](const fs::path& folder) {
            fs::create_directory(folder / "own");
            fs::create_directory(folder / "bound");
            fs::create_directories(folder / "a" / "b");
            testsupport::write_file(folder / "a" / "b" / "job.xml", "");
            return ::mount("tmpfs", (folder / "own").c_str(), "tmpfs", 0, "size=65536") == 0 &&
                   ::mount((outside / "bound").c_str(), (folder / "bound").c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   (testsupport::write_file(folder / "own" / "mine.txt", "own"), true);
        };
        // A folder a process left, with mounts inside; one that is a mount itself.
        const fs::path left = made("Left01");
        const fs::path mounted = made("Mount1");
        if (!mount_inside(left) || ::mount("tmpfs", mounted.c_str(), "tmpfs", 0, "size=65536,mode=0700") != 0)
            return "no mount";
        testsupport::write_file(mounted / "mine.txt", "own");
        std::string result = "removed " + std::to_string(WorkFolder::remove_left(base.path(), stem));
        auto kept = [&](const fs::path& file) { result += " " + testsupport::read_file(file); };
        kept(left / "own" / "mine.txt");
        kept(left / "bound" / "theirs.txt");
        kept(mounted / "mine.txt");
        result += fs::exists(left / "a") ? " a kept" : " a removed";
        // A running job's folder with a mount inside, at its end.
        fs::path job;
        {
            const WorkFolder folder(base.path(), stem);
            job = folder.path();
            if (!mount_inside(job)) return "no mount";
        }
        kept(job / "own" / "mine.txt");
        kept(job / "bound" / "theirs.txt");
        result += fs::exists(job / "a") ? " a kept" : " a removed";
        return result;
    });
    if (report == "no namespace") GTEST_SKIP() << "this system allows no private mount namespace for the test";
    EXPECT_EQ(report, "removed 0 own bound own a removed own bound a removed");
    EXPECT_EQ(testsupport::read_file(outside / "bound" / "theirs.txt"), "bound");
}
