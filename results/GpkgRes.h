// Result tables as GeoPackage files for a GIS: one point layer per table, a feature per
// line at its station's catalogue position in WGS 84, the columns as typed fields. This is
// the only place that speaks to GDAL/OGR.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korvat {

class AtomicFileSet;
class VError;
class VTabMemFile;

// The positions of the catalogue's stations, by key (the catalogue's first column).
class VStationPositions {
  public:
    enum class State { Given, Missing, OutOfRange };
    struct SPos {
        double Lat = 0, Lon = 0;
        State St = State::Missing;
    };

    VStationPositions() = default;
    // From the catalogue's columns named latName and lonName (exact names, as the section
    // list gives them); degMin: the values are degrees and minutes packed as D.MMm (55.305
    // is 55°30.5'). A blank or unreadable value leaves the station without a position; a
    // latitude beyond ±90, a longitude beyond ±180 or minutes of 60 or more are out of
    // range. Without either column no station has a position.
    static VStationPositions FromCatalog(const VTabMemFile& cat, std::string_view latName,
                                         std::string_view lonName, bool degMin);
    // One station (tests, and callers with positions of their own).
    void Add(std::string key, SPos p);

    // The station of a line: its first KeyWidth() characters; nullptr when unknown.
    const SPos* Find(std::string_view line) const;
    size_t KeyWidth() const { return keyWidth_; }
    void SetKeyWidth(size_t w) { keyWidth_ = w; }

  private:
    size_t keyWidth_ = 0;
    std::unordered_map<std::string, SPos> pos_;
};

// A coordinate text of the catalogue as decimal degrees; false when it is blank or not a
// number. degMin: D.MMm as above (the sign applies to the whole value).
bool ParseCoordinate(std::string_view text, bool degMin, double& degrees, bool& minutesValid);

// What one file holds, and why writing failed.
struct SGpkgReport {
    size_t Features = 0;
    size_t NoPosition = 0;  // lines written with an empty geometry
    size_t OutOfRange = 0;  // of those, stations whose coordinates are out of range
    size_t BadNumbers = 0;  // numeric cells that do not read as numbers (written as NULL)
    int SysError = 0;       // errno of a failed file operation, or 0
    std::string Why;        // GDAL's text of a failure (UTF-8), or empty
};

// Writes the table as one GeoPackage: a point layer named layerName (UTF-8), a feature per
// line, each column a field named after it (text, integer or real by its format; a blank
// value, or a lone "-" in a numeric column, NULL; text in UTF-8), all in one transaction. The file
// goes to a temporary file beside the target that is closed and renamed over it, so the target is
// replaced whole or stays as it was. With a set, the finished file waits for the set's Commit
// instead. False on failure (report says why).
bool SaveGpkg(const VTabMemFile& table, std::string_view file, std::string_view layerName,
              const VStationPositions& positions, SGpkgReport& report,
              AtomicFileSet* set = nullptr);

// The messages of a written file: kMsgRowsWithoutPosition for the lines left without a position and
// kMsgValuesNotNumbers for numbers that did not read (both only inform: the code is cleared).
void ReportGpkg(const SGpkgReport& report, std::string_view file, VError& err);

// SaveGpkg with its messages: kMsgCannotWriteReason when the file cannot be written (the reason as
// the second part), and after a written file those of ReportGpkg. 0 or kMsgCannotWriteReason.
int SaveGpkg(const VTabMemFile& table, std::string_view file, const VStationPositions& positions,
             VError& err);

// The layer name for a target file: its name without the extension, in UTF-8.
std::string GpkgLayerName(std::string_view file);

}  // namespace korvat
