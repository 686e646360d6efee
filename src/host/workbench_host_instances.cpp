// The set-up of remembered instances behind the File menu's Instance entry.
#include "host/remembered_instances.hpp"
#include "host/scramble.hpp"
#include "host/workbench_host.hpp"
#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

bool one_line(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

}  // namespace

void WorkbenchHost::m_instance_clicked() {
    if (auto edited = ui_.edit_instances(from_globals(g_))) save_instances(*edited);
}

bool WorkbenchHost::save_instances(const std::vector<RememberedInstance>& list) {
    const std::string title = g_.g_product_name + " Instance Setup";
    for (const auto& r : list) {
        if (runtime::Trim(r.name).empty() || !one_line(r.name) || !one_line(r.connect) ||
            !one_line(r.user) || !one_line(r.password)) {
            services_.MessageBox(title, "Every instance needs a name, and no entry may span lines.",
                                 runtime::Icon::Exclamation, runtime::Buttons::OK, 1);
            return false;
        }
    }
    const RememberedWrite written = write_remembered_instances(g_, list);
    if (!written.written) {
        services_.MessageBox(title, "The instances could not be saved in " + g_.ini_path() + ".",
                             runtime::Icon::StopSign, runtime::Buttons::OK, 1);
        return false;
    }
    if (!written.password_problem.empty())
        services_.MessageBox(title, password_not_remembered(written.password_problem),
                             runtime::Icon::Exclamation, runtime::Buttons::OK, 1);
    load_into_globals(g_, list);
    g_.gb_instance_list_changed = true;
    return true;
}

bool WorkbenchHost::add_instance(const RememberedInstance& instance) {
    auto list = from_globals(g_);
    list.push_back(instance);
    return save_instances(list);
}

bool WorkbenchHost::update_instance(int position, const RememberedInstance& instance) {
    auto list = from_globals(g_);
    if (position < 1 || position > static_cast<int>(list.size())) return false;
    list[static_cast<std::size_t>(position - 1)] = instance;
    return save_instances(list);
}

bool WorkbenchHost::remove_instance(int position) {
    auto list = from_globals(g_);
    if (position < 1 || position > static_cast<int>(list.size())) return false;
    list.erase(list.begin() + (position - 1));
    if (g_.g_instance_index == position)
        g_.g_instance_index = 0;
    else if (g_.g_instance_index > position)
        --g_.g_instance_index;
    return save_instances(list);
}

}  // namespace nuvra::host
