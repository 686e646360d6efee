#pragma once
// The host's list of open connections, built from the connected slots of
// g_connection_array.
#include <vector>

#include "host/connection_row.hpp"
#include "host/host_ui.hpp"
#include "session/globals.hpp"

namespace nuvra::host {

class w_switch_connection {
  public:
    w_switch_connection(session::Globals& g, HostUi& ui) : g_(g), ui_(ui) {}

    void open();   // builds the list and shows it
    void close();  // harmless when closed
    bool is_valid() const { return open_; }
    // Rebuilds the rows from the slots; shown again when open.
    void ue_build_instance_list();

    const std::vector<ConnectionRow>& rows() const { return rows_; }

  private:
    session::Globals& g_;
    HostUi& ui_;
    bool open_ = false;
    std::vector<ConnectionRow> rows_;
};

// The rows for every connected slot, in slot order.
std::vector<ConnectionRow> connection_rows(const session::Globals& g);

}  // namespace nuvra::host
