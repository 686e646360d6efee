#include "ini_text.hpp"

#include <fstream>

#include "host/scramble.hpp"

namespace nuvra::bench {

std::string ini_text(long instances, std::size_t size, const std::string& user,
                     const std::filesystem::path& key_file) {
    const std::string password = host::scramble(user + "_pw", "VKMP", key_file).value_or("");
    std::string names = "[Remembered Instances]\r\ncount=" + std::to_string(instances) + "\r\n";
    std::string users = "[instance]\r\n";
    for (long i = 1; i <= instances; ++i) {
        const std::string n = std::to_string(i);
        names += "name_" + n + "=Instance " + n + "\r\nconnect_" + n + "=bench\r\n";
        users += "user_" + n + "=" + user + "\r\npasswrd_" + n + "=" + password + "\r\n";
    }
    std::string text =
        "[Settings]\r\nscramble_code=VKMP\r\n[Demo]\r\ncreated=1\r\n"
        "[Logon]\r\nDataBase=Instance 1\r\nServerString=bench\r\norawin=O73\r\n" +
        names + users;
    for (long s = 1; text.size() < size; ++s) {
        text += "[Tool " + std::to_string(s) + "]\r\n";
        for (int k = 1; k <= 20; ++k)
            text += "setting_" + std::to_string(k) + "=some value of a tool's own\r\n";
    }
    return text;
}

void place(const std::filesystem::path& ini, const std::string& text) {
    const std::filesystem::path temp = ini.string() + ".bench";
    std::ofstream(temp, std::ios::binary) << text;
    std::filesystem::rename(temp, ini);
}

}  // namespace nuvra::bench
