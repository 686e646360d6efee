#include "password_input.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <iostream>

namespace nuvra::app {
namespace {

// Signals that end the program while the terminal's echo is off.
constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};

// A signal handler reaches only statics: the terminal's settings to put back
// and the handlers to hand the signal on to.
termios echo_on_settings{};
std::array<struct sigaction, kEndingSignals.size()> handed_on{};

void put_back_and_end(int signal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &echo_on_settings);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        if (kEndingSignals[i] == signal) sigaction(signal, &handed_on[i], nullptr);
    // Delivered once this handler returns, as if it had never been caught.
    raise(signal);
}

// The terminal's echo off for as long as it lives, and on again however the
// program ends meanwhile, Ctrl-C included.
class EchoOff {
  public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &echo_on_settings) != 0) return;
        struct sigaction catcher {};
        catcher.sa_handler = &put_back_and_end;
        sigemptyset(&catcher.sa_mask);
        for (const int signal : kEndingSignals) sigaddset(&catcher.sa_mask, signal);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            sigaction(kEndingSignals[i], &catcher, &handed_on[i]);
            // A signal the program was started to ignore stays ignored.
            if (handed_on[i].sa_handler == SIG_IGN)
                sigaction(kEndingSignals[i], &handed_on[i], nullptr);
        }
        termios quiet = echo_on_settings;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        active_ = true;
    }
    ~EchoOff() {
        if (!active_) return;
        tcsetattr(STDIN_FILENO, TCSANOW, &echo_on_settings);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
            sigaction(kEndingSignals[i], &handed_on[i], nullptr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

  private:
    bool active_ = false;
};

}  // namespace

std::optional<std::string> read_password(bool confirm) {
    const bool tty = isatty(STDIN_FILENO);
    auto ask = [&](const char* prompt) -> std::optional<std::string> {
        std::string line;
        bool ok = false;
        if (tty) {
            // Off before the prompt shows, so that nothing typed after it echoes.
            EchoOff quiet;
            std::cerr << prompt << std::flush;
            ok = static_cast<bool>(std::getline(std::cin, line));
        } else {
            ok = static_cast<bool>(std::getline(std::cin, line));
        }
        if (tty) std::cerr << '\n';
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
