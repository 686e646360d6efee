#pragma once
// A list to pick from (a combo box that cannot be typed into) as screen
// readers meet it: named by its label (its buddy) or its accessible name, and
// valued by the entry shown. Qt on Linux names such a list by the entry shown,
// so a screen reader said "Demo" where it should say "Instance".
namespace nuvra::ui::qt {

// Once per application; later calls change nothing.
void install_accessible_lists();

}  // namespace nuvra::ui::qt
