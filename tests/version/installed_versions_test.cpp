#include "version/installed_versions.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace nuvra::version {
namespace {

constexpr auto global = CheckForm::global_function;
constexpr auto connect = CheckForm::connect_sequence;

struct Case {
    const char* what;
    const char* version;
    const char* base;
    std::optional<double> client;
    char separator;
    CheckForm form;
    double i;
    double b;
    const char* version_after;
};

const Case cases[] = {
    {"plain", "nuvra_version_3.1", "nuvra_base_version_2.5", 3.1, '.', global, 3.1, 2.5,
     "nuvra_version_3.1"},
    {"not found", "Not Found", "Not Found", 3.1, '.', global, 0, 0, "Not Found"},
    {"R name is version 0", "nuvra_version_2.5R", "nuvra_base_version_2.0", 3.1, '.', global, 0,
     2.0, "nuvra_version_0"},
    {"R name in Connect", "nuvra_version_2.5R", "nuvra_base_version_2.0", 3.1, '.', connect, 0, 2.0,
     "nuvra_version_0"},
    {"comma client reads point names", "nuvra_version_3.1", "nuvra_base_version_2.5", 3.1, ',',
     global, 3.1, 2.5, "nuvra_version_3,1"},
    {"point client reads comma names", "nuvra_version_3,1", "nuvra_base_version_2,5", 3.1, '.',
     connect, 3.1, 2.5, "nuvra_version_3.1"},
    {"base follows the version name alone", "nuvra_version_3.1", "nuvra_base_version_2,5", 3.1, '.',
     global, 3.1, 0, "nuvra_version_3.1"},
    {"first comma only", "nuvra_version_3,1,5", "Not Found", 3.1, '.', global, 0, 0,
     "nuvra_version_3.1,5"},
    {"comma client whose own number has no comma", "nuvra_version_3.1", "nuvra_base_version_2.5",
     3.0, ',', global, 0, 0, "nuvra_version_3.1"},
    {"no client version: only the server side counts", "nuvra_version_3,1", "Not Found",
     std::nullopt, '.', global, 3.1, 0, "nuvra_version_3.1"},
    {"no number", "nuvra_version_abc", "nuvra_base_version_", 3.1, '.', global, 0, 0,
     "nuvra_version_abc"},
    // The global function drops the "R" first, so the separator steps see
    // no comma and leave the base alone; the Connect sequence sees it.
    {"comma R name, global", "nuvra_version_2,5R", "nuvra_base_version_1,5", 3.1, '.', global, 0, 0,
     "nuvra_version_0"},
    {"comma R name, Connect", "nuvra_version_2,5R", "nuvra_base_version_1,5", 3.1, '.', connect, 0,
     1.5, "nuvra_version_0"},
};

TEST(InstalledVersions, ConvertsNamesAsTheFormSays) {
    for (const Case& c : cases) {
        VersionNames names{c.version, c.base};
        const InstalledVersions got = convert_version_names(names, c.client, c.separator, c.form);
        EXPECT_EQ(got.installed, c.i) << c.what;
        EXPECT_EQ(got.base, c.b) << c.what;
        EXPECT_EQ(names.version, c.version_after) << c.what;
    }
}

}  // namespace
}  // namespace nuvra::version
