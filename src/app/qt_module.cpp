#include "app/qt_module.hpp"

#include <dlfcn.h>

#include <filesystem>

namespace nuvra::app {

std::expected<QtMain*, std::string> load_qt_front_end() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return std::unexpected("the program's own directory is unknown: " + ec.message());
    std::string reasons;
    for (const fs::path& file : {bin / NUVRA_QT_MODULE_DIR / kQtModuleFile, bin / kQtModuleFile}) {
        if (!fs::exists(file, ec)) continue;
        // Bound lazily, as a program's own libraries are: binding every call
        // of Qt's dependencies at once costs the start more than all calls
        // made. A Qt older than the one built against is still refused here,
        // by the symbol versions the module needs.
        void* module = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            reasons += std::string(reasons.empty() ? "" : "; ") + dlerror();
            continue;
        }
        if (void* entry = dlsym(module, kQtMainSymbol)) return reinterpret_cast<QtMain*>(entry);
        reasons += (reasons.empty() ? "" : "; ") + file.string() + " has no " + kQtMainSymbol;
    }
    if (reasons.empty())
        reasons =
            (bin / NUVRA_QT_MODULE_DIR / kQtModuleFile).lexically_normal().string() + " is missing";
    return std::unexpected(reasons);
}

}  // namespace nuvra::app
