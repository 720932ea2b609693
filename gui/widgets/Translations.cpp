#include "gui/widgets/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace korvat {

int InstallTranslations(const char* lang) {
    if (!lang || !*lang || !QCoreApplication::instance()) return 0;
    const QString folder = QStringLiteral(":/i18n/") + QString::fromLatin1(lang);
    int n = 0;
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        // Owned by the application: the texts stay translated as long as it runs.
        auto* t = new QTranslator(QCoreApplication::instance());
        if (t->load(folder + QLatin1Char('/') + f) && QCoreApplication::installTranslator(t)) {
            ++n;
        } else {
            delete t;
        }
    }
    return n;
}

}  // namespace korvat
