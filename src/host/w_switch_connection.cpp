#include "host/w_switch_connection.hpp"

#include "runtime/strings.hpp"

namespace nuvra::host {

std::vector<ConnectionRow> connection_rows(const session::Globals& g) {
    std::vector<ConnectionRow> rows;
    for (long i = 1; i <= g.g_connection_array.UpperBound(); ++i) {
        if (!g.g_connection_array.is_connected(i)) continue;
        const session::s_instance slot = g.g_connection_array.get(i);
        ConnectionRow row;
        row.slot = static_cast<int>(i);
        row.database = slot.s_database_name.value_or("");
        row.user = slot.s_userid;
        row.release = slot.s_version_name + " " +
                      runtime::String(slot.dbl_version_number, g.decimal_separator);
        row.block_size = slot.l_block_size.value_or(0);
        row.multiblock_read_count = slot.l_multiblock_read_count.value_or(0);
        row.dba = slot.s_isdba;
        row.active = i == g.gi_active_trans_index();
        rows.push_back(std::move(row));
    }
    return rows;
}

void w_switch_connection::open() {
    open_ = true;
    ue_build_instance_list();
}

void w_switch_connection::close() {
    if (!open_) return;
    open_ = false;
    rows_.clear();
    ui_.close_connection_list();
}

void w_switch_connection::ue_build_instance_list() {
    rows_ = connection_rows(g_);
    if (open_) ui_.show_connection_list(rows_);
}

}  // namespace nuvra::host
