#pragma once
// The Connect window's colours from the palette in use. The layout's colours
// are those of a light palette and stay under one; under a dark palette (a
// dark desktop theme, a high-contrast one) each comes from the palette role
// that plays its part. Either way every text is made to stand out from what
// is behind it by at least the 4.5:1 that WCAG asks of text.
#include <QColor>
#include <QPalette>

#include "runtime/control.hpp"

namespace nuvra::ui::qt {

inline constexpr double kReadableContrast = 4.5;

// WCAG 2's contrast ratio of two colours, from 1 (the same) to 21.
double contrast_ratio(const QColor& a, const QColor& b);

// colour moved towards black or white, whichever lies further from
// background, just far enough to stand out from it by at_least.
QColor readable(const QColor& colour, const QColor& background,
                double at_least = kReadableContrast);

// Dark text on a light window.
bool is_light(const QPalette& palette);

struct ControlColours {
    QColor background;
    QColor text;
};

QColor logon_window_colour(runtime::Rgb layout, const QPalette& palette);
ControlColours logon_control_colours(const runtime::Control& control, const QPalette& palette);

}  // namespace nuvra::ui::qt
