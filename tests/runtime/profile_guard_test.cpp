// Writes of a profile that another program holds, another user planted, or
// that holds secrets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "other_user.hpp"
#include "profile_fixture.hpp"
#include "runtime/file_descriptor.hpp"
#include "runtime/profile.hpp"
#include "runtime/profile_text.hpp"

namespace nuvra::runtime {
namespace {

using namespace std::chrono_literals;

ProfileEdit set_database(const std::string& value, bool secret = false) {
    return [value, secret](const ProfileText&, bool& owner_only) {
        owner_only = secret;
        return std::vector<ProfileEntry>{{"Logon", "Database", value}};
    };
}

TEST_F(ProfileTest, AWriteWaitsForAHeldLockThenGivesUpSayingSo) {
    write("[Logon]\nDatabase=A\n");
    FileDescriptor holder(::open(ini.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(EditProfile(ini, set_database("B"), {.lock_wait = 300ms}), ProfileWrite::locked);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms) << "it waited";
    EXPECT_EQ(read(), "[Logon]\nDatabase=A\n");

    // Let go within the wait: the write goes through.
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        ::flock(holder.get(), LOCK_UN);
    });
    EXPECT_EQ(EditProfile(ini, set_database("C"), {.lock_wait = 5s}), ProfileWrite::written);
    release.join();
    EXPECT_EQ(read(), "[Logon]\nDatabase=C\n");
}

TEST_F(ProfileTest, AnEditReadsTheFileAsItIsUnderTheLock) {
    write("[instance]\nuser_1=A\n");
    ASSERT_EQ(ProfileString(ini, "instance", "user_1", ""), "A");
    write("[instance]\nuser_1=B\n");  // another program, after this one read
    const auto written = EditProfile(ini, [](const ProfileText& now, bool&) {
        return std::vector<ProfileEntry>{
            {"instance", "user_2", now.get("instance", "user_1").value_or("?") + "2"}};
    });
    ASSERT_EQ(written, ProfileWrite::written);
    EXPECT_EQ(read(), "[instance]\nuser_1=B\nuser_2=B2\n");
    EXPECT_EQ(
        EditProfile(ini, [](const ProfileText&, bool&) { return std::vector<ProfileEntry>{}; }),
        ProfileWrite::unchanged);
}

TEST_F(ProfileTest, AFileThatHoldsSecretsBecomesItsOwnersOnly) {
    for (const unsigned planted : {0666u, 0644u, 0600u, 0700u}) {
        write("[Logon]\nDatabase=A\n");
        ASSERT_EQ(::chmod(ini.c_str(), planted), 0);
        ASSERT_EQ(EditProfile(ini, set_database("secret", true)), ProfileWrite::written);
        EXPECT_EQ(mode_of(ini), 0600u) << std::oct << planted;
    }
    // Without secrets the mode a person gave stays.
    ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);
    ASSERT_EQ(EditProfile(ini, set_database("plain")), ProfileWrite::written);
    EXPECT_EQ(mode_of(ini), 0644u);
}

TEST_F(ProfileTest, ALinkAnotherUserOwnsIsNotFollowed) {
    const auto user = test::other_user();
    if (!user) GTEST_SKIP() << test::kNoOtherUser;
    const std::string victim = (dir / "victim.txt").string();
    write(victim, "[Logon]\nDatabase=mine\n");
    fs::create_symlink(victim, ini);
    ASSERT_EQ(::lchown(ini.c_str(), user->uid, user->gid), 0);
    EXPECT_EQ(SetProfileString(ini, "Logon", "Database", "planted"), -1);
    EXPECT_EQ(EditProfile(ini, set_database("planted")), ProfileWrite::refused);
    EXPECT_EQ(read(victim), "[Logon]\nDatabase=mine\n");

    // A link of one's own is followed, as before.
    ASSERT_EQ(::lchown(ini.c_str(), 0, 0), 0);
    EXPECT_EQ(SetProfileString(ini, "Logon", "Database", "linked"), 1);
    EXPECT_EQ(read(victim), "[Logon]\nDatabase=linked\n");
}

}  // namespace
}  // namespace nuvra::runtime
