#pragma once
// The catalogues the windows speak from: the workbench's own
// (nuvra_LANG.qm) and Qt's for its standard buttons (qtbase_LANG.qm), for the
// first of the person's languages the workbench has a catalogue for.
#include <QLocale>
#include <QString>
#include <QStringList>

namespace nuvra::ui::qt {

// Where the workbench's catalogues are looked for: share/nuvra/translations
// of the program's prefix, then translations/ beside the program (the build
// tree).
QStringList translation_directories();

// Installs the catalogues for locale's languages (QLocale::uiLanguages, which
// on Linux follows LANGUAGE, then LC_ALL, LC_MESSAGES and LANG) in place of
// any installed before. Returns the language chosen ("de"), or an empty text
// when the windows stay English.
QString install_translations(const QLocale& locale, const QStringList& directories);

}  // namespace nuvra::ui::qt
