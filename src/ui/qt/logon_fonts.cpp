#include "ui/qt/logon_fonts.hpp"

#include <QStringList>

namespace nuvra::ui::qt {

void substitute_logon_fonts() {
    const QStringList twins{"Liberation Sans", "Arimo", "Helvetica", "DejaVu Sans Condensed"};
    for (const char* face : {"Arial", "MS Sans Serif"})
        if (QFont::substitutes(face).isEmpty()) QFont::insertSubstitutions(face, twins);
}

QFont to_qt(const runtime::Font& font) {
    QFont result(QString::fromStdString(font.face), font.points);
    result.setBold(font.bold);
    return result;
}

}  // namespace nuvra::ui::qt
