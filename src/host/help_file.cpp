#include "host/help_file.hpp"

#include <fstream>
#include <vector>

#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

// The context number of a section header line, if it is one.
std::optional<long> header(const std::string& line) {
    const std::string t = runtime::Trim(line);
    if (t.size() < 3 || t.front() != '[' || t.back() != ']') return std::nullopt;
    const std::string digits = t.substr(1, t.size() - 2);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stol(digits);
}

struct Section {
    long context = 0;
    std::vector<std::string> lines;
};

// Every topic of the file in order; nullopt when it cannot be read.
std::optional<std::vector<Section>> read_sections(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<Section> sections;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const auto number = header(line))
            sections.push_back({*number, {}});
        else if (!sections.empty())
            sections.back().lines.push_back(line);
    }
    return sections;
}

// A section's title (its first line) and text, without blank lines around them.
HelpTopic topic_of(std::vector<std::string> lines) {
    HelpTopic topic;
    topic.result = HelpLookup::found;
    while (!lines.empty() && runtime::Trim(lines.back()).empty()) lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && runtime::Trim(lines[first]).empty()) ++first;
    if (first < lines.size()) topic.title = runtime::Trim(lines[first++]);
    while (first < lines.size() && runtime::Trim(lines[first]).empty()) ++first;
    for (std::size_t i = first; i < lines.size(); ++i)
        topic.text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return topic;
}

HelpTopic none_found() {
    HelpTopic topic;
    topic.result = HelpLookup::no_topic;
    return topic;
}

}  // namespace

HelpTopic find_help_topic(const std::string& path, long context) {
    const auto sections = read_sections(path);
    if (!sections) return {};
    for (const Section& section : *sections)
        if (section.context == context) return topic_of(section.lines);
    return none_found();
}

HelpTopic help_contents(const std::string& path) {
    const auto sections = read_sections(path);
    if (!sections) return {};
    if (sections->empty()) return none_found();
    HelpTopic contents;
    contents.result = HelpLookup::found;
    for (const Section& section : *sections) {
        const HelpTopic topic = topic_of(section.lines);
        if (!contents.text.empty()) contents.text += "\n\n\n";
        contents.text += topic.title;
        if (!topic.text.empty()) contents.text += "\n\n" + topic.text;
    }
    return contents;
}

const std::string& default_help_text() {
    static const std::string text = R"([2100]
The workbench window

The window shows the current connection (the one the workbench works on):
its database, user, Oracle release, whether the account is a DBA, the
block size and the multiblock read count. Below it are all open
connections; the window title names the current one.

File > Connect... (Ctrl+N)
    Opens the Connect window for one more connection.

File > Instances...
    The set-up of remembered instances.

File > Disconnect
    Closes the current connection.

File > Exit (Ctrl+Q)
    Closes every connection and ends the workbench.

Window > Connections...
    Lists the open connections; switches to one or disconnects it.

Help > Contents (F1)
    This help. Help > About tells the version, the licence and where the
    INI file and the local servers are.

[2105]
Connecting to a database

The Connect window opens one connection to an Oracle database.

Instance
    The remembered instances. Picking one fills in its connect string and,
    when they were saved, its user ID and password.

Connect String
    The database to connect to, in any of these forms:
      demo                     a local server of the workbench, by name
                               (in any case); the demo server is "demo"
      ORCL                     a TNS alias the Oracle client knows
      dbhost:1521/ORCL         EZConnect: host, port and service name;
      //dbhost/ORCL            the port may be left out, several hosts
      host1,host2:1521/ORCL    may be given, and parameters follow a "?"
      tcps://dbhost:2484/ORCL  EZConnect over TLS
      [::1]:1521/ORCL          an IPv6 address in brackets
      (DESCRIPTION=...)        a full connect descriptor
    Left empty, it means the client's default database (TWO_TASK, else
    ORACLE_SID). Blanks around it do not count; an "@" in front is allowed.

User ID and Password
    The Oracle account to log on with. The password is shown masked.
    "SYS AS SYSDBA" (or SYSOPER, SYSBACKUP, SYSDG, SYSKM) asks for an
    administrative logon. Both fields take what fits their width.

Save User ID and Password
    When ticked, the user ID and the password are remembered for the chosen
    instance. The password is kept encrypted in the INI file, under a key
    in the file nuvra.key that only you can read; without that file it
    cannot be read back.

Connect
    Logs on. On a database without the workbench's objects, a DBA account
    installs them at once, without a question; any other account is
    refused until a DBA has logged on once. Objects of an older version
    are brought up to date from a DBA account (you choose to upgrade them
    or to install a new set); objects older than 1.42 are replaced only
    after you agree, since their collected data is lost.

Setup...
    Closes this window and opens the set-up of remembered instances, where
    instances are added, changed and removed. When the set-up closes, this
    window opens again with the list as it now is.

Cancel
    Closes the window without connecting.
)";
    return text;
}

}  // namespace nuvra::host
