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

// A caption written in the source (UTF-8) as the controls show it.
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace korvat
