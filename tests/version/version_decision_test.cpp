#include "version/version_decision.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace nuvra::version {
namespace {

using R = VersionRow;
constexpr auto global = CheckForm::global_function;
constexpr auto connect = CheckForm::connect_sequence;

struct Case {
    const char* what;
    std::optional<double> v;
    double i;
    double b;
    bool dba;
    CheckForm form;
    VersionRow row;
};

const Case cases[] = {
    {"same version", 3.1, 3.1, 2.0, false, global, R::D8_accept},
    {"same version, client below base", 3.0, 3.0, 3.5, false, global, R::D8_accept},
    {"no client version", std::nullopt, 5.0, 4.0, false, global, R::D8_accept},
    {"no client version, no objects", std::nullopt, 0, 0, false, connect, R::D8_accept},
    {"no base, objects newer: too old", 3.0, 3.1, 0, true, global, R::D1_client_too_old},
    {"client below base", 2.0, 3.1, 2.5, true, global, R::D1_client_too_old},
    {"client newer but below base", 3.2, 3.1, 3.5, true, connect, R::D1_client_too_old},
    {"client at base, objects newer", 2.5, 3.1, 2.5, false, global, R::D7_newer_objects},
    {"client above base, objects newer", 3.0, 3.1, 2.5, true, connect, R::D7_newer_objects},
    {"no objects, not DBA", 3.1, 0, 0, false, global, R::D2_not_dba},
    {"old objects, not DBA", 3.1, 1.41, 0, false, connect, R::D2_not_dba},
    {"objects 1.41 ask first", 3.1, 1.41, 0, true, global, R::D3_ask_then_install},
    {"objects exactly 1.42 install", 3.1, 1.42, 0, true, global, R::D4_install},
    {"no objects install", 3.1, 0, 0, true, connect, R::D4_install},
    {"objects 1.43 upgrade", 3.1, 1.43, 0, true, global, R::D6_upgrade_window},
    {"3.1 over 3.05 re-points", 3.1, 3.05, 2.0, true, global, R::D5_repoint_synonym},
    {"3.1 over 3.05 in Connect upgrades", 3.1, 3.05, 2.0, true, connect, R::D6_upgrade_window},
    {"3.1 over 3.0 with base 2.0 upgrades", 3.1, 3.0, 2.0, true, global, R::D6_upgrade_window},
    {"3.1 over exactly 3.02 upgrades", 3.1, 3.02, 2.0, true, global, R::D6_upgrade_window},
    {"3.2 over 3.05 upgrades", 3.2, 3.05, 2.0, true, global, R::D6_upgrade_window},
};

TEST(VersionDecision, EveryRowAndItsBoundaries) {
    for (const Case& c : cases) {
        EXPECT_EQ(to_string(decide_version_row(c.v, c.i, c.b, c.dba, c.form)), to_string(c.row))
            << c.what;
    }
}

}  // namespace
}  // namespace nuvra::version
