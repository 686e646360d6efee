#pragma once
// Whether a file that holds secrets is out of other users' reach, decided as
// ssh decides for its own files: by who owns the file, a link that leads to
// it and each directory on the way, and who may write those directories.
#include <filesystem>
#include <string>

namespace nuvra::runtime {

// Empty when only this user (and root) can read or replace what is kept in
// dir: dir is this user's and writable by nobody else, and every directory
// above it belongs to this user or root and is writable by nobody else
// unless it is sticky (as /tmp is). Otherwise what is wrong, naming the
// directory, and how to mend it (one sentence without its full stop).
std::string private_directory_problem(const std::filesystem::path& dir);

// The same for a file kept in such a directory: a file that is there, or a
// link that leads to it, must not belong to another user, and the directory
// the file really lies in must be private. A missing file is judged by its
// directory.
std::string private_file_problem(const std::filesystem::path& file);

// A file mode as people write it for chmod ("0600").
std::string mode_text(unsigned mode);

}  // namespace nuvra::runtime
