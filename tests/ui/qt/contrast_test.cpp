// The Connect window rendered offscreen under the light, a dark and a
// high-contrast palette: each text's contrast against what is behind it,
// measured from the rendered pixels, is at least 4.5:1; under the light
// palette the window keeps the colours of its layout.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <map>

#include "palettes.hpp"
#include "qt_fixture.hpp"
#include "ui/qt/palette_colours.hpp"

namespace nuvra::ui::qt::test {
namespace {

// Where a widget draws its text, in its own coordinates, and the text.
std::pair<QRect, QString> text_place(QWidget& w) {
    const QFontMetrics fm(w.font());
    if (auto* label = qobject_cast<QLabel*>(&w)) {
        const QString text = label->text().remove('&');
        return {fm.boundingRect(label->contentsRect(), static_cast<int>(label->alignment()), text),
                text};
    }
    if (auto* box = qobject_cast<QCheckBox*>(&w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        const QString text = box->text().remove('&');
        return {fm.boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter, text), text};
    }
    if (auto* button = qobject_cast<QPushButton*>(&w)) {
        const QString text = button->text().remove('&');
        return {fm.boundingRect(button->rect(), Qt::AlignCenter, text), text};
    }
    if (auto* list = qobject_cast<QComboBox*>(&w)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        return {list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                              QStyle::SC_ComboBoxEditField, list),
                list->currentText()};
    }
    auto* edit = qobject_cast<QLineEdit*>(&w);
    return {edit->rect().adjusted(4, 4, -4, -4), edit->text()};
}

struct Measured {
    QColor background, text;
    int text_pixels = 0;  // pixels that stand out from the background at all
};

// The most frequent colour of the place is what lies behind the text; the
// colour that stands out most from it is the text's.
Measured measure(const QImage& shot, const QRect& place) {
    std::map<QRgb, int> counts;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) ++counts[shot.pixel(x, y)];
    Measured m;
    m.background = QColor::fromRgb(
        std::ranges::max_element(counts, {}, [](const auto& c) { return c.second; })->first);
    double best = 0;
    for (const auto& [rgb, count] : counts) {
        const double ratio = contrast_ratio(QColor::fromRgb(rgb), m.background);
        if (ratio > 1.5) m.text_pixels += count;
        if (ratio > best) best = ratio, m.text = QColor::fromRgb(rgb);
    }
    return m;
}

class ContrastTest : public QtFixture {
  protected:
    // Every text of the window: its contrast measured on the rendered window.
    std::map<std::string, Measured> texts_of(LogonDialog& d) {
        d.repaint();
        const QImage shot = d.grab().toImage();
        std::map<std::string, Measured> found;
        for (const char* name :
             {"st_product_name", "st_product_version", "st_1", "st_2", "st_3", "st_4",
              "ddlb_instance", "sle_server", "cbx_1", "cb_ok", "cb_define", "cb_1", "cb_cancel"}) {
            QWidget* w = d.widget(name);
            const auto [place, text] = text_place(*w);
            EXPECT_FALSE(text.isEmpty()) << name;
            const QRect on_window(w->mapTo(&d, place.topLeft()), place.size());
            found[name] = measure(shot, on_window.intersected(shot.rect()));
        }
        return found;
    }

    void expect_readable(const std::string& palette_name) {
        LogonDialog& d = open_dialog();
        for (const auto& [name, m] : texts_of(d)) {
            SCOPED_TRACE(palette_name + " " + name);
            EXPECT_GT(m.text_pixels, 10) << "no text drawn";
            EXPECT_GE(contrast_ratio(m.text, m.background), kReadableContrast)
                << m.text.name().toStdString() << " on " << m.background.name().toStdString();
        }
    }
};

