// Checks the source tree against the floors its module folders declare.
//
// A module folder is a folder with a README.md holding a line "Floor: N" and a line
// "May include: a/b, c/d" (folders of lower floors, or "*" for every lower floor). A file belongs
// to the nearest module folder above it; its tests (the files under a "tests" folder) may include
// what the module may include, the module's own files, the test-support library and the folders
// of a "Tests may include:" line. The check fails on
// - an include of another module's file that the including module's README does not allow, or of a
//   module on the same floor or a higher one;
// - an include of another module's test sources;
// - two files that include each other, directly or through others;
// - a circle of files in a module, in which a header and its source (a.h, a.cpp) count as one:
//   a.cpp includes b.h while b.cpp includes a.h, directly or through others;
// - a module folder with more than one library, or a target that compiles another module's
//   sources (zm_module, add_library, add_executable and target_sources in the CMake files);
// - a README longer than a screen;
// - a module folder of the program or its libraries (not tests/, bench, fuzz) that the root
//   README's floor table leaves out of the row of its floor.
//
// Usage: zm_layer_check <source root>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kReadmeLines = 60;
const std::string kTestSupport = "tests/common";

struct Module {
    std::string dir;
    int floor = -1;
    bool any_lower = false;
    std::set<std::string> may_include;
    std::set<std::string> tests_may_include;
};

std::vector<std::string> failures;

void fail(const std::string& text) { failures.push_back(text); }

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string trim(std::string s) {
    const auto b = s.find_first_not_of(" \t\r`");
    const auto e = s.find_last_not_of(" \t\r`.");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::set<std::string> folder_list(const std::string& text) {
    std::set<std::string> out;
    std::stringstream s(text);
    std::string item;
    while (std::getline(s, item, ',')) {
        item = trim(item);
        if (!item.empty() && item != "nothing") out.insert(item);
    }
    return out;
}

// The rest of `line` after `key` when the line starts with it (blanks before it allowed).
bool after_key(const std::string& line, const std::string& key, std::string* rest) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) return false;
    *rest = line.substr(start + key.size());
    return true;
}

// The file name of a line `#include "name"`, else "".
std::string quoted_include(const std::string& line) {
    auto i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    const auto open = line.find_first_not_of(" \t", i + 7);
    if (open == std::string::npos || line[open] != '"') return {};
    const auto close = line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// The argument texts of every call `name(...)` in a CMake file.
std::vector<std::string> calls(const std::string& text, const std::string& name) {
    std::vector<std::string> out;
    for (auto at = text.find(name + "("); at != std::string::npos; at = text.find(name + "(", at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
        const auto open = at + name.size() + 1;
        const auto close = text.find(')', open);
        if (close == std::string::npos) break;
        out.push_back(text.substr(open, close - open));
    }
    return out;
}

bool skipped_dir(const std::string& name) {
    return name.starts_with("build") || name.starts_with(".") || name == "data" || name == "corpus" ||
           name == "fixture";
}

// Folders relative to the root, '/'-separated.
std::string rel(const fs::path& root, const fs::path& p) { return fs::relative(p, root).generic_string(); }

std::map<std::string, Module> read_modules(const fs::path& root) {
    std::map<std::string, Module> modules;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && skipped_dir(it->path().filename().string())) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().filename() != "README.md" || it->path().parent_path() == root) continue;
        Module m;
        m.dir = rel(root, it->path().parent_path());
        // A list goes on over the indented lines below its first one.
        std::vector<std::string> joined;
        const std::string text = read_text(it->path());
        const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        {
            std::istringstream in(text);
            std::string line;
            while (std::getline(in, line)) {
                if (!joined.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t') &&
                    joined.back().find("include:") != std::string::npos)
                    joined.back() += " " + line;
                else joined.push_back(line);
            }
        }
        bool has_may = false;
        for (const auto& line : joined) {
            std::string rest;
            if (after_key(line, "Floor:", &rest)) m.floor = std::atoi(rest.c_str());
            if (after_key(line, "May include:", &rest)) {
                has_may = true;
                const std::string list = trim(rest);
                if (list == "*") m.any_lower = true;
                else m.may_include = folder_list(list);
            }
            if (after_key(line, "Tests may include:", &rest)) m.tests_may_include = folder_list(rest);
        }
        if (m.floor < 0) continue; // a README of a folder that is no module
        if (!has_may) fail(m.dir + "/README.md: no \"May include:\" line");
        if (lines > kReadmeLines)
            fail(m.dir + "/README.md: " + std::to_string(lines) + " lines, more than a screen (" +
                 std::to_string(kReadmeLines) + ")");
        modules[m.dir] = m;
    }
    return modules;
}

