#pragma once
// What the stand-in client's parts share, as the real client keeps its
// common services in libclntshcore beside libclntsh: the script of the
// server it plays, and the records of the calls it gets.
#include <optional>
#include <string>
#include <vector>

namespace oci_stub {

using Row = std::vector<std::optional<std::string>>;

struct Account {
    std::string name, password, state;
    std::vector<std::string> modes;
};

struct Query {
    std::string text;
    std::vector<Row> rows;
};

struct Delay {
    int ms = 0;
    bool heeds_break = true;
};

struct Script {
    std::vector<std::string> databases;  // upper case
    std::vector<Account> accounts;
    Delay attach;
    Delay logon;
    std::vector<Query> queries;
    struct Failure {
        std::string text;
        int code;
        std::string message;
    };
    std::vector<Failure> failures;
    int client_major = 19, client_minor = 3;
    bool environment_info = false;  // OCIEnvNlsCreate answers OCI_SUCCESS_WITH_INFO
    bool help_lines = false;        // error texts carry a second "Help:" line
};

std::string script_path();
Script read_script();
// The server keeps a changed password: the account's line is rewritten.
void store_password(const std::string& account, const std::string& password);

// One line for the test to look for, in the script's name + ".log" (never a password).
void note(const std::string& line);
// One call with its raw arguments, in the script's name + ".calls".
void record(const std::string& line);
// The network answers at last: the file script + ".release" exists.
bool released();

std::string upper(std::string text);

// Marks an object that is never destroyed (a call left blocked in the client
// may still use it when the process ends) as no leak: once the library is
// closed, nothing mapped points at it any more.
void keep_forever(const void* object);

template <class T>
T* kept_forever(T* object) {
    keep_forever(object);
    return object;
}

}  // namespace oci_stub