TEST_F(ContrastTest, EveryTextIsReadableUnderTheLightPalette) {
    PaletteInUse light(light_palette());
    expect_readable("light");
    // The layout's own colours: the window's grey, the labels' lighter grey
    // with black text, the version in purple.
    const QImage shot = dialog->grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(160, 160, 164));
    const auto texts = texts_of(*dialog);
    EXPECT_EQ(texts.at("st_1").background, QColor(192, 192, 192));
    EXPECT_EQ(texts.at("st_1").text, QColor(0, 0, 0));
    EXPECT_EQ(texts.at("st_product_version").text, QColor(128, 0, 128));
    EXPECT_EQ(texts.at("sle_server").background, QColor(255, 255, 255));
}

TEST_F(ContrastTest, EveryTextIsReadableUnderADarkPalette) {
    PaletteInUse dark(dark_palette());
    expect_readable("dark");
    // Dark: not the layout's light greys.
    EXPECT_LT(dialog->grab().toImage().pixelColor(2, 2).lightness(), 80);
}

TEST_F(ContrastTest, EveryTextIsReadableUnderAHighContrastPalette) {
    PaletteInUse high(high_contrast_palette());
    expect_readable("high contrast");
}

// A dark style that paints button and list faces in its own grey whatever the
// palette says, as Adwaita-Dark does (#393939).
class OwnFacesStyle : public QProxyStyle {
  public:
    OwnFacesStyle() : QProxyStyle("Fusion") {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelButtonCommand || element == PE_PanelButtonBevel ||
            element == PE_FrameButtonBevel) {
            painter->fillRect(option->rect, kFace);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control == CC_ComboBox) {
            painter->fillRect(option->rect, kFace);
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    static constexpr QColor kFace{0x39, 0x39, 0x39};
};

TEST_F(ContrastTest, EveryTextIsReadableWhereADarkStylePaintsItsOwnFaces) {
    PaletteInUse dark(dark_palette());
    QApplication::setStyle(new OwnFacesStyle);
    expect_readable("dark, own faces");
    EXPECT_EQ(texts_of(*dialog).at("cb_ok").background, OwnFacesStyle::kFace);
    QApplication::setStyle("Fusion");
}

// A desktop that turns dark while the window is open: the window follows.
TEST_F(ContrastTest, TheWindowFollowsAPaletteChangedWhileItIsOpen) {
    PaletteInUse light(light_palette());
    LogonDialog& d = open_dialog();
    ASSERT_EQ(texts_of(d).at("st_2").background, QColor(192, 192, 192));
    PaletteInUse dark(dark_palette());
    QApplication::processEvents();
    for (const auto& [name, m] : texts_of(d)) {
        SCOPED_TRACE(name);
        EXPECT_GE(contrast_ratio(m.text, m.background), kReadableContrast);
    }
    EXPECT_LT(texts_of(d).at("st_2").background.lightness(), 80);
}

// The rule the window's colours follow, at its edge: a text colour is moved
// only as far as 4.5:1 needs.
TEST(ReadableColour, MovesATextColourJustFarEnough) {
    const QColor grey(0x77, 0x77, 0x77);
    EXPECT_NE(readable(grey, Qt::white), grey) << "4.48:1 on white is not yet enough";
    EXPECT_GE(contrast_ratio(readable(grey, Qt::white), Qt::white), 4.5);
    EXPECT_LT(contrast_ratio(readable(grey, Qt::white), Qt::white), 4.6);
    const QColor enough(0x76, 0x76, 0x76);  // 4.54:1
    EXPECT_EQ(readable(enough, Qt::white), enough);
    // On a dark background the colour lightens, keeping its hue.
    const QColor purple = readable(QColor(128, 0, 128), QColor(0x3a, 0x3a, 0x3a));
    EXPECT_GE(contrast_ratio(purple, QColor(0x3a, 0x3a, 0x3a)), 4.5);
    EXPECT_GT(purple.red(), purple.green());
    EXPECT_NEAR(contrast_ratio(Qt::black, Qt::white), 21.0, 1e-9);
}

}  // namespace
}  // namespace nuvra::ui::qt::test