// The module folder a file or folder belongs to: the nearest one above it, or "" for none.
std::string module_of(const std::map<std::string, Module>& modules, std::string path) {
    while (!path.empty()) {
        const auto slash = path.rfind('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash);
        if (modules.count(path)) return path;
    }
    return {};
}

bool in_tests(const std::string& module, const std::string& file) {
    const std::string rest = module.empty() ? file : file.substr(module.size() + 1);
    return rest.starts_with("tests/") || rest.find("/tests/") != std::string::npos;
}

struct Source {
    std::string module;
    bool test = false;
    std::vector<std::string> includes; // project files, relative to the root
};

std::map<std::string, Source> read_sources(const fs::path& root, const std::map<std::string, Module>& modules) {
    std::map<std::string, Source> sources;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && skipped_dir(it->path().filename().string())) {
            it.disable_recursion_pending();
            continue;
        }
        const auto ext = it->path().extension();
        if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string file = rel(root, it->path());
        Source s;
        s.module = module_of(modules, file);
        s.test = in_tests(s.module, file);
        std::istringstream in(read_text(it->path()));
        std::string line;
        while (std::getline(in, line)) {
            const std::string name = quoted_include(line);
            if (name.empty()) continue;
            if (fs::exists(root / name)) {
                s.includes.push_back(fs::path(name).lexically_normal().generic_string());
            } else {
                const fs::path beside = it->path().parent_path() / name;
                if (fs::exists(beside)) s.includes.push_back(rel(root, fs::weakly_canonical(beside)));
                // Anything else is generated (exports, moc) or outside the tree.
            }
        }
        sources[file] = s;
    }
    return sources;
}

void check_includes(const std::map<std::string, Module>& modules, const std::map<std::string, Source>& sources) {
    for (const auto& [file, s] : sources) {
        if (s.module.empty()) continue; // not in a module folder (tools, scripts)
        const Module& from = modules.at(s.module);
        for (const auto& target : s.includes) {
            const std::string to_dir = module_of(modules, target);
            if (to_dir == s.module) {
                if (!s.test && in_tests(to_dir, target)) fail(file + ": includes its module's test file " + target);
                continue;
            }
            if (to_dir.empty()) continue;
            const Module& to = modules.at(to_dir);
            if (in_tests(to_dir, target)) {
                fail(file + ": includes " + target + ", a test source of " + to_dir + " (shared test code belongs in " +
                     kTestSupport + ")");
                continue;
            }
            if (s.test && (to_dir == kTestSupport || from.tests_may_include.count(to_dir))) continue;
            const bool listed = from.any_lower || from.may_include.count(to_dir);
            if (!listed) {
                fail(file + ": includes " + target + ", but " + s.module + "/README.md does not list " + to_dir);
            } else if (to.floor >= from.floor) {
                fail(file + ": includes " + target + " of floor " + std::to_string(to.floor) + " from floor " +
                     std::to_string(from.floor) + " (" + s.module + ")");
            }
        }
    }
    // Each listed folder is a module of a lower floor.
    for (const auto& [dir, m] : modules) {
        for (const auto& listed : m.may_include) {
            const auto it = modules.find(listed);
            if (it == modules.end()) fail(dir + "/README.md: lists " + listed + ", which is no module folder");
            else if (it->second.floor >= m.floor)
                fail(dir + "/README.md: lists " + listed + " of floor " + std::to_string(it->second.floor) +
                     ", not below its own " + std::to_string(m.floor));
        }
        for (const auto& listed : m.tests_may_include)
            if (!modules.count(listed)) fail(dir + "/README.md: tests list " + listed + ", which is no module folder");
    }
}

