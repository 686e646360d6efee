#pragma once
// The picture of the Connect window in the README: the window as it opens on
// the demo, under the light palette and a dark one, side by side.
#include <QString>

namespace nuvra::ui::qt::test {

// 0 once file (PNG) is written.
int write_logon_pictures(const QString& file);

}  // namespace nuvra::ui::qt::test
