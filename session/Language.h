// The language the programs show their texts in. Russian is the language of the system and
// the default whatever the machine's locale; English is chosen by the command line
// ("--lang en") or by [COM] Language=en of the main configuration file, the command line
// winning. Only what is shown changes: stored files get the same bytes in either language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvat {

class VError;

enum class ELanguage { Russian, English };

// "ru" or "en", case and surrounding blanks ignored; nullopt for anything else.
std::optional<ELanguage> ParseLanguage(std::string_view value);

// The short name of a language as the translations and message tables are named ("" for
// Russian, whose texts are the sources themselves).
const char* LanguageSuffix(ELanguage lang);

struct SLanguageChoice {
    ELanguage lang = ELanguage::Russian;
    // A value was asked for that is not known (then lang is Russian): unknown holds it.
    bool known = true;
    std::string unknown;
};

// commandLine: the value of --lang, nullopt when it was not given; configured: [COM]
// Language of the main configuration file, used when the command line gives none (empty:
// not set).
SLanguageChoice ChooseLanguage(const std::optional<std::string>& commandLine,
                               std::string_view configured);

// [COM] Language of the main configuration file at path, read without keeping or writing
// the file; empty when the file or the key is missing or the file cannot be read.
std::string ConfiguredLanguage(std::string_view path);

// Makes the choice the process's: the message reporters made from now on show the
// language's message table. An unknown value is reported (kMsgUnknownLanguage) through err.
void ApplyLanguage(const SLanguageChoice& choice, VError* err);

}  // namespace korvat