// Include loops between files: a depth-first walk that reports each loop once.
void check_loops(const std::map<std::string, Source>& sources) {
    std::map<std::string, int> state; // 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<std::string> reported;
    std::function<void(const std::string&)> visit = [&](const std::string& file) {
        state[file] = 1;
        path.push_back(file);
        const auto it = sources.find(file);
        if (it != sources.end()) {
            for (const auto& next : it->second.includes) {
                if (state[next] == 1) {
                    auto start = std::find(path.begin(), path.end(), next);
                    std::vector<std::string> loop(start, path.end());
                    std::string key = *std::min_element(loop.begin(), loop.end());
                    if (reported.insert(key).second) {
                        std::string text = "include loop:";
                        for (const auto& f : loop) text += " " + f + " ->";
                        text += " ";
                        text += next;
                        fail(text);
                    }
                } else if (state[next] == 0) {
                    visit(next);
                }
            }
        }
        path.pop_back();
        state[file] = 2;
    };
    for (const auto& [file, s] : sources)
        if (state[file] == 0) visit(file);
}

// Circles of files in a module: a header and its source are one file (its path without the
// extension), and a file depends on each same-module file whose header it includes.
void check_circles(const std::map<std::string, Source>& sources) {
    auto stem = [](const std::string& file) { return file.substr(0, file.rfind('.')); };
    std::map<std::string, std::set<std::string>> uses;
    for (const auto& [file, s] : sources) {
        if (s.module.empty() || s.test) continue;
        for (const auto& target : s.includes) {
            const auto it = sources.find(target);
            if (it == sources.end() || it->second.module != s.module || it->second.test) continue;
            if (stem(target) != stem(file)) uses[stem(file)].insert(stem(target));
        }
    }
    std::map<std::string, int> state; // 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<std::string> reported;
    std::function<void(const std::string&)> visit = [&](const std::string& unit) {
        state[unit] = 1;
        path.push_back(unit);
        for (const auto& next : uses[unit]) {
            if (state[next] == 1) {
                std::vector<std::string> circle(std::find(path.begin(), path.end(), next), path.end());
                if (reported.insert(*std::min_element(circle.begin(), circle.end())).second) {
                    std::string text = "circle of files:";
                    for (const auto& u : circle) text += " " + u + " ->";
                    text += " ";
                    text += next;
                    fail(text);
                }
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[unit] = 2;
    };
    for (const auto& [unit, next] : std::map<std::string, std::set<std::string>>(uses))
        if (state[unit] == 0) visit(unit);
}

// Targets and the folders of their sources, from the CMake files.
void check_libraries(const fs::path& root, const std::map<std::string, Module>& modules) {
    std::map<std::string, std::string> target_dir; // target -> module folder
    std::map<std::string, std::vector<std::string>> libraries_of;
    std::vector<std::pair<fs::path, std::string>> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && skipped_dir(it->path().filename().string())) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().filename() == "CMakeLists.txt") files.emplace_back(it->path(), read_text(it->path()));
    }
    auto words = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream s(text);
        std::string w;
        while (s >> w) out.push_back(w);
        return out;
    };
    auto source_dir = [&](const fs::path& cmake_dir, std::string src) -> std::string {
        const std::string top = "${CMAKE_SOURCE_DIR}/";
        if (src.starts_with(top)) src = src.substr(top.size());
        else if (src.starts_with("${CMAKE_CURRENT_SOURCE_DIR}/"))
            src = rel(root, cmake_dir / src.substr(std::string("${CMAKE_CURRENT_SOURCE_DIR}/").size()));
        else if (src.find('$') != std::string::npos || src.find('/') == std::string::npos)
            src = rel(root, cmake_dir / src);
        else if (cmake_dir != root) src = rel(root, cmake_dir / src);
        if (src.find('$') != std::string::npos || !(src.ends_with(".cpp") || src.ends_with(".h"))) return "?";
        return module_of(modules, src);
    };
    for (const auto& [path, text] : files) {
        const fs::path dir = path.parent_path();
        for (const auto& args : calls(text, "zm_module")) {
            const auto w = words(args);
            if (w.size() < 2) continue;
            const std::string name = w[0], folder = w[1];
            if (!modules.count(folder)) fail("zm_module(" + name + "): " + folder + " has no README.md with a floor");
            target_dir[name] = folder;
            target_dir[name + "_tests"] = folder;
            libraries_of[folder].push_back(name);
        }
        for (const char* kind : {"add_library", "add_executable"}) {
            for (const auto& args : calls(text, kind)) {
                const auto w = words(args);
                if (w.empty()) continue;
                const std::string name = w[0];
                for (std::size_t i = 1; i < w.size(); ++i) {
                    const std::string d = source_dir(dir, w[i]);
                    if (d == "?" || d.empty()) continue;
                    target_dir.emplace(name, d);
                    if (std::string(kind) == "add_library") libraries_of[d].push_back(name);
                    break;
                }
            }
        }
        for (const auto& args : calls(text, "target_sources")) {
            const auto all = words(args);
            if (all.empty()) continue;
            const std::string name = all[0];
            const auto home = target_dir.find(name);
            for (std::size_t i = 1; i < all.size(); ++i) {
                const std::string& w = all[i];
                const std::string d = source_dir(dir, w);
                if (d == "?" || d.empty()) continue;
                if (home == target_dir.end()) {
                    target_dir.emplace(name, d); // a target made by a function of ours
                    continue;
                }
                if (home->second != d)
                    fail("target_sources(" + name + "): compiles " + w + " of " + d + ", another module's source");
            }
        }
    }
    for (const auto& [folder, libs] : libraries_of) {
        std::set<std::string> distinct(libs.begin(), libs.end());
        if (distinct.size() > 1) {
            std::string text = folder + " holds more than one library:";
            for (const auto& l : distinct) text += " " + l;
            fail(text);
        }
    }
}

