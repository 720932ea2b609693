#include <QGuiApplication>

#include <iostream>
#include <memory>
#include <string_view>

#include "cli/CliMain.h"
#include "platform/FileIo.h"
#include "platform/GuiEnv.h"

int main(int argc, char** argv) {
    // Ctrl-C or a termination in the middle of a save leaves no temporary file behind.
    korvat::InstallTempCleanup();
    // Only drawing maps, charts and diagrams and printing need fonts, and fonts need a GUI
    // application; the other commands start faster without one.
    std::unique_ptr<QGuiApplication> app;
    const std::string_view command = argc > 1 ? std::string_view(argv[1]) : std::string_view();
    if (command == "map" || command == "print" || command == "diagram" || command == "chart") {
        korvat::PrepareGuiEnvironment();
        static int qtArgc = 1;
        app = std::make_unique<QGuiApplication>(qtArgc, argv);
    }
    return korvat::RunCli(argc, argv, std::cout, std::cerr);
}
