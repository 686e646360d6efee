#pragma once
// Which help file the workbench reads. The installed help is read, and a copy
// of it is kept in the data directory for the person to change; once they
// have changed it, their copy is read instead and never written over. A copy
// the workbench wrote is refreshed when the installed help differs from it
// (the installed help is the program's own, and so the newer).
#include <filesystem>

namespace nuvra::host {

// The help file installed with the program (<prefix>/share/nuvra/Nuvra3.hlp
// beside <prefix>/bin); empty when there is none.
std::filesystem::path installed_help_file();

// Brings the copy in data_dir up to date and returns the file to read: the
// installed help (the built-in text when installed is empty or unreadable,
// read from the copy), or the person's own copy.
std::filesystem::path settle_help_file(const std::filesystem::path& data_dir,
                                       const std::filesystem::path& installed);

}  // namespace nuvra::host
