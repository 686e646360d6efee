#pragma once
// Files that guard secrets (the key file, an INI file holding encrypted
// passwords) must be readable by their owner only. As ssh does with private
// keys, a looser file is named once and tightened when this process owns it;
// a directory, file or link that another user controls is named at every
// start, and no password is kept there.
#include <filesystem>
#include <string>
#include <vector>

namespace nuvra::host {

// What a person should be told about the secret files in the workbench
// directory dir, whose INI file is ini; empty when all is well. The INI file
// is guarded when it holds passwords.
std::vector<std::string> guard_secret_files(const std::filesystem::path& dir,
                                            const std::string& ini, bool ini_holds_passwords);

}  // namespace nuvra::host
