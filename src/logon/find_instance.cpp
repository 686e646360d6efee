#include "logon/find_instance.hpp"

#include "runtime/strings.hpp"

namespace nuvra::logon {

int find_instance(const runtime::Control& list, const std::string& name) {
    const auto& items = list.items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == name) return static_cast<int>(i + 1);
    const std::string wanted = runtime::Lower(name);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (runtime::Lower(items[i]) == wanted) return static_cast<int>(i + 1);
    return list.FindItem(name, 0);
}

}  // namespace nuvra::logon
