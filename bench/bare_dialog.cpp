// Yardstick for the Qt Connect dialog: a bare Qt dialog with the same widgets
// (two framed panels, the product's name and version, four field labels, a
// combo box holding N items, three entry fields, a check box, four buttons),
// written plainly and linking nothing of the workbench. It is shown, painted
// once, grabbed and saved as a PNG, as the workbench's --screenshot does.
// Exit 0 only when the picture was written.
// usage: nuvra-bare-dialog FILE.png N
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QStringList>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) return 2;
    const int count = std::atoi(argv[2]);

    QDialog dialog;
    dialog.resize(467, 448);
    QFont font("Arial", 8);
    font.setBold(true);
    dialog.setFont(font);

    for (const QRect& area : {QRect(15, 15, 410, 70), QRect(15, 90, 410, 170)}) {
        auto* panel = new QLabel(&dialog);
        panel->setGeometry(area);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    (new QLabel("Nuvra", &dialog))->setGeometry(40, 20, 360, 30);
    (new QLabel("Version 3.1", &dialog))->setGeometry(40, 50, 360, 20);
    const char* fields[] = {"Instance", "Connect String", "User ID", "Password"};
    for (int row = 0; row < 4; ++row) {
        (new QLabel(fields[row], &dialog))->setGeometry(40, 105 + 40 * row, 100, 20);
        if (row == 0) continue;
        auto* entry = new QLineEdit(&dialog);
        entry->setGeometry(150, 105 + 40 * row, 230, 22);
        if (row == 3) entry->setEchoMode(QLineEdit::Password);
    }
    auto* instances = new QComboBox(&dialog);
    instances->setGeometry(150, 105, 230, 22);
    QStringList items;
    items.reserve(count);
    for (int i = 1; i <= count; ++i) items << QStringLiteral("Instance %1").arg(i);
    instances->addItems(items);
    (new QCheckBox("Save User ID and Password", &dialog))->setGeometry(40, 270, 300, 22);
    const char* buttons[] = {"Co&nnect", "&Setup...", "Hel&p", "Cancel"};
    for (int i = 0; i < 4; ++i)
        (new QPushButton(buttons[i], &dialog))->setGeometry(25 + 100 * i, 295, 90, 28);

    dialog.show();
    QApplication::processEvents();
    const QPixmap picture = dialog.grab();
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    const bool saved = !picture.isNull() && file.open(QIODevice::WriteOnly) &&
                       picture.save(&file, "PNG") && file.commit();
    return saved ? 0 : 1;
}
