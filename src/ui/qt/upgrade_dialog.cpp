#include "ui/qt/upgrade_dialog.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace nuvra::ui::qt {

std::string choose_upgrade(QWidget* parent, const std::string& product_name) {
    if (!parent) parent = QApplication::activeModalWidget();
    const QString product = QString::fromStdString(product_name);
    QMessageBox box(
        QMessageBox::Question, QCoreApplication::translate("Upgrade", "%1 Upgrade").arg(product),
        QCoreApplication::translate("Upgrade",
                                    "The %1 objects on this database are older than this "
                                    "client.\n\nUpgrade keeps them and brings them up to date; "
                                    "Install puts a new set beside them.")
            .arg(product),
        QMessageBox::NoButton, parent);
    QPushButton* upgrade =
        box.addButton(QCoreApplication::translate("Upgrade", "&Upgrade"), QMessageBox::AcceptRole);
    QPushButton* install =
        box.addButton(QCoreApplication::translate("Upgrade", "&Install"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(upgrade);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == upgrade) return "UPGRADE";
    if (box.clickedButton() == install) return "INSTALL";
    return "";
}

}  // namespace nuvra::ui::qt