// The root README's table "| floor | folders |" names each module folder in the row of its floor,
// in backticks: its path, or its last name after a path of the same parent (`platform/text`,
// `errors`). The test, benchmark and fuzz folders are described below the table instead.
void check_floor_table(const fs::path& root, const std::map<std::string, Module>& modules) {
    std::map<int, std::set<std::string>> rows;
    std::istringstream in(read_text(root / "README.md"));
    std::string line;
    bool in_table = false;
    while (std::getline(in, line)) {
        if (line.starts_with("| floor |")) {
            in_table = true;
            continue;
        }
        if (!in_table) continue;
        if (!line.starts_with("|")) break;
        const int floor = std::atoi(line.c_str() + 1);
        if (floor <= 0) continue; // the rule under the head
        for (std::size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open + 1)) {
            const std::size_t close = line.find('`', open + 1);
            if (close == std::string::npos) break;
            rows[floor].insert(line.substr(open + 1, close - open - 1));
            open = close;
        }
    }
    if (rows.empty()) return;
    for (const auto& [dir, m] : modules) {
        if (dir.starts_with("tests/") || dir == "bench" || dir == "fuzz") continue;
        const std::set<std::string>& names = rows[m.floor];
        const std::string last = dir.substr(dir.rfind('/') + 1);
        if (!names.count(dir) && !names.count(last))
            fail("README.md: the floor table does not list " + dir + " on floor " + std::to_string(m.floor));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zm_layer_check <source root>\n";
        return 2;
    }
    const fs::path root = fs::canonical(argv[1]);
    const auto modules = read_modules(root);
    if (modules.empty()) {
        std::cerr << "no module folder (README.md with a Floor: line) under " << root << "\n";
        return 1;
    }
    const auto sources = read_sources(root, modules);
    check_includes(modules, sources);
    check_loops(sources);
    check_circles(sources);
    check_libraries(root, modules);
    check_floor_table(root, modules);
    for (const auto& f : failures) std::cout << f << "\n";
    std::cout << modules.size() << " module folders, " << sources.size() << " files, " << failures.size()
              << " failures\n";
    return failures.empty() ? 0 : 1;
}
