#include "ui/qt/layout_units.hpp"

#include <QApplication>
#include <QFontMetricsF>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "logon/w_logon_layout.hpp"
#include "ui/qt/library_text.hpp"
#include "ui/qt/logon_fonts.hpp"

namespace nuvra::ui::qt {

namespace {

// On the 96-dpi screens the windows were laid out for (MS Sans Serif 8) a
// layout unit comes to about a quarter of a pixel across and down.
constexpr double kLaidOutUnitsPerPixel = 4.0;
// Scales are taken in steps of an eighth, so that small differences between
// fonts do not move every control by a pixel.
constexpr double kStep = 8.0;

// The pixels a control's text needs besides the text itself.
double chrome(runtime::ControlKind kind) {
    const QStyle* style = QApplication::style();
    switch (kind) {
        case runtime::ControlKind::CheckBox:
            return style->pixelMetric(QStyle::PM_IndicatorWidth) +
                   style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 2;
        case runtime::ControlKind::CommandButton:
            return 2 * (style->pixelMetric(QStyle::PM_ButtonMargin) +
                        style->pixelMetric(QStyle::PM_DefaultFrameWidth));
        default:
            return 2;
    }
}

}  // namespace

int LayoutScale::to_pixels(int units) const {
    return static_cast<int>(std::lround(units / units_per_pixel_));
}

QRect LayoutScale::to_pixels(const runtime::Geometry& geometry) const {
    return {to_pixels(geometry.x), to_pixels(geometry.y), to_pixels(geometry.width),
            to_pixels(geometry.height)};
}

int LayoutScale::to_layout(int pixels) const {
    return static_cast<int>(std::lround(pixels * units_per_pixel_));
}

LayoutScale logon_layout_scale() {
    substitute_logon_fonts();
    double scale = kLaidOutUnitsPerPixel;
    for (const logon::ControlLayout& entry : logon::logon_control_layout()) {
        if (entry.text.empty() || entry.kind == runtime::ControlKind::SingleLineEdit) continue;
        const QFont font = to_qt({std::string(entry.font_face), entry.font_points, entry.bold});
        // The text as shown, in the person's language.
        QString text = shown_text(TextKind::Window, std::string(entry.text));
        text.remove('&');  // the access key's mark is not drawn
        const double needed = QFontMetricsF(font).horizontalAdvance(text) + chrome(entry.kind);
        scale = std::min(scale, entry.width / needed);
    }
    return LayoutScale(std::floor(scale * kStep) / kStep);
}

}  // namespace nuvra::ui::qt
