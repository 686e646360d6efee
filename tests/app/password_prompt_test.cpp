// nuvra-server's password prompt on a real (pseudo-)terminal: the echo it
// turns off comes back however the program ends, Ctrl-C included.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "program_run.hpp"
#include "temp_dir.hpp"

namespace nuvra::test {
namespace {

class PasswordPrompt : public ::testing::Test {
  protected:
    void SetUp() override {
        const ProgramRun made = run_program(std::string(NUVRA_SERVER_BIN) + " create s1 --dir '" +
                                                (dir.path() / "s").string() + "'",
                                            "", dir.path());
        ASSERT_EQ(made.code, 0) << made.err;
    }
    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }

    // add-account on a terminal of its own, its controlling one.
    void start() {
        child_ = forkpty(&master_, nullptr, nullptr, nullptr);
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            // As at a person's terminal, whatever this test was started with.
            signal(SIGINT, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            const std::string servers = (dir.path() / "s").string();
            execl(NUVRA_SERVER_BIN, NUVRA_SERVER_BIN, "add-account", "--dir", servers.c_str(), "s1",
                  "TUNER", "--strength", "minimum", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // What the program writes to its terminal, until `text` shows (or ten
    // seconds pass: a failure, not a measure).
    bool wait_for(const std::string& text) {
        std::string seen;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seen.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return false;
            seen.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }

    bool echoes() const {
        termios t{};
        EXPECT_EQ(tcgetattr(master_, &t), 0);
        return (t.c_lflag & ECHO) != 0;
    }

    TempDir dir{"prompt"};
    pid_t child_ = -1;
    int master_ = -1;
};

TEST_F(PasswordPrompt, CtrlCAtThePromptEndsTheProgramWithTheEchoBackOn) {
    start();
    ASSERT_TRUE(wait_for("Password: "));
    EXPECT_FALSE(echoes()) << "the prompt turned the echo off";
    const char interrupt = '\x03';  // what Ctrl-C types
    ASSERT_EQ(write(master_, &interrupt, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child_, &status, 0), child_);
    child_ = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT)
        << "ended by the interrupt, as without the prompt";
    EXPECT_TRUE(echoes());
}

TEST_F(PasswordPrompt, APasswordTypedTwiceIsTakenAndTheEchoIsBackOn) {
    start();
    ASSERT_TRUE(wait_for("Password: "));
    ASSERT_EQ(write(master_, "pw\n", 3), 3);
    ASSERT_TRUE(wait_for("Password again: "));
    EXPECT_FALSE(echoes());
    ASSERT_EQ(write(master_, "pw\n", 3), 3);
    int status = 0;
    ASSERT_EQ(waitpid(child_, &status, 0), child_);
    child_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(echoes());
}

}  // namespace
}  // namespace nuvra::test
