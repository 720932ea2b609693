/*
 * Settles the display language in three steps: ConfiguredLanguage reads the stored value,
 * ChooseLanguage weighs it against the command line, and ApplyLanguage makes the result current
 * and reports a value that ParseLanguage did not know.
 */
#include "session/Language.h"

#include <cctype>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/MemIniFile.h"

namespace korvat {

std::optional<ELanguage> ParseLanguage(std::string_view value) {
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
        value.remove_prefix(1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.remove_suffix(1);
    std::string v;
    // The cast matters for CP1251 letters: a negative char passed to tolower or isspace is
    // undefined behaviour.
    for (char c : value) v += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "ru") return ELanguage::Russian;
    if (v == "en") return ELanguage::English;
    return std::nullopt;
}

const char* LanguageSuffix(ELanguage lang) { return lang == ELanguage::English ? "en" : ""; }

SLanguageChoice ChooseLanguage(const std::optional<std::string>& commandLine,
                               std::string_view configured) {
    std::string value;
    // A value given on the command line wins even when it is blank, and then counts as unknown. A
    // configured value of blanks and tabs counts as not set.
    if (commandLine) {
        value = *commandLine;
    } else if (configured.find_first_not_of(" \t") != std::string_view::npos) {
        value = std::string(configured);
    } else {
        return {};
    }
    SLanguageChoice c;
    if (const auto lang = ParseLanguage(value)) {
        c.lang = *lang;
    } else {
        c.known = false;
        c.unknown = value;
    }
    return c;
}

std::string ConfiguredLanguage(std::string_view path) {
    const auto text = ReadRegularFile(path, kMaxSmallFile);
    if (!text) return {};
    MemIniFile ini;
    ini.SetText(*text);
    return ini.ReadString("COM", "Language", "");
}

void ApplyLanguage(const SLanguageChoice& choice, VError* err) {
    VError::SetShownLanguage(LanguageSuffix(choice.lang));
    // An unknown value leaves lang at Russian, so the programs go on in the default language; with
    // a null err nothing is reported.
    if (!choice.known && err) err->PutErr(kMsgUnknownLanguage, choice.unknown);
}

}  // namespace korvat
