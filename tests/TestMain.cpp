// The engine tests' program: some tests draw text, and fonts need a GUI application.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "platform/GuiEnv.h"

int main(int argc, char** argv) {
    korvat::PrepareGuiEnvironment();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
