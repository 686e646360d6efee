#include "ui/qt/palette_colours.hpp"

#include <algorithm>
#include <cmath>

namespace nuvra::ui::qt {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

QColor mix(const QColor& a, const QColor& b, double share_of_b) {
    const auto channel = [&](float x, float y) { return x + (y - x) * share_of_b; };
    const QColor ra = a.toRgb(), rb = b.toRgb();
    return QColor::fromRgbF(static_cast<float>(channel(ra.redF(), rb.redF())),
                            static_cast<float>(channel(ra.greenF(), rb.greenF())),
                            static_cast<float>(channel(ra.blueF(), rb.blueF())));
}

QColor to_qt(runtime::Rgb colour) {
    return QColor(static_cast<int>(colour & 0xff), static_cast<int>(colour >> 8 & 0xff),
                  static_cast<int>(colour >> 16 & 0xff));
}

// Fields, frames and labels of a dark palette: a panel a little lighter than
// the window, as the layout's labels stand lighter than its window.
QColor dark_panel(const QPalette& palette) {
    return mix(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.08);
}

}  // namespace

double contrast_ratio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readable(const QColor& colour, const QColor& background, double at_least) {
    // As drawn: eight bits a channel.
    const QColor behind = QColor::fromRgb(background.rgb());
    const auto drawn = [](const QColor& c) { return QColor::fromRgb(c.rgb()); };
    if (contrast_ratio(drawn(colour), behind) >= at_least) return drawn(colour);
    const QColor target = contrast_ratio(Qt::black, behind) >= contrast_ratio(Qt::white, behind)
                              ? QColor(Qt::black)
                              : QColor(Qt::white);
    // The least move that reaches the contrast keeps the colour's hue.
    double low = 0, high = 1;
    for (int i = 0; i < 20; ++i) {
        const double middle = (low + high) / 2;
        (contrast_ratio(drawn(mix(colour, target, middle)), behind) >= at_least ? high : low) =
            middle;
    }
    return drawn(mix(colour, target, high));
}

bool is_light(const QPalette& palette) {
    return luminance(palette.color(QPalette::Window)) >=
           luminance(palette.color(QPalette::WindowText));
}

QColor logon_window_colour(runtime::Rgb layout, const QPalette& palette) {
    return is_light(palette) ? to_qt(layout) : palette.color(QPalette::Window);
}

ControlColours logon_control_colours(const runtime::Control& control, const QPalette& palette) {
    ControlColours colours{to_qt(control.background_color), to_qt(control.text_color)};
    if (!is_light(palette)) {
        const bool default_text = control.text_color == runtime::rgb(0, 0, 0);
        switch (control.kind()) {
            case runtime::ControlKind::SingleLineEdit:
            case runtime::ControlKind::DropDownListBox:
                colours = {palette.color(QPalette::Base), palette.color(QPalette::Text)};
                break;
            case runtime::ControlKind::CommandButton:
                colours = {palette.color(QPalette::Button), palette.color(QPalette::ButtonText)};
                break;
            case runtime::ControlKind::StaticText:
            case runtime::ControlKind::CheckBox:
                // A text of a colour of its own keeps its hue.
                colours = {dark_panel(palette),
                           default_text ? palette.color(QPalette::WindowText) : colours.text};
                break;
        }
    }
    colours.text = readable(colours.text, colours.background);
    return colours;
}

}  // namespace nuvra::ui::qt
