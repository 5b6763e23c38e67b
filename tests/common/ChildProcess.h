#pragma once
// Work done in a child process of a test, where it may change what the whole process is allowed
// (its limits, its mounts) and leave the test's process as it was.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

// Runs `body` in a child process and returns what it returned (its report), or why the child did
// not end well.
std::string in_child(const std::function<std::string()>& body);

// Takes the process into a new user and mount namespace, its own root there, where the mounts it
// makes are its own. False where the system allows no such namespace. For a child process: the
// process stays in the namespace.
bool own_mount_namespace();

// In a new user and mount namespace (its own root), a file system of `bytes` at `folder`: a disk
// that fills up; of at most `files` files and folders (itself included) when `files` is not 0.
// False where the system allows no such namespace. For a child process: the process stays in the
// namespace.
bool small_file_system(const std::filesystem::path& folder, std::size_t bytes, std::size_t files = 0);

} // namespace testsupport
