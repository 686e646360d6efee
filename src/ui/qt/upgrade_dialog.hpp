#pragma once
// w_upgrade: the person chooses how the workbench's older server objects are
// brought up to date.
#include <QWidget>
#include <string>

namespace nuvra::ui::qt {

// "UPGRADE", "INSTALL", or "" when the person cancelled.
std::string choose_upgrade(QWidget* parent, const std::string& product_name);

}  // namespace nuvra::ui::qt
