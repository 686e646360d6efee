// The remembered list read from an INI file as a person or another program
// may have written it: each entry is what a lookup of its key would find.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/remembered_instances.hpp"
#include "host/scramble.hpp"
#include "host_fixture.hpp"
#include "runtime/profile.hpp"

namespace nuvra::host::test {
namespace {

using RememberedFileTest = HostFixture;

struct ListCase {
    const char* what;
    const char* sections;  // the remembered list's two sections
    std::vector<std::string> names, connects, users;
};

TEST_F(RememberedFileTest, EachEntryIsWhatALookupOfItsKeyFinds) {
    const ListCase cases[] = {
        {"keys in any case, blanks around them",
         "[Remembered Instances]\ncount=1\n  NAME_1 = Prod \nConnect_1=@prod\n"
         "[instance]\nUSER_1=scott\n",
         {"Prod"},
         {"@prod"},
         {"scott"}},
        {"a key written twice: the first counts",
         "[Remembered Instances]\ncount=1\nname_1=First\nname_1=Second\nconnect_1=a\n"
         "[instance]\nuser_1=u1\nuser_1=u2\n",
         {"First"},
         {"a"},
         {"u1"}},
        {"a number written otherwise names no entry",
         "[Remembered Instances]\ncount=2\nname_01=Zero\nname_+2=Plus\nname_2=Two\n",
         {"", "Two"},
         {"", ""},
         {"", ""}},
        {"entries past the count are not read",
         "[Remembered Instances]\ncount=1\nname_1=One\nname_2=Two\n[instance]\nuser_2=u2\n",
         {"One"},
         {""},
         {""}},
        {"the count can come last",
         "[Remembered Instances]\nname_2=Two\nname_1=One\ncount=2\n",
         {"One", "Two"},
         {"", ""},
         {"", ""}},
        {"no count, no list", "[Remembered Instances]\nname_1=One\n", {}, {}, {}},
        {"other keys are left alone",
         "[Remembered Instances]\ncount=1\nname_1=One\nname_x=No\nnickname_1=No\n"
         "; name_1=comment\n",
         {"One"},
         {""},
         {""}},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / "nuvra.ini", std::ios::binary)
            << "[Settings]\nscramble_code=VKMP\n[Demo]\ncreated=1\n"
            << c.sections;
        Workbench& w = start();
        ASSERT_EQ(w.g.g_instance_nbr(), static_cast<int>(c.names.size())) << c.what;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            const auto n = static_cast<long>(i + 1);
            EXPECT_EQ(w.g.g_instance().get(n), c.names[i]) << c.what << " " << n;
            EXPECT_EQ(w.g.g_connect().get(n), c.connects[i]) << c.what << " " << n;
            EXPECT_EQ(w.g.g_user().get(n), c.users[i]) << c.what << " " << n;
        }
        EXPECT_EQ(w.g.g_instance().UpperBound(), static_cast<long>(c.names.size())) << c.what;
    }
}

// A password is opened when it is first read, as the file held it at start:
// what another workbench writes meanwhile changes nothing, and saving the
// list writes every password back. So for a small file, read whole, and for
// a large one, read where the system keeps it.
class RememberedAtStartTest : public HostFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RememberedAtStartTest, APasswordIsOpenedAsTheFileHeldItAtStart) {
    Workbench& first = start();
    ASSERT_TRUE(write_remembered_instances(first.g, {{"One", "demo", "U1", "pw1"},
                                                     {"Two", "demo", "U2", "pw2"},
                                                     {"Three", "demo", "U3", "pw3"}})
                    .written);
    if (GetParam() > 0) {  // another program's section, written past the list
        std::string tool = "[Tool]\n";
        for (int k = 0; k < GetParam(); ++k)
            tool += "setting_" + std::to_string(k) + "=" + std::string(60, 'v') + "\n";
        std::ofstream(first.g.ini_path(), std::ios::app) << tool;
        ASSERT_GE(std::filesystem::file_size(first.g.ini_path()), 65536u);
    }
    Workbench& w = start();
    EXPECT_EQ(w.g.g_passwrd().get(3), "pw3");
    // Whatever else the process reads meanwhile, and its profile cache lets go of.
    for (int k = 0; k < 10; ++k) {
        const std::string elsewhere = (dir / ("other" + std::to_string(k) + ".ini")).string();
        std::ofstream(elsewhere) << "[S]\nk=v\n";
        ASSERT_EQ(runtime::ProfileString(elsewhere, "S", "k", ""), "v");
    }
    // Read before anything else may be mapped where the file was.
    EXPECT_EQ(w.g.g_instance().get(2), "Two");

    const auto other = scramble("other", "VKMP", dir / "nuvra.key");
    ASSERT_TRUE(other.has_value());
    for (const int n : {1, 2})
        ASSERT_EQ(runtime::SetProfileString(w.g.ini_path(), "instance",
                                            "passwrd_" + std::to_string(n), *other),
                  1);
    ASSERT_EQ(runtime::SetProfileString(w.g.ini_path(), "Remembered Instances", "name_2", "Deux"),
              1);
    EXPECT_EQ(w.g.g_passwrd().get(2), "pw2");
    EXPECT_EQ(w.g.g_instance().get(2), "Two");
    ASSERT_TRUE(write_remembered_instances(w.g, w.g.remembered.entries()).written);

    Workbench& next = start();
    for (const int n : {1, 2, 3})
        EXPECT_EQ(next.g.g_passwrd().get(n), "pw" + std::to_string(n)) << n;
    EXPECT_EQ(next.g.g_instance().get(2), "Two");
}

// No other section, and one large enough for the file to be mapped, not read.
INSTANTIATE_TEST_SUITE_P(FileSizes, RememberedAtStartTest, ::testing::Values(0, 2000));

}  // namespace
}  // namespace nuvra::host::test
