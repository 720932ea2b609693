// The translations of the windows' texts embedded in the program, one per window folder.
#pragma once

namespace korvat {

// Installs in the application every translation of the language ("en") embedded under
// :/i18n/<lang>/, before the first window is made. Returns how many were installed (an
// empty one, of a folder with no text yet, is not); 0 for
// the empty language (Russian: the sources' own texts) or one with no translation.
int InstallTranslations(const char* lang);

}  // namespace korvat
