#pragma once
// Access keys for the labels that name fields: Alt and the underlined letter
// moves to the field. The letter is chosen so that no two controls of a window
// share one, a word's first letter first; the label's text stays as it is,
// only the letter is underlined. A label whose letters are all taken gets none.
#include <QSet>
#include <QString>

class QLabel;
class QWidget;

namespace nuvra::ui::qt {

// The access key a text marks with "&" (lower case), or a null character.
QChar access_key_of(const QString& text);

// text with an access key put before the first letter not in taken (a word's
// first letter preferred); text as it is when it has one already or every
// letter is taken.
QString with_access_key(const QString& text, const QSet<QChar>& taken);

// The access keys the window's buttons, check boxes and labels use, but for
// except's.
QSet<QChar> access_keys_in_use(const QWidget& window, const QWidget* except);

// Shows text on a label that names a field, with an access key none of the
// label's window uses.
void show_label_text(QLabel& label, const QString& text);

}  // namespace nuvra::ui::qt
