#include "ui/qt/layout_units.hpp"

namespace nuvra::ui::qt {

namespace {

// Layout units follow the system font: on the 96-dpi screens the windows were
// laid out for (MS Sans Serif 8) a layout unit comes to about a quarter of a
// pixel across and down. We take exactly four units per pixel both ways,
// rounded to the nearest pixel, so the 1459 x 1401 Connect window is 365 x 350
// pixels and every control keeps its place relative to the others.
constexpr int kUnitsPerPixel = 4;

int to_pixels(int units) {
    const int half = kUnitsPerPixel / 2;
    return units >= 0 ? (units + half) / kUnitsPerPixel : -((-units + half) / kUnitsPerPixel);
}

}  // namespace

QRect layout_to_pixels(const runtime::Geometry& geometry) {
    return {to_pixels(geometry.x), to_pixels(geometry.y), to_pixels(geometry.width),
            to_pixels(geometry.height)};
}

int pixels_to_layout(int pixels) { return pixels * kUnitsPerPixel; }

}  // namespace nuvra::ui::qt
