#include "ui/qt/upgrade_dialog.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace nuvra::ui::qt {

std::string choose_upgrade(QWidget* parent, const std::string& product_name) {
    if (!parent) parent = QApplication::activeModalWidget();
    const QString product = QString::fromStdString(product_name);
    QMessageBox box(QMessageBox::Question, product + " Upgrade",
                    "The " + product +
                        " objects on this database are older than this client.\n\n"
                        "Upgrade keeps them and brings them up to date; Install puts a new set "
                        "beside them.",
                    QMessageBox::NoButton, parent);
    QPushButton* upgrade = box.addButton("&Upgrade", QMessageBox::AcceptRole);
    QPushButton* install = box.addButton("&Install", QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(upgrade);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == upgrade) return "UPGRADE";
    if (box.clickedButton() == install) return "INSTALL";
    return "";
}

}  // namespace nuvra::ui::qt
