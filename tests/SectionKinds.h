// Program folders with one kind of database section each, written at test time, so that
// the window tests run on sections unlike the demo's as well: maps of every kind or none,
// with or without the region and period groups, both query window forms, navigation, a
// configuration with a single section and a catalogue of 50,000 stations.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace korvat::test {

enum class SectionKind {
    RasterCoord,  // raster and vector map, dated coordinate table, region and calendar period
    VectorShape,  // vector map, shape catalogue, degrees and minutes, range period
    NoMap,        // no map, region and period groups
    NoGroups,     // no map, no region, no period
    ListForm,     // vector map with a coordinate table, no groups; '$' and '-' tables
    TreeForm,     // no map, region group; tables under group headings
    Navigation,   // two folder levels, vector map, shape catalogue, region group
    OneSection,   // the configuration lists this section alone (opened at start)
    BigCatalogue  // 50,000 stations, no map, region group
};

struct SKindInfo {
    SectionKind kind;
    const char* id;       // a test name part
    const char* section;  // the section's name in the configuration (UTF-8)
    bool map, shapeCat, raster, region, period, calendar, degMin, tree, nav;
    int stations;  // catalogue lines
    int tables;    // usable tables offered by the query window (the catalogue included)
};

const std::vector<SKindInfo>& SectionKinds();
const SKindInfo& KindInfo(SectionKind k);
inline void PrintTo(const SKindInfo& k, std::ostream* os) { *os << k.id; }

// Writes the program folder of a kind into home (created): the configuration (named after
// the running program, as the main window looks for it), the message table from bin, the
// section and its maps. Every folder but the one-section kind's lists a second small section
// and opens the kind's one at start.
void WriteSectionKind(SectionKind k, const std::filesystem::path& home, const std::string& bin);

// The geometry of the generated maps (degrees) and the regions' names: the map is split
// into three bands of longitude, named in the catalogue's region column.
inline constexpr float kKindWest = 30, kKindSouth = 50, kKindEast = 40, kKindNorth = 60;
std::vector<std::string> KindRegionNames();  // CP1251
// The catalogue line's fields of station i (0-based) of a kind: key, latitude, longitude.
std::string KindKey(int i);
float KindLat(int i);
float KindLon(int i);

}  // namespace korvat::test
