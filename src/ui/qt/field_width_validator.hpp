#pragma once
// An entry field without automatic horizontal scroll: typing stops where the
// text reaches the field's edge, as on the platform. A longer text that an
// event put there can still be shortened.
#include <QValidator>

class QLineEdit;

namespace nuvra::ui::qt {

class FieldWidthValidator : public QValidator {
  public:
    explicit FieldWidthValidator(QLineEdit& edit);

    State validate(QString& input, int& pos) const override;

  private:
    // The width of a text as the field draws it (masked in a password field).
    int drawn_width(const QString& text) const;
    // The width the field shows without scrolling.
    int room() const;

    QLineEdit& edit_;
    QString shown_;  // the text before the change being validated
};

}  // namespace nuvra::ui::qt
