// Korvat, the desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "gui/messages/MsgErrForm.h"
#include "gui/shell/CommandLine.h"
#include "gui/shell/SchMainForm.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/Translations.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/FileIo.h"
#include "platform/NativeFile.h"
#include "platform/QtFonts.h"
#include "session/Language.h"
#include "session/VConfig.h"

namespace {

// An exception that escapes an event handler is shown, and the program goes on.
class TApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(activeWindow(), applicationDisplayName(),
                                  QString::fromUtf8(e.what()));
        } catch (...) {
            QMessageBox::critical(activeWindow(), applicationDisplayName(),
                                  korvat::UnexpectedErrorText());
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Ctrl-C or a termination in the middle of a save leaves no temporary file behind.
    korvat::InstallTempCleanup();
    TApplication app(argc, argv);
    QApplication::setApplicationName("Korvat");
    QApplication::setApplicationVersion(KORVAT_VERSION);
    // Every window and dialog of the program shows its icon.
    QApplication::setWindowIcon(korvat::ProgramIcon());
    // The language is known before the help text is made, so that --help speaks it too: a
    // first look at the command line finds --home and --lang; errors and --help are left to
    // the second.
    QCommandLineParser scan;
    const korvat::SProgramOptions early = korvat::AddProgramOptions(scan);
    scan.parse(QCoreApplication::arguments());

    // The program folder: --home, then KORVAT_HOME, then the executable's own folder.
    std::string folder = korvat::ProgramFolder();
    if (scan.isSet(early.home)) {
        folder =
            korvat::EnginePath(std::filesystem::absolute(scan.value(early.home).toStdString()));
    } else if (const char* env = std::getenv("KORVAT_HOME"); env && *env) {
        folder = korvat::EnginePath(std::filesystem::absolute(env));
    }
    // The language: --lang, else [COM] Language of Korvat.ini, else Russian (never the
    // machine's locale). The translations are installed before the first window.
    std::optional<std::string> asked;
    if (scan.isSet(early.lang)) asked = korvat::FromUtf8(scan.value(early.lang).toStdString());
    const auto choice = korvat::ChooseLanguage(
        asked,
        korvat::ConfiguredLanguage(korvat::MainConfigName(folder, korvat::ProgramFileName())));
    const bool english = choice.lang == korvat::ELanguage::English;
    korvat::InstallTranslations(korvat::LanguageSuffix(choice.lang));

    QCommandLineParser args;
    korvat::AddProgramOptions(args);
    args.process(app);
    if (!korvat::DirectoryExists(folder)) {
        QMessageBox::critical(nullptr, "Korvat",
                              korvat::NoProgramFolderText(
                                  QString::fromStdString(korvat::NativePath(folder).string())));
        return 1;
    }

    korvat::RegisterFontSubstitutions();
    korvat::InstallMessageWindows();
    {
        const std::string lib =
            folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "Pelnor.dll";
        korvat::VError err(lib, korvat::kParmSep);
        korvat::ApplyLanguage(choice, &err);
    }
    // The standard dialogs (files, printing, message boxes) speak the program's language.
    QTranslator qtbase;
    if (!english && qtbase.load(QLocale(QLocale::Russian), "qtbase", "_",
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);
    int rc;
    {
        korvat::TSchMainForm main(folder);
        main.showMaximized();
        rc = QApplication::exec();
    }
    return rc;
}
