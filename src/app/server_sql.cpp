#include "server_sql.hpp"

#include <iostream>
#include <limits>
#include <vector>

#include "db/local/local_interface.hpp"
#include "db/local/oracle_functions.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::app {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string shown(const db::Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return "(null)";
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    return db::number_text(std::get<double>(value));
}

bool returns_rows(const std::string& sql) {
    const std::string word = db::upper(sql.substr(0, sql.find_first_of(" \t\r\n(")));
    return word == "SELECT" || word == "WITH";
}

// Runs one statement; false when the server refused it.
bool run_one(db::Session& session, const std::string& sql, std::ostream& out, std::ostream& err) {
    if (returns_rows(sql)) {
        auto rows = session.query(sql, {}, std::numeric_limits<std::size_t>::max());
        if (!rows) {
            err << rows.error().text << '\n';
            return false;
        }
        for (const auto& row : *rows) {
            for (std::size_t c = 0; c < row.size(); ++c) out << (c ? " | " : "") << shown(row[c]);
            out << '\n';
        }
        out << rows->size() << (rows->size() == 1 ? " row selected.\n" : " rows selected.\n");
        return true;
    }
    auto changed = session.execute(sql);
    if (!changed) {
        err << changed.error().text << '\n';
        return false;
    }
    out << "Statement processed (" << *changed << (*changed == 1 ? " row).\n" : " rows).\n");
    return true;
}

}  // namespace

int run_sql_session(const std::filesystem::path& dir, const std::string& server,
                    const std::string& user, const std::string& password, std::istream& in,
                    std::ostream& out, std::ostream& err) {
    db::LocalInterface local(dir);
    db::ConnectRequest request;
    request.server_name = server;
    request.log_id = user;
    request.log_pass = password;
    auto session = local.connect(request);
    if (!session) {
        err << session.error().text << '\n';
        return 1;
    }
    bool all_ran = true;
    std::string statement;
    auto flush = [&] {
        const std::string sql = trimmed(statement);
        statement.clear();
        if (!sql.empty()) all_ran = run_one(**session, sql, out, err) && all_ran;
    };
    for (std::string line; std::getline(in, line);) {
        const std::string text = trimmed(line);
        if (text == "/") {
            flush();
        } else if (text.ends_with(';')) {
            statement += text.substr(0, text.size() - 1);
            flush();
        } else {
            statement += line + '\n';
        }
    }
    flush();
    (*session)->disconnect();
    return all_ran ? 0 : 1;
}

}  // namespace nuvra::app
