// Paths named by configuration files are taken relative to the folder of the file that
// names them. Both '\' and '/' separate components; a drive letter, a network share or a
// leading '/' makes a path full.
#pragma once

#include <string>
#include <string_view>

namespace korvat {

// Full path of `path` against `base`, in folder form (ending in a separator) or file form.
// "..\" components are folded; a single "." is left as it stands. The path is not tested.
std::string PathNormal(std::string_view path, std::string_view base, bool folderForm);

// The folder part of a path, with its trailing separator ("" when there is none).
std::string ExtractFilePath(std::string_view path);

// The form of an engine path shown to a person: the host's separator only ('/' here, '\'
// on Windows) and runs of separators made one (a leading pair, as of a network share,
// stays a pair). The text keeps its encoding; the path is not tested.
std::string DisplayPath(std::string_view path);

}  // namespace korvat
