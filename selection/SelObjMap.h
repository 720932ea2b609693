// The catalogue lists and the map frame together, without a window: which map object a
// row is, drawing the marked, chosen and viewed rows on the overlays, and the pending
// requests the frame leaves (zoom, whole map, a picked area name, a region drawn or
// cleared) turned into list changes. Both selection dialogs run it from their idle pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "selection/Selobjregdat.h"

namespace korvat {

class SelObjParm;
class VMapFrame;
class VSelObjCat;

// A region's edges as the region editors' texts: degrees and minutes with COORDMIN, else
// decimal degrees to the coordinate precision.
void RegionEditorTexts(const SelObjParm& parm, int scale, int step, float west, float south,
                       float east, float north, SRegionDec& dec, SRegionDegMin& dm);

class VSelObjMap {
  public:
    VSelObjMap(VSelObjCat& cat, VMapFrame& frame, const SelObjParm& parm);

    // With a coordinate table: collects the points of the catalogue's objects and loads
    // the upper list with the lines that have a point on the map. Done before anything
    // is drawn, so that no row names an object the table dropped.
    void Bind();
    // The coordinate-table object of a row (-1: none), or the layer's object name.
    int ObjectOf(int list, int row) const;
    std::string ShapeName(int list, int row) const;

    // Marked upper rows drawn on the selected overlay; rows with nothing in the region
    // (or window) are unmarked. Returns the rows still marked.
    int DrawMarked();
    void RedrawChosen();
    // After any marking command on a list (by value, by a value list, by conditions,
    // inverting): the upper list's marked rows drawn afresh, or, for the lower list, the
    // chosen rows drawn again.
    void MarkingDone(int list);
    // Alt-click: the row's object on the viewed overlay (its track for a dated table).
    void ShowViewed(int list, int row);
    void ClearMarked();  // the marked and viewed overlays
    // Only the upper rows whose objects lie in the region frame (or the window) stay.
    void KeepRowsInMap();

    // The region and the period of the dialog's groups as the frame's region and filter.
    void RegionToMap(const SRegion& r);
    void PeriodToMap(const SPeriod& p, bool clear);
    // The date filter after a period check: off on any error (code not 0), else the
    // checked period (off when it is empty).
    void PeriodChecked(int code, const SPeriod& p);

    // One idle pass: the frame's pending action and picked name (its rows marked and
    // drawn). True when the lists changed (the window shows them again).
    bool Idle();
    // The frame's new region as editor texts (degrees and minutes or decimal), when one
    // was drawn since the last call; the flag is reset.
    bool TakeRegionTexts(SRegionDec& dec, SRegionDegMin& dm);
    // The frame's region was cleared since the last call; the flag is reset.
    bool TakeRegionCleared();

    // The points (or point symbols) the last drawing of marked, chosen or viewed rows drew.
    int LastPoints() const { return lastPoints_; }
    int CountryColumn() const { return countryCol_; }
    int RegionColumn() const { return oblCol_; }

  private:
    std::vector<uint32_t> LinesInWindow() const;

    VSelObjCat& cat_;
    VMapFrame& frame_;
    const SelObjParm& parm_;
    std::vector<int> objOfLine_;   // catalogue line -> coordinate-table object, -1 none
    std::vector<uint32_t> bound_;  // the catalogue lines with points (the whole map's list)
    int countryCol_ = -1, oblCol_ = -1;
    int lastPoints_ = 0;
};

}  // namespace korvat
