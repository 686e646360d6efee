#include "host/scramble.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "host/key_file.hpp"
#include "host_fixture.hpp"

namespace nuvra::host::test {
namespace {

class ScrambleTest : public HostFixture {
  protected:
    std::filesystem::path key() const { return dir / "nuvra.key"; }
};

TEST_F(ScrambleTest, RoundTripsAndHidesThePassword) {
    const std::string value = scramble("tiger", "VKMP", key());
    EXPECT_TRUE(value.starts_with("v1:"));
    EXPECT_EQ(value.find("tiger"), std::string::npos);
    EXPECT_NE(value, scramble("tiger", "VKMP", key())) << "each value has its own nonce";
    EXPECT_EQ(unscramble(value, "VKMP", key()), "tiger");
}

TEST_F(ScrambleTest, EmptyPasswordAndEmptyValueAreEmpty) {
    EXPECT_EQ(scramble("", "VKMP", key()), "");
    EXPECT_EQ(unscramble("", "VKMP", key()), "");
}

TEST_F(ScrambleTest, KeyFileIsCreatedOnceReadableByItsOwnerOnly) {
    const std::string value = scramble("tiger", "VKMP", key());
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
    const std::string good = scramble("tiger", "VKMP", key());
    std::string flipped = good;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    const std::filesystem::path other_key = dir / "other.key";
    const std::string foreign = scramble("tiger", "VKMP", other_key);
    struct Case {
        const char* what;
        std::string value;
        std::string code;
    };
    const Case cases[] = {
        {"plain text", "tiger", "VKMP"},
        {"another version", "v2:" + good.substr(3), "VKMP"},
        {"not base64", "v1:!!!***", "VKMP"},
        {"too short", "v1:AAAA", "VKMP"},
        {"tampered", flipped, "VKMP"},
        {"truncated", good.substr(0, good.size() - 4), "VKMP"},
        {"another key file", foreign, "VKMP"},
        {"another code", good, "ABCD"},
        {"prefix only", "v1:", "VKMP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unscramble(c.value, c.code, key()), std::nullopt) << c.what;
}

TEST_F(ScrambleTest, WithoutTheKeyFileNothingDecryptsAndNoKeyIsMade) {
    const std::string value = scramble("tiger", "VKMP", key());
    std::filesystem::remove(key());
    EXPECT_EQ(unscramble(value, "VKMP", key()), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(key()));
}

TEST_F(ScrambleTest, DamagedKeyFileIsNeitherUsedNorReplaced) {
    std::ofstream(key(), std::ios::binary) << "short";
    EXPECT_EQ(scramble("tiger", "VKMP", key()), "");
    EXPECT_EQ(std::filesystem::file_size(key()), 5u);
}

}  // namespace
}  // namespace nuvra::host::test
