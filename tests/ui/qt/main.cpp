// Qt tests run on the offscreen platform, with one application for them all.
// With --shown-cancel DIR the program only prints the Cancel button's text in
// the language its environment chooses (for the test of that choice, which
// needs a process per environment); with --logon-pictures FILE it writes the
// README's picture of the Connect window under a light and a dark palette.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "logon_pictures.hpp"
#include "ui/qt/library_text.hpp"
#include "ui/qt/translations.hpp"

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--shown-cancel") == 0) {
        nuvra::ui::qt::install_translations(QLocale::system(), {QString::fromLocal8Bit(argv[2])});
        std::cout
            << nuvra::ui::qt::shown_text(nuvra::ui::qt::TextKind::Window, "Cancel").toStdString()
            << '\n';
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--logon-pictures") == 0)
        return nuvra::ui::qt::test::write_logon_pictures(QString::fromLocal8Bit(argv[2]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
