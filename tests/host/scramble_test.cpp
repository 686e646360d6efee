#include "host/scramble.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "host/key_file.hpp"
#include "host/remembered_passwords.hpp"
#include "host_fixture.hpp"

namespace nuvra::host::test {
namespace {

// A value in the older format: the same box, the label left to the reader.
std::string v1_of(const std::string& v2) { return "v1:" + v2.substr(v2.rfind(':') + 1); }

class ScrambleTest : public HostFixture {
  protected:
    std::filesystem::path key() const { return dir / "nuvra.key"; }
};

TEST_F(ScrambleTest, RoundTripsAndHidesThePassword) {
    const std::string value = scramble("tiger", "VKMP", key()).value();
    EXPECT_TRUE(value.starts_with("v2:"));
    EXPECT_EQ(value.find("tiger"), std::string::npos);
    EXPECT_NE(value, scramble("tiger", "VKMP", key()).value()) << "each value has its own nonce";
    EXPECT_EQ(unscramble(value, "VKMP", key()), "tiger");
}

TEST_F(ScrambleTest, EmptyPasswordAndEmptyValueAreEmpty) {
    EXPECT_EQ(scramble("", "VKMP", key()), "");
    EXPECT_EQ(unscramble("", "VKMP", key()), "");
}

TEST_F(ScrambleTest, KeyFileIsCreatedOnceReadableByItsOwnerOnly) {
    const std::string value = scramble("tiger", "VKMP", key()).value();
    struct stat st {};
    ASSERT_EQ(::stat(key().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    const auto first = load_key(key());
    scramble("other", "VKMP", key());
    EXPECT_EQ(load_key(key()), first) << "a second use keeps the key";
    EXPECT_EQ(unscramble(value, "VKMP", key()), "tiger");
}

TEST_F(ScrambleTest, ValuesThatDoNotDecryptReadAsNothing) {
    const std::string good = scramble("tiger", "VKMP", key()).value();
    const std::string old_format = v1_of(good);
    std::string flipped = good;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    const std::filesystem::path other_key = dir / "other.key";
    const std::string foreign = scramble("tiger", "VKMP", other_key).value();
    struct Case {
        const char* what;
        std::string value;
        std::string code;
    };
    const Case cases[] = {
        {"plain text", "tiger", "VKMP"},
        {"another version", "v3:" + good.substr(3), "VKMP"},
        {"label not base64", "v2:!!:" + good.substr(good.rfind(':') + 1), "VKMP"},
        {"another label", "v2:QUJDRA:" + good.substr(good.rfind(':') + 1), "VKMP"},
        {"no label separator", "v2:" + good.substr(good.rfind(':') + 1), "VKMP"},
        {"label only", good.substr(0, good.rfind(':') + 1), "VKMP"},
        {"not base64", "v1:!!!***", "VKMP"},
        {"too short", "v1:AAAA", "VKMP"},
        {"tampered", flipped, "VKMP"},
        {"truncated", good.substr(0, good.size() - 4), "VKMP"},
        {"another key file", foreign, "VKMP"},
        {"old format under another code", old_format, "ABCD"},
        {"prefix only", "v1:", "VKMP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unscramble(c.value, c.code, key()), std::nullopt) << c.what;
}

TEST_F(ScrambleTest, WithoutTheKeyFileNothingDecryptsAndNoKeyIsMade) {
    const std::string value = scramble("tiger", "VKMP", key()).value();
    std::filesystem::remove(key());
    EXPECT_EQ(unscramble(value, "VKMP", key()), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(key()));
}

TEST_F(ScrambleTest, DamagedKeyFileIsNeitherUsedNorReplaced) {
    std::ofstream(key(), std::ios::binary) << "short";
    EXPECT_FALSE(scramble("tiger", "VKMP", key()).has_value());
    EXPECT_EQ(std::filesystem::file_size(key()), 5u);
}

TEST_F(ScrambleTest, AValueStaysReadableAfterTheCodeChanges) {
    const std::string value = scramble("tiger", "VKMP", key()).value();
    EXPECT_EQ(unscramble(value, "NEWC", key()), "tiger");
    const std::string empty_label = scramble("lion", "", key()).value();
    EXPECT_EQ(unscramble(empty_label, "VKMP", key()), "lion");
}

TEST_F(ScrambleTest, TheOlderFormatIsReadUnderTheCurrentCode) {
    EXPECT_EQ(unscramble(v1_of(scramble("tiger", "VKMP", key()).value()), "VKMP", key()), "tiger");
}

TEST_F(ScrambleTest, ADanglingKeyFileLinkIsAnErrorThatSaysWhy) {
    std::filesystem::create_symlink(dir / "gone.key", key());
    const auto value = scramble("tiger", "VKMP", key());
    ASSERT_FALSE(value.has_value());
    EXPECT_NE(value.error().find(key().string()), std::string::npos) << value.error();
}

}  // namespace
}  // namespace nuvra::host::test

namespace nuvra::host::test {
namespace {

// A save reads the key once for all its passwords; the key is not kept past
// the save, so the next one reads the key file as it is then.
TEST_F(ScrambleTest, AHeldKeeperReadsTheKeyForOneSaveOnly) {
    RememberedPasswords keeper;
    keeper.use_key_file(key(), "VKMP");
    keeper.hold();
    const std::string first = keeper.make("tiger", "Demo", "SCOTT").value();
    std::filesystem::remove(key());
    const std::string second = keeper.make("lion", "Demo", "SYSTEM").value();
    EXPECT_FALSE(std::filesystem::exists(key())) << "read once, while held";
    keeper.release();
    EXPECT_EQ(unscramble(second, "VKMP", key()), std::nullopt) << "no key file: nothing opens";

    keeper.hold();
    const std::string third = keeper.make("bear", "Prod", "OPS").value();
    keeper.release();
    ASSERT_TRUE(std::filesystem::exists(key())) << "made anew by the next save";
    EXPECT_EQ(keeper.open(third), "bear");
    EXPECT_EQ(keeper.open(first), std::nullopt) << "made under the key that is gone";
}

// The nonces of a save are drawn many at a time: each value still has one of
// its own, past the end of each draw too, and opens.
TEST_F(ScrambleTest, EveryPasswordOfASaveHasANonceOfItsOwn) {
    RememberedPasswords keeper;
    keeper.use_key_file(key(), "VKMP");
    keeper.hold();
    std::set<std::string> values;
    constexpr int kMade = 1000;  // several draws
    for (int i = 0; i < kMade; ++i) values.insert(keeper.make("tiger", "Demo", "SCOTT").value());
    keeper.release();
    EXPECT_EQ(values.size(), static_cast<std::size_t>(kMade)) << "the same password, the same key";
    for (const auto& value : values) ASSERT_EQ(keeper.open(value), "tiger") << value;
}

}  // namespace
}  // namespace nuvra::host::test
