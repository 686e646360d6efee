#pragma once
// The temporary files a profile writer makes beside the profile, named after
// the writer's process so that what a killed writer left can be told from
// what a live one is writing.
#include <string>

namespace nuvra::runtime {

// A template for mkstemp: "<file>.new-<pid>-XXXXXX".
std::string ProfileTempTemplate(const std::string& file);
// Removes the temporary files of file whose writer is gone, and the empty lock
// file that earlier versions left beside it. Called with the profile locked.
void RemoveProfileLeftovers(const std::string& file);

}  // namespace nuvra::runtime
