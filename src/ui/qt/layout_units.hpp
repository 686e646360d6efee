#pragma once
// The platform's layout units and screen pixels.
#include <QRect>

#include "runtime/control.hpp"

namespace nuvra::ui::qt {

class LayoutScale {
  public:
    explicit LayoutScale(double units_per_pixel) : units_per_pixel_(units_per_pixel) {}

    // Position and size of a model window or control in pixels.
    QRect to_pixels(const runtime::Geometry& geometry) const;
    // A length in pixels as layout units (the host centres windows in units).
    int to_layout(int pixels) const;
    double units_per_pixel() const { return units_per_pixel_; }

  private:
    int to_pixels(int units) const;

    double units_per_pixel_;
};

// The scale for the Connect window on this screen: four units to the pixel,
// the size the windows were laid out for, unless a text of the layout would
// not fit its control in the face the layout names; then the largest scale at
// which every one fits.
LayoutScale logon_layout_scale();

}  // namespace nuvra::ui::qt
