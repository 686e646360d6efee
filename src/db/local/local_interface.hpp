#pragma once
// The local server engine as a database interface: the connect string names
// a server file in the servers' directory.
#include <filesystem>

#include "db/interface.hpp"

namespace nuvra::db {

class LocalInterface final : public Interface {
  public:
    // Clears what dead processes left in the servers' directory.
    explicit LocalInterface(std::filesystem::path servers);
    std::expected<std::unique_ptr<Session>, DbError> connect(const ConnectRequest&) override;

  private:
    std::filesystem::path servers_;
};

}  // namespace nuvra::db
