#pragma once
// A test's own session on a server: a new transaction, connected.
#include <memory>
#include <string>

#include "db/interface_registry.hpp"
#include "db/transaction.hpp"

namespace nuvra::test {

inline std::shared_ptr<db::Transaction> connect_as(db::InterfaceRegistry& registry,
                                                   const std::string& server,
                                                   const std::string& user,
                                                   const std::string& password) {
    auto t = std::make_shared<db::Transaction>(registry);
    t->DBMS = "O73";
    t->ServerName = server;
    t->LogID = user;
    t->LogPass = password;
    t->Connect();
    return t;
}

}  // namespace nuvra::test
