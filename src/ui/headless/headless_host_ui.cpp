#include "ui/headless/headless_host_ui.hpp"

#include "runtime/strings.hpp"
#include "ui/headless/output_text.hpp"

namespace nuvra::ui::headless {

std::string HeadlessHostUi::choose_upgrade() {
    std::string choice;
    if (!answers_.choices.empty()) {
        choice = answers_.choices.front();
        answers_.choices.pop_front();
    }
    return choice;
}

void HeadlessHostUi::install_progress(const std::string& step) {
    out_ << "install " << one_line(step) << '\n';
}

void HeadlessHostUi::show_connection_list(const std::vector<host::ConnectionRow>& rows) {
    out_ << "connections " << rows.size() << '\n';
    for (const auto& row : rows) {
        out_ << "connection " << row.slot << (row.active ? " active" : "")
             << " database=" << one_line(row.database) << " user=" << one_line(row.user)
             << " release=" << one_line(row.release) << " block=" << row.block_size
             << " multiblock=" << row.multiblock_read_count << " dba=" << row.dba << '\n';
    }
}

void HeadlessHostUi::close_connection_list() { out_ << "connections closed\n"; }

void HeadlessHostUi::edit_instances(const std::vector<host::RememberedInstance>& current,
                                    const SaveInstances& /*save*/) {
    out_ << "instances " << current.size() << " (set-up cancelled: no input in a script)\n";
}

void HeadlessHostUi::show_help_topic(const std::string& title, const std::string& text) {
    out_ << "help-topic " << one_line(title) << " | " << one_line(text) << '\n';
}

}  // namespace nuvra::ui::headless
