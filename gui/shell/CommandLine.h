// Korvat's command line: its options and the texts its help and its start show, in the
// program's language (made after the translations are installed).
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include "platform/QtText.h"

namespace korvat {

struct SProgramOptions {
    QCommandLineOption home;
    QCommandLineOption lang;
};

// The description, --help, --version, --home DIR and --lang LANG.
inline SProgramOptions AddProgramOptions(QCommandLineParser& args) {
    args.setApplicationDescription(U("Korvat: выборка из таблиц"));
    args.addHelpOption();
    args.addVersionOption();
    SProgramOptions o{
        QCommandLineOption(QStringLiteral("home"),
                           U("Папка программы: Korvat.ini, библиотека сообщений, журнал сеанса, "
                             "справка (по умолчанию папка программы или KORVAT_HOME)"),
                           QStringLiteral("DIR")),
        QCommandLineOption(QStringLiteral("lang"), U("Язык интерфейса: ru (по умолчанию) или en"),
                           QStringLiteral("LANG"))};
    args.addOption(o.home);
    args.addOption(o.lang);
    return o;
}

inline QString NoProgramFolderText(const QString& folder) {
    return U("Папка программы не найдена:\n%1").arg(folder);
}

// An exception of no known kind reached the event loop.
inline QString UnexpectedErrorText() { return U("Непредвиденная ошибка"); }

}  // namespace korvat
