#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

// Every test binary: Qt's offscreen platform unless a display was asked for, a Spanish
// locale whatever the machine's, and one QApplication for the widget tests.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
