#include "password_input.hpp"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace nuvra::app {

std::optional<std::string> read_password(bool confirm) {
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    auto ask = [&](const char* prompt) -> std::optional<std::string> {
        std::string line;
        if (tty) {
            std::cerr << prompt << std::flush;
            tcgetattr(STDIN_FILENO, &saved);
            termios quiet = saved;
            quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        }
        const bool ok = static_cast<bool>(std::getline(std::cin, line));
        if (tty) {
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
            std::cerr << '\n';
        }
        if (!ok) return std::nullopt;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    };
    auto first = ask("Password: ");
    if (!first || !tty || !confirm) return first;
    auto again = ask("Password again: ");
    if (!again || *again != *first) return std::nullopt;
    return first;
}

}  // namespace nuvra::app
