#pragma once
// The facts file of a test server started by zm_test_servers: key=value lines that tell its users
// where it listens and how to log in, and which keeper process stops it.
//
// Keys: "kind" (postgres, mariadb, cups), "folder" (its temporary folder, removed when it stops),
// "keeper" (the pid of the process that stops it), "unavailable" (its programs are not installed
// here: no server), "error" (installed but it did not start); postgres: "port", "user",
// "password"; mariadb: "socket" (its Unix socket), "user"; cups: "address" (host:port),
// "serverroot" (the folder of its client.conf).
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>

namespace testservers {

using Facts = std::map<std::string, std::string>;

// Writes the file atomically (a temporary file renamed over it), mode 0600: it holds a password.
bool write_facts(const std::filesystem::path& file, const Facts& facts);
// Empty when the file cannot be read.
Facts read_facts(const std::filesystem::path& file);

// True while the process runs (a zombie counts as ended).
bool process_alive(pid_t pid);

// Asks the keeper named in `facts` to stop its server and waits until it has (at most `seconds`);
// true when the keeper is gone. The keeper's command line must name `facts_file`, so a reused pid
// is never signalled.
bool stop_server(const Facts& facts, const std::filesystem::path& facts_file, int seconds = 60);

} // namespace testservers
