#include "ui/qt/application_identity.hpp"

#include <QApplication>
#include <QLocale>

#include "ui/qt/accessible_list.hpp"
#include "ui/qt/files_icon.hpp"
#include "ui/qt/translations.hpp"

namespace nuvra::ui::qt {

QIcon workbench_icon() {
    QStringList built_in;
    for (const char* size : {"48x48", "128x128", "256x256"})
        built_in << QString(":/icons/%1/%2.png").arg(size, kDesktopFileName);
    return QIcon::fromTheme(kDesktopFileName, icon_from_files(built_in));
}

void prepare_application() {
    QGuiApplication::setDesktopFileName(kDesktopFileName);
    QApplication::setWindowIcon(workbench_icon());
    install_translations(QLocale::system(), translation_directories());
    install_accessible_lists();
}

}  // namespace nuvra::ui::qt
