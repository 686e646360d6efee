/*
 * Reads the line-based script named by NUVRA_OCI_STUB into a Script, rewrites its account lines
 * when a password changes, and appends notes and call records to sibling files under one shared
 * mutex. read_script picks a parser for each line by its first word. With no script named, appends
 * do nothing and released is false.
 */
#include "oci_stub_core.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

// Present only where LeakSanitizer runs.
extern "C" void __lsan_ignore_object(const void*) __attribute__((weak));

namespace oci_stub {
namespace {

// Never destroyed: a call left blocked in the client may still write when
// the process ends.
std::mutex& log_mutex() {
    static auto* mutex = kept_forever(new std::mutex);
    return *mutex;
}

void append(const std::string& suffix, const std::string& line) {
    const std::string path = script_path();
    if (path.empty()) return;
    std::lock_guard lock(log_mutex());
    // Each line opens the file in append mode while holding the lock, so lines from concurrent
    // calls never interleave.
    std::ofstream(path + suffix, std::ios::app) << line << '\n';
}

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    // getline drops a trailing empty field: "a|b|" yields "a", "b", and this adds "", giving three
    // values.
    if (!text.empty() && text.back() == by) parts.emplace_back();
    return parts;
}

}  // namespace

std::string script_path() {
    const char* path = std::getenv("NUVRA_OCI_STUB");
    return path ? path : "";
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void keep_forever(const void* object) {
    // The weak symbol is null without LeakSanitizer, so the call is skipped.
    if (__lsan_ignore_object) __lsan_ignore_object(object);
}

void note(const std::string& line) { append(".log", line); }
void record(const std::string& line) { append(".calls", line); }

bool released() {
    const std::string path = script_path();
    std::error_code error;
    // The error_code overload makes a failing check return false instead of throwing.
    return !path.empty() && std::filesystem::exists(path + ".release", error);
}

Script read_script() {
    Script script;
    std::ifstream in(script_path());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "database") {
            std::string name;
            words >> name;
            script.databases.push_back(upper(name));
        } else if (kind == "account") {
            Account a;
            std::string modes;
            words >> a.name >> a.password >> a.state >> modes;
            // Modes are comma-separated and upper-cased: "sysdba,default" becomes SYSDBA and
            // DEFAULT.
            a.modes = split(upper(modes), ',');
            script.accounts.push_back(a);
        } else if (kind == "delay") {
            std::string call, heed;
            Delay delay;
            words >> call >> delay.ms >> heed;
            // Any word but "unbreakable", or none at all, leaves the delay breakable.
            delay.heeds_break = heed != "unbreakable";
            (call == "attach" ? script.attach : script.logon) = delay;
        } else if (kind == "query") {
            std::string text;
            std::getline(words >> std::ws, text);
            script.queries.push_back({text, {}});
        } else if (kind == "row" && !script.queries.empty()) {
            std::string values;
            std::getline(words >> std::ws, values);
            Row row;
            for (const auto& v : split(values, '|'))
                row.push_back(v == "\\N" ? std::nullopt : std::optional<std::string>(v));
            script.queries.back().rows.push_back(row);
        } else if (kind == "error") {
            Script::Failure f;
            words >> f.text >> f.code;
            std::getline(words >> std::ws, f.message);
            script.failures.push_back(f);
        } else if (kind == "client") {
            char dot = 0;
            // "client 21.5" reads 21, skips the dot, then reads 5.
            words >> script.client_major >> dot >> script.client_minor;
        } else if (kind == "environment") {
            std::string how;
            words >> how;
            script.environment_info = how == "info";
        } else if (kind == "help") {
            script.help_lines = true;
        }
    }
    return script;
}

void store_password(const std::string& account, const std::string& password) {
    std::ifstream in(script_path());
    std::string line, out;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, name, old, state, modes;
        words >> kind >> name >> old >> state >> modes;
        // The account argument must already be upper case, since only the script's name is
        // upper-cased.
        if (kind == "account" && upper(name) == account)
            line = "account " + name + " " + password + " open " + modes;
        out += line + "\n";
    }
    in.close();
    // The whole file is replaced only after reading has finished.
    std::ofstream(script_path(), std::ios::trunc) << out;
}

}  // namespace oci_stub
