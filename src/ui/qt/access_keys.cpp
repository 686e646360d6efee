#include "ui/qt/access_keys.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace nuvra::ui::qt {

QChar access_key_of(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return text[i + 1].toLower();
        ++i;  // "&&" is an ampersand shown
    }
    return {};
}

QString with_access_key(const QString& text, const QSet<QChar>& taken) {
    if (!access_key_of(text).isNull()) return text;
    const auto free_letter = [&](qsizetype i) {
        return text[i].isLetterOrNumber() && !taken.contains(text[i].toLower());
    };
    const auto marked = [&](qsizetype i) { return QString(text).insert(i, '&'); };
    for (qsizetype i = 0; i < text.size(); ++i)
        if ((i == 0 || !text[i - 1].isLetterOrNumber()) && free_letter(i)) return marked(i);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (free_letter(i)) return marked(i);
    return text;
}

QSet<QChar> access_keys_in_use(const QWidget& window, const QWidget* except) {
    QSet<QChar> keys;
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (child == except || child->window() != &window) continue;
        QChar key;
        if (const auto* button = qobject_cast<const QAbstractButton*>(child))
            key = access_key_of(button->text());
        else if (const auto* label = qobject_cast<const QLabel*>(child); label && label->buddy())
            key = access_key_of(label->text());
        if (!key.isNull()) keys.insert(key);
    }
    return keys;
}

void show_label_text(QLabel& label, const QString& text) {
    if (!label.buddy()) {
        label.setText(text);
        return;
    }
    label.setText(with_access_key(text, access_keys_in_use(*label.window(), &label)));
}

}  // namespace nuvra::ui::qt
