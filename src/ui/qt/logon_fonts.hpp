#pragma once
// The faces the Connect window's layout names, as this machine can show them.
#include <QFont>

#include "runtime/control.hpp"

namespace nuvra::ui::qt {

// The layout's faces are Windows fonts; where they are missing, their metric
// twins stand in (Liberation Sans for Arial), so texts keep their widths.
void substitute_logon_fonts();
QFont to_qt(const runtime::Font& font);

}  // namespace nuvra::ui::qt
