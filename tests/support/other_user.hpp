#pragma once
// A second person on the machine: a child process that runs as another user
// (nobody), as someone sharing the machine would plant files. Only root can
// switch users; tests skip, saying so, where this process cannot.
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace nuvra::test {

struct OtherUser {
    uid_t uid;
    gid_t gid;
};

// The user to act as, when this process may switch to it.
inline std::optional<OtherUser> other_user() {
    if (::geteuid() != 0) return std::nullopt;
    if (const passwd* pw = ::getpwnam("nobody"); pw && pw->pw_uid != 0)
        return OtherUser{pw->pw_uid, pw->pw_gid};
    return OtherUser{65534, 65534};
}

inline constexpr const char* kNoOtherUser =
    "switching to another user needs root; the two-user cases are not run";

// Runs act in a child process as that user; true when it says it succeeded.
inline bool as_other_user(const OtherUser& user, const std::function<bool()>& act) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 &&
                  ::setuid(user.uid) == 0 && ::geteuid() == user.uid;
        ok = ok && act();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace nuvra::test
