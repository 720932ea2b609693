// The station-marking options that korvat-cli stations and select share: they drive the
// catalogue selection model as the dialog's marking does, so a command marks exactly the
// stations the dialog would.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/CliCommon.h"

namespace korvat {
class VSelObjCat;
class VAppContext;
}  // namespace korvat

namespace korvat::cli {

class MarkingOptions {
  public:
    // condName / linkName: the option names of the row conditions on catalogue columns
    // ("--cond" and "--link" for stations; select has its own --cond for its tables).
    void Add(CLI::App* sub, const std::string& condName, const std::string& linkName);
    // Any marking option given.
    bool Given() const;
    // Sorts, then marks by the conditions, the values, the value list, and inverts. 0,
    // or the usage status / kFailed after a message.
    int Apply(VSelObjCat& m, VAppContext& ctx, Env& env, const std::string& cmd) const;

    std::vector<std::string> values;  // COL=TEXT
    std::string listColumn, listFile;
    bool invert = false;
    std::string sort;  // COL[:desc]

  private:
    const CLI::App* sub_ = nullptr;
    const CLI::Option* cond_ = nullptr;
    const CLI::Option* link_ = nullptr;
};

// The column of the catalogue with that name (UTF-8), -1 when there is none.
int CatalogColumn(const VSelObjCat& m, const std::string& utf8Name);

}  // namespace korvat::cli
