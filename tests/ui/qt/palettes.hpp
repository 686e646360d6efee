#pragma once
// The palettes the windows are tried under: the style's own light one, a dark
// one as dark desktop themes have, and a high-contrast one.
#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace nuvra::ui::qt::test {

inline QPalette light_palette() { return QApplication::style()->standardPalette(); }

inline QPalette palette_of(QColor window, QColor text, QColor base, QColor button,
                           QColor highlight) {
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, window);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, text.darker(150));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return p;
}

// Adwaita-dark's greys.
inline QPalette dark_palette() {
    return palette_of(QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xec), QColor(0x2d, 0x2d, 0x2d),
                      QColor(0x39, 0x39, 0x39), QColor(0x15, 0x53, 0x9e));
}

inline QPalette high_contrast_palette() {
    return palette_of(Qt::black, Qt::white, Qt::black, Qt::black, Qt::yellow);
}

// Sets the application's palette for as long as it lives.
class PaletteInUse {
  public:
    explicit PaletteInUse(const QPalette& palette) : before_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~PaletteInUse() { QApplication::setPalette(before_); }
    PaletteInUse(const PaletteInUse&) = delete;
    PaletteInUse& operator=(const PaletteInUse&) = delete;

  private:
    QPalette before_;
};

}  // namespace nuvra::ui::qt::test
