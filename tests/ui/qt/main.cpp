// Qt tests run on the offscreen platform, with one application for them all.
// With --shown-cancel DIR the program only prints the Cancel button's text in
// the language its environment chooses (for the test of that choice, which
// needs a process per environment).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <iostream>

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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
