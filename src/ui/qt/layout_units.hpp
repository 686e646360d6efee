#pragma once
// The platform's layout units and screen pixels.
#include <QRect>

#include "runtime/control.hpp"

namespace nuvra::ui::qt {

// Position and size of a model window or control in pixels.
QRect layout_to_pixels(const runtime::Geometry& geometry);
// A length in pixels as layout units (the host centres windows in units).
int pixels_to_layout(int pixels);

}  // namespace nuvra::ui::qt
