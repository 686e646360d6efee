#pragma once
// How the desktop knows the workbench's windows: the desktop entry they
// belong to (docks and task switchers match the two) and their icon.
#include <QIcon>

namespace nuvra::ui::qt {

inline constexpr const char* kDesktopFileName = "org.nuvra.Workbench";

// The icon theme's icon of that name where the desktop has one, else the one
// built in.
QIcon workbench_icon();

// For the application just made: the desktop entry, the window icon, the
// catalogues of the person's language and the screen readers' names of the
// windows' lists.
void prepare_application();

}  // namespace nuvra::ui::qt
