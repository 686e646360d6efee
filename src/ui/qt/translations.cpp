#include "ui/qt/translations.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace nuvra::ui::qt {

namespace {

constexpr const char* kOwnName = "nuvra_translator";
constexpr const char* kQtName = "qt_translator";

void remove_installed() {
    QCoreApplication* app = QCoreApplication::instance();
    for (QTranslator* translator : app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        if (translator->objectName() != kOwnName && translator->objectName() != kQtName) continue;
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace

QStringList translation_directories() {
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir bin = QFileInfo(program).absoluteDir();
    return {QDir::cleanPath(bin.filePath("../share/nuvra/translations")),
            bin.filePath("translations")};
}

QString install_translations(const QLocale& locale, const QStringList& directories) {
    remove_installed();
    QCoreApplication* app = QCoreApplication::instance();
    auto own = std::make_unique<QTranslator>(app);
    own->setObjectName(kOwnName);
    bool loaded = false;
    // In the person's order; English, the language the program is written in,
    // needs no catalogue, and one who puts it first gets it.
    for (const QString& name : locale.uiLanguages()) {
        const QLocale wanted(name);
        if (wanted.language() == QLocale::English || wanted.language() == QLocale::C) return {};
        for (const QString& directory : directories)
            if ((loaded = own->load(wanted, "nuvra", "_", directory))) break;
        if (loaded) break;
    }
    if (!loaded) return {};
    const QLocale language(own->language());
    QCoreApplication::installTranslator(own.release());

    // Qt's own texts (OK, Cancel, Yes, No, ...) in the same language.
    auto qt = std::make_unique<QTranslator>(app);
    qt->setObjectName(kQtName);
    if (qt->load(language, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt.release());
    return QLocale::languageToCode(language.language());
}

}  // namespace nuvra::ui::qt
