// The binary table of object coordinates: one or more positions per object, optionally
// dated (a moving station has a track). Records: key int32, latitude and longitude as
// 32-bit floats, and in a dated table a date int32 YYYYMMDD; sorted by key (a table out of
// order is sorted as it is read).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvat {

class VError;

class VCoordTab {
  public:
    struct SPoint {
        float Lat = 0, Lon = 0;
        int32_t Date = 0;
    };

    VCoordTab(std::string_view path, int keyWidth, bool dated, bool degMin, float west, float east,
              VError* err = nullptr);

    // A table over bytes already read (the name is used in messages).
    static VCoordTab FromBytes(std::string bytes, int keyWidth, bool dated, bool degMin, float west,
                               float east);

    bool Ok() const { return ok_; }
    // Collects the points inside the edges for the objects of the list (sorted by key, as
    // the file): objects whose points all lie outside leave the list. Returns the number
    // of objects dropped.
    int Create(std::vector<std::string>& list, float shift, float south, float north, float west,
               float east);
    bool IsObjInMap(int object, float west, float south, float east, float north, int date0,
                    int date1) const;
    // Degrees and minutes packed as D.MMm to decimal degrees.
    static float ConvAT(float x);

    bool Dated, DegMin;
    int RecSize, KeyWidth;
    int Dropped = 0;
    float West, East;
    int NRec = 0, NObj = 0, NPnt = 0;
    int YearMax = 0, YearMin = 3000;
    std::vector<std::pair<int, int>> ObjSpan;  // first point index, number of points
    std::vector<SPoint> Points;                // one slot per file record

  private:
    VCoordTab(int keyWidth, bool dated, bool degMin, float west, float east);
    int32_t KeyAt(int rec) const;
    void SortByKey();
    SPoint PointAt(int rec) const;

    std::string data_;
    bool ok_ = false;
};

}  // namespace korvat
