#include "db/transaction.hpp"

#include "db/interface_registry.hpp"
#include "db/oracle_errors.hpp"
#include "db/value_conversion.hpp"

namespace nuvra::db {

Transaction::Transaction(InterfaceRegistry& registry) : registry_(registry) {}

Transaction::~Transaction() {
    if (session_) session_->disconnect();
}

void Transaction::set_ok(long rows) {
    SQLCode = 0;
    SQLDBCode = 0;
    SQLErrText.clear();
    SQLNRows = rows;
}

void Transaction::set_error(long sqlcode, const DbError& error) {
    SQLCode = sqlcode;
    SQLDBCode = error.code;
    SQLErrText = error.text;
    SQLNRows = 0;
}

void Transaction::Connect() {
    if (session_) {
        set_error(-1, DbError{0, "Transaction already connected"});
        return;
    }
    auto interface = registry_.load(DBMS);
    if (!interface) {
        set_error(-1, DbError{ora::kInterfaceNotLoaded, interface.error()});
        return;
    }
    auto session = (*interface)
                       ->connect(ConnectRequest{ServerName, LogID, LogPass, Database, DBParm,
                                                NewLogPass, ConnectTimeout, Cancel});
    if (!session) {
        set_error(-1, session.error());
        return;
    }
    session_ = std::move(*session);
    set_ok(0);
    // The logon stands; a warning such as an expiring password is kept
    // where a caller reads the server's text.
    SQLErrText = session_->logon_warning();
}

void Transaction::Disconnect() {
    if (session_) {
        session_->disconnect();
        session_.reset();
    }
    set_ok(0);
}

bool Transaction::BeginWork() { return session_ && session_->begin_work(); }

void Transaction::EndWork(bool commit) {
    if (!session_) {
        set_error(-1, ora::not_connected());
        return;
    }
    if (auto ended = session_->end_work(commit); !ended)
        set_error(-1, ended.error());
    else
        set_ok(0);
}

bool Transaction::IsConnected() const { return session_ != nullptr; }

std::uintptr_t Transaction::DBHandle() const { return session_ ? session_->handle() : 0; }

void Transaction::SelectInto(std::string_view sql, const std::vector<Value>& binds,
                             std::initializer_list<Target> into) {
    if (!session_) {
        set_error(-1, ora::not_connected());
        return;
    }
    auto rows = session_->query(std::string(sql), binds, 2);
    if (!rows) {
        set_error(-1, rows.error());
        return;
    }
    if (rows->empty()) {
        set_ok(0);
        SQLCode = 100;
        return;
    }
    if (rows->size() > 1) {
        set_error(-1, ora::too_many_rows());
        return;
    }
    const Row& row = rows->front();
    if (row.size() != into.size()) {
        set_error(-1, ora::variable_not_in_select_list());
        return;
    }
    std::vector<std::function<void()>> stores;
    stores.reserve(row.size());
    auto target = into.begin();
    for (const Value& value : row) {
        auto store = prepare_store(*target++, value);
        if (!store) {
            set_error(-1, store.error());
            return;
        }
        stores.push_back(std::move(*store));
    }
    for (auto& store : stores) store();
    set_ok(1);
}

void Transaction::ExecuteImmediate(std::string_view sql) {
    if (!session_) {
        set_error(-1, ora::not_connected());
        return;
    }
    auto rows = session_->execute(std::string(sql));
    if (!rows) {
        set_error(-1, rows.error());
        return;
    }
    set_ok(*rows);
}

}  // namespace nuvra::db
