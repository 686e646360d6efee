#include "ui/qt/field_width_validator.hpp"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

namespace nuvra::ui::qt {

namespace {

// What QLineEdit keeps free on either side of its text, and the cursor's width.
constexpr int kTextMargin = 2;
constexpr int kCursorWidth = 1;

}  // namespace

FieldWidthValidator::FieldWidthValidator(QLineEdit& edit)
    : QValidator(&edit), edit_(edit), shown_(edit.text()) {
    // The field's text changes before it is validated: keep the one before.
    connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
}

QValidator::State FieldWidthValidator::validate(QString& input, int& /*pos*/) const {
    const int width = drawn_width(input);
    if (width <= room() || width <= drawn_width(shown_)) return Acceptable;
    return Invalid;
}

int FieldWidthValidator::drawn_width(const QString& text) const {
    const QFontMetricsF metrics(edit_.font());
    if (edit_.echoMode() == QLineEdit::Password) {
        QStyleOptionFrame option;
        option.initFrom(&edit_);
        const QChar mask(
            edit_.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, &edit_));
        return static_cast<int>(std::ceil(metrics.horizontalAdvance(mask) * text.size()));
    }
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
}

int FieldWidthValidator::room() const {
    QStyleOptionFrame option;
    option.initFrom(&edit_);
    option.lineWidth =
        edit_.hasFrame() ? edit_.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit_)
                         : 0;
    const QRect contents =
        edit_.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit_);
    const QMargins margins = edit_.textMargins();
    const QFontMetricsF metrics(edit_.font());
    const int bearings = static_cast<int>(std::ceil(std::max(0.0, -metrics.minLeftBearing()) +
                                                    std::max(0.0, -metrics.minRightBearing())));
    return contents.width() - margins.left() - margins.right() - 2 * kTextMargin - kCursorWidth -
           bearings;
}

}  // namespace nuvra::ui::qt
