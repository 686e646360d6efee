#pragma once
// The directory that holds the local servers: made readable by its owner
// only, and cleared of what processes that died left behind.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace nuvra::db {

// Makes `dir` (mode 0700) and its missing parents; an existing one is kept.
std::error_code make_servers_directory(const std::filesystem::path& dir);

// Where this process builds `file` before it appears under its own name.
std::filesystem::path temporary_server_file(const std::filesystem::path& file);

// The name under which this process builds the server `name` as a server of
// its own ("demo.building-PID") before it takes its place.
std::string building_server_name(std::string_view name);

// Whether a server name is one of those: not a server anyone may use yet.
bool is_building_server_name(std::string_view name);

// Removes the half-made server files (and their WAL and shared-memory files)
// of processes that no longer run.
void clear_dead_litter(const std::filesystem::path& dir);

// Whether a process with this id runs on this machine.
bool process_alive(long pid);

// This process's id as the servers record it.
std::string this_process();

}  // namespace nuvra::db
