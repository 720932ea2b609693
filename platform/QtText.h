// CP1251 engine texts at the Qt boundary.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/Cp1251.h"

namespace korvat {

inline QString ToQString(std::string_view cp1251) {
    const std::string u = ToUtf8(cp1251);
    return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

inline std::string FromQString(const QString& s) { return FromUtf8(s.toUtf8().toStdString()); }

// A text of the windows written in the source (UTF-8, Russian) as the controls show it: the
// Russian text is its own translation id, so with no translation installed it is shown as
// written, and under another language the installed translation's text is shown. The
// translation files are made from the U("...") calls (tools/update-translations.sh); a text
// kept in a table or passed to a helper is marked where it is written with
// QT_TRID_NOOP("...") and shown through U(pointer). Never use U for what is stored in files.
inline QString U(const char* utf8) { return qtTrId(utf8); }

// A text of the engine (CP1251) shown in a window: translated when the engine wrote it as
// W(QT_TRID_NOOP("...")) (its translation is in i18n/en/engine.ts), else shown as it is.
inline QString UE(std::string_view cp1251) {
    const std::string u = ToUtf8(cp1251);
    return qtTrId(u.c_str());
}

}  // namespace korvat
