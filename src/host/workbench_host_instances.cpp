// The set-up of remembered instances behind the File menu's Instance entry.
#include "host/remembered_instances.hpp"
#include "host/scramble.hpp"
#include "host/workbench_host.hpp"
#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

bool one_line(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

}  // namespace

std::string instance_problem(const RememberedInstance& instance) {
    if (runtime::Trim(instance.name).empty()) return "Every instance needs a name.";
    if (!one_line(instance.name) || !one_line(instance.connect) || !one_line(instance.user) ||
        !one_line(instance.password))
        return "No entry may span lines.";
    return "";
}

void WorkbenchHost::m_instance_clicked() {
    ui_.edit_instances(from_globals(g_), [this](const std::vector<RememberedInstance>& edited) {
        return save_instances(edited);
    });
}

bool WorkbenchHost::save_instances(const std::vector<RememberedInstance>& list) {
    const std::string title = g_.g_product_name + " Instance Setup";
    for (const auto& r : list) {
        if (const std::string problem = instance_problem(r); !problem.empty()) {
            services_.MessageBox(title, problem, runtime::Icon::Exclamation, runtime::Buttons::OK,
                                 1);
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
    // The instance chosen last stays chosen wherever the edit moved it.
    const std::string chosen = g_.g_instance.get(g_.g_instance_index);
    load_into_globals(g_, list);
    g_.gb_instance_list_changed = true;
    g_.g_instance_index = 0;
    for (std::size_t i = 0; i < list.size() && !chosen.empty(); ++i) {
        if (list[i].name == chosen) {
            g_.g_instance_index = static_cast<int>(i) + 1;
            break;
        }
    }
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
    return save_instances(list);
}

}  // namespace nuvra::host
