/*
 * Turns a text table with fixed column offsets into a GeoPackage point layer through GDAL. Station
 * coordinates are first parsed from a catalogue table into a map keyed by the padded start of its
 * lines; each result line then looks up its own leading characters there and becomes one feature,
 * with nulls for values that are blank or do not parse. The database is built in a private work
 * folder beside the target, closed, synced, and only then renamed over the target or handed to the
 * set. Counts and the reason of a failure travel in a report, which a separate step turns into
 * messages.
 */
#include "results/GpkgRes.h"

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/FileIo.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/Text.h"
#include "table/VTabMemFile.h"

namespace korvat {

namespace fs = std::filesystem;

namespace {

// In a separated table each column lies one byte further right for every separator before it:
// column 2 with offset 10 is read from byte 12. A line ending before the column gives an empty
// view, and substr shortens one ending inside it. The result points into line and must not outlive
// it.
std::string_view CellOf(const VTabMemFile& t, std::string_view line, int c) {
    const STabFld& f = t.Flds[static_cast<size_t>(c)];
    const size_t at = static_cast<size_t>(f.O) + (t.Separated ? static_cast<size_t>(c) : 0);
    if (at >= line.size()) return {};
    return TrimBlanks(line.substr(at, static_cast<size_t>(std::max(f.W, 0))));
}

// from_chars takes no leading plus, so one is dropped here. The whole text must be used up, so
// "12a" fails, and isfinite turns away "inf" and "nan", which from_chars accepts. After a false
// return v may already have been changed.
bool ReadDouble(std::string_view s, double& v) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// Parsing stops at the first character that is not a digit, so "12.0" fails the end check. A
// number too large for long long fails through ec instead of wrapping.
bool ReadInt(std::string_view s, long long& v) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// GDAL is set up once per process; its drivers are shared by every thread.
GDALDriver* GpkgDriver() {
    static std::once_flag once;
    // Threads arriving during the first call wait here until registration is complete, so none
    // looks for the driver in a half-filled manager.
    std::call_once(once, [] { GDALAllRegister(); });
    return GetGDALDriverManager()->GetDriverByName("GPKG");
}

// GDAL's messages go here instead of standard error; the last failure says why.
class CErrors {
  public:
    // GDAL keeps its handlers on a stack of the calling thread, so the object has to end on the
    // thread that created it. Copying is off because the handler holds this very address.
    CErrors() { CPLPushErrorHandlerEx(&CErrors::Handler, this); }
    ~CErrors() { CPLPopErrorHandler(); }
    CErrors(const CErrors&) = delete;
    CErrors& operator=(const CErrors&) = delete;
    const std::string& Last() const { return last_; }
    int Failures() const { return failures_; }

  private:
    static void CPL_STDCALL Handler(CPLErr cls, CPLErrorNum, const char* msg) {
        auto* self = static_cast<CErrors*>(CPLGetErrorHandlerUserData());
        // Warnings and debug messages are passed over. Failures are counted as well as kept as
        // text, so that a new failure shows even when its wording repeats the last one.
        if (!self || cls < CE_Failure) return;
        ++self->failures_;
        if (msg) self->last_ = msg;
    }
    std::string last_;
    int failures_ = 0;
};

// A thread-local GDAL setting for the time of one write.
class CConfig {
  public:
    // The old value is copied because setting the option may free the string GDAL returned. An
    // empty old_ means the option was unset, and the null passed at the end unsets it again. The
    // key is kept as a bare pointer and must outlive the object, as a literal does.
    CConfig(const char* key, const char* value) : key_(key) {
        if (const char* old = CPLGetThreadLocalConfigOption(key, nullptr)) old_ = old;
        CPLSetThreadLocalConfigOption(key, value);
    }
    ~CConfig() { CPLSetThreadLocalConfigOption(key_, old_ ? old_->c_str() : nullptr); }
    CConfig(const CConfig&) = delete;
    CConfig& operator=(const CConfig&) = delete;

  private:
    const char* key_;
    std::optional<std::string> old_;
};

std::string Utf8Path(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// A private folder beside the target, created exclusively (so nothing planted there is
// followed); the database and any journal of it live inside it until the rename.
fs::path MakeWorkFolder(const fs::path& target, int& sysError) {
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    const fs::path folder = target.parent_path();
    for (int attempt = 0; attempt < 64; ++attempt) {
        // Sixteen hexadecimal digits and the terminating zero.
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(gen()));
        fs::path dir =
            (folder.empty() ? fs::path(".") : folder) /
            (target.filename().native() + fs::path("." + std::string(suffix) + ".tmp").native());
        std::error_code ec;
        // A false result without an error means a directory of that name exists already, and the
        // loop draws another name. A real error ends the search at once, since a different name
        // would hardly cure it.
        if (fs::create_directory(dir, ec)) return dir;
        if (ec) {
            sysError = ec.value();
            return {};
        }
    }
    sysError = EEXIST;
    return {};
}

// The closed database reaches the disk before it takes the target's name.
bool SyncFile(const fs::path& p) {
#ifndef _WIN32
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int r;
    // A signal can interrupt fsync, so EINTR repeats it; another error ends the loop and fails the
    // save before the target is touched.
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    ::close(fd);
    return r == 0;
#else
    (void)p;
    return true;
#endif
}

// Index is the column in the table, while the place in the vector serves as the field number in
// the layer. The two lists stay in step because an entry is added right after its field is
// created.
struct SCol {
    int Index;
    enum Kind { Text, Integer, Real } K;
};

}  // namespace

// The two results are separate: false means that no number was read and degrees is unchanged,
// while minutes of 60 or more still return true and only clear minutesValid. A caller has to look
// at both.
bool ParseCoordinate(std::string_view text, bool degMin, double& degrees, bool& minutesValid) {
    minutesValid = true;
    double v = 0;
    if (!ReadDouble(TrimBlanks(text), v)) return false;
    if (degMin) {
        // The sign is set aside so that floor cuts towards zero: -55.305 gives 55 degrees and 30.5
        // minutes, then -55.5083. Floor of the negative value itself would give -56.
        const double a = std::fabs(v);
        const double d = std::floor(a);
        // The minutes with their tenths are the first three decimals; rounding keeps
        // 55.305 from becoming 30.4999 minutes.
        const double m = std::round((a - d) * 1000.0) / 10.0;
        if (m >= 60.0) minutesValid = false;
        const double r = d + m / 60.0;
        v = v < 0 ? -r : r;
    }
    degrees = v;
    return true;
}

VStationPositions VStationPositions::FromCatalog(const VTabMemFile& cat, std::string_view latName,
                                                 std::string_view lonName, bool degMin) {
    VStationPositions p;
    if (cat.NFld() < 1) return p;
    p.keyWidth_ = static_cast<size_t>(std::max(cat.Flds[0].W, 0));
    // An index of -1 means the column was not found; of several columns with the same name the
    // last one counts.
    int la = -1, lo = -1;
    for (int i = 0; i < cat.NFld(); ++i) {
        const std::string& n = cat.Flds[static_cast<size_t>(i)].Name;
        if (!latName.empty() && n == latName) la = i;
        if (!lonName.empty() && n == lonName) lo = i;
    }
    cat.Lines.ForEach([&](std::string_view line) {
        // The state starts as Missing and changes only when both texts read as numbers. Values out
        // of range stay in the record, so the state, not the numbers, decides whether a position
        // may be used.
        SPos s;
        if (la >= 0 && lo >= 0) {
            bool mla = true, mlo = true;
            if (ParseCoordinate(CellOf(cat, line, la), degMin, s.Lat, mla) &&
                ParseCoordinate(CellOf(cat, line, lo), degMin, s.Lon, mlo)) {
                const bool in = mla && mlo && std::fabs(s.Lat) <= 90.0 && std::fabs(s.Lon) <= 180.0;
                s.St = in ? State::Given : State::OutOfRange;
            }
        }
        // The key is the raw start of the line with its blanks kept. At width 5 a line holding
        // just "12" is stored with three blanks added, the same form that Find builds.
        std::string key(line.substr(0, std::min(line.size(), p.keyWidth_)));
        key.resize(p.keyWidth_, ' ');
        p.pos_.emplace(std::move(key), s);  // the first line of a key counts, as the join takes it
    });
    return p;
}

// The first key added fixes the width if none is set, and later keys are cut or padded to it.
// Unlike the catalogue load, a repeated key replaces the earlier position.
void VStationPositions::Add(std::string key, SPos p) {
    if (keyWidth_ == 0) keyWidth_ = key.size();
    key.resize(keyWidth_, ' ');
    pos_[std::move(key)] = p;
}

// The result points into the map, so it must not be kept beyond the object's life. A match needs
// the table to begin its lines with the station key in the catalogue's width.
const VStationPositions::SPos* VStationPositions::Find(std::string_view line) const {
    if (keyWidth_ == 0) return nullptr;
    std::string key(line.substr(0, std::min(line.size(), keyWidth_)));
    key.resize(keyWidth_, ' ');
    const auto it = pos_.find(key);
    return it == pos_.end() ? nullptr : &it->second;
}

int SaveGpkg(const VTabMemFile& table, std::string_view file, const VStationPositions& positions,
             VError& err) {
    SGpkgReport rep;
    const std::string sep(1, err.Separator());
    if (!SaveGpkg(table, file, GpkgLayerName(file), positions, rep)) {
        const std::string why = rep.SysError ? SystemErrorText(rep.SysError) : FromUtf8(rep.Why);
        return err.PutErr(kMsgCannotWriteReason, DisplayPath(std::string(file)) + sep + why);
    }
    ReportGpkg(rep, file, err);
    return 0;
}

void ReportGpkg(const SGpkgReport& rep, std::string_view file, VError& err) {
    const std::string sep(1, err.Separator());
    // The second count is part of the first: ten lines without a position, three of them out of
    // range, are reported as 10 and 3, not 7 and 3.
    if (rep.NoPosition > 0) {
        err.PutErr(kMsgRowsWithoutPosition, DisplayPath(std::string(file)) + sep +
                                                std::to_string(rep.NoPosition) + sep +
                                                std::to_string(rep.OutOfRange));
        err.SetErr(0, nullptr);
    }
    if (rep.BadNumbers > 0) {
        err.PutErr(kMsgValuesNotNumbers,
                   DisplayPath(std::string(file)) + sep + std::to_string(rep.BadNumbers));
        err.SetErr(0, nullptr);
    }
}

std::string GpkgLayerName(std::string_view file) {
    const size_t slash = file.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? file : file.substr(slash + 1));
    const size_t dot = name.rfind('.');
    // Only the last extension goes, so "res.v2.gpkg" gives "res.v2". A dot in first place is kept,
    // as cutting there would leave an empty layer name.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return ToUtf8(name);
}

bool SaveGpkg(const VTabMemFile& table, std::string_view file, std::string_view layerName,
              const VStationPositions& positions, SGpkgReport& report, AtomicFileSet* set) {
    report = SGpkgReport{};
    GDALDriver* drv = GpkgDriver();
    CErrors errors;
    if (!drv) {
        report.Why = "GDAL has no GeoPackage driver";
        return false;
    }
    const fs::path target = NativePath(file);
    std::error_code ec;
    // Checked first because the final rename would otherwise fail only after the whole database
    // had been written.
    if (fs::is_directory(target, ec)) {
        report.SysError = EISDIR;
        return false;
    }
    // Lying beside the target, the folder is meant to share its file system, which the rename at
    // the end needs.
    const fs::path work = MakeWorkFolder(target, report.SysError);
    if (work.empty()) return false;
    const fs::path temp = work / target.filename();
    // The file is a temporary one until it is renamed: SQLite need not journal or sync it
    // page by page (a failure drops it whole), so the journal stays in memory and no
    // -journal file is ever left; the closed file is synced once before the rename.
    const CConfig journal("OGR_SQLITE_JOURNAL", "MEMORY");
    const CConfig sync("OGR_SQLITE_SYNCHRONOUS", "OFF");

    bool ok = false;
    {
        GDALDataset* ds = drv->Create(Utf8Path(temp).c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        auto write = [&]() -> bool {
            if (!ds) return false;
            OGRSpatialReference srs;
            if (srs.importFromEPSG(4326) != OGRERR_NONE) return false;
            // EPSG:4326 itself puts latitude first. This setting makes x the longitude and y the
            // latitude, matching setX and setY below; without it the axes would be taken the other
            // way round.
            srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
            const std::string title = ToUtf8(Trim(table.Title));
            // The option list points into this string, so it must live until the layer is created.
            // For an empty title a null takes its place and ends the list there.
            const std::string descr = "DESCRIPTION=" + title;
            // No spatial index: a GIS draws and queries the layer without one, and for a large
            // result (many lines at each of a few hundred stations) building it costs twice
            // as long as writing the features; a user who wants one makes it in the GIS.
            const char* opts[] = {"GEOMETRY_NAME=geom", "FID=fid", "SPATIAL_INDEX=NO",
                                  title.empty() ? nullptr : descr.c_str(), nullptr};
            OGRLayer* layer = ds->CreateLayer(std::string(layerName).c_str(), &srs, wkbPoint,
                                              const_cast<char**>(opts));
            if (!layer) return false;

            // Fields after the columns; a name taken already (compared without case, as
            // SQLite does) gets the column's number.
            std::set<std::string> taken{"FID", "GEOM"};
            std::vector<SCol> cols;
            for (int c = 0; c < table.NFld(); ++c) {
                const STabFld& f = table.Flds[static_cast<size_t>(c)];
                std::string name = f.Name.empty() ? "F" + std::to_string(c + 1) : f.Name;
                // insert tests and reserves the name in one step, and the suffix counts up from 2
                // until one is free: three columns called T become T, T_2 and T_3.
                for (int k = 2; !taken.insert(UpperCase(name)).second; ++k)
                    name = f.Name + "_" + std::to_string(k);
                const SCol::Kind kind = f.T == 0               ? SCol::Integer
                                        : f.T == 1 || f.T == 2 ? SCol::Real
                                                               : SCol::Text;
                // Nine characters hold at most 999999999, which fits 32 bits; ten could pass
                // 2147483647, so wider columns get the 64-bit type.
                const OGRFieldType type = kind == SCol::Text   ? OFTString
                                          : kind == SCol::Real ? OFTReal
                                          : f.W > 9            ? OFTInteger64
                                                               : OFTInteger;
                OGRFieldDefn def(ToUtf8(name).c_str(), type);
                if (kind == SCol::Text) def.SetWidth(std::max(f.W, 0));
                if (kind == SCol::Real) {
                    def.SetWidth(std::max(f.W, 0));
                    def.SetPrecision(std::max(f.D, 0));
                }
                if (layer->CreateField(&def) != OGRERR_NONE) return false;
                cols.push_back({c, kind});
            }

            if (ds->StartTransaction(FALSE) != OGRERR_NONE) return false;
            OGRFeature feat(layer->GetLayerDefn());
            OGRPoint point(0, 0);
            const OGRPoint noPoint;
            bool good = true;
            std::string text;
            table.Lines.ForEach([&](std::string_view line) {
                // The callback has no way to end ForEach, so after a failure the remaining lines
                // are merely passed over.
                if (!good) return;
                // One feature object serves all lines. CreateFeature stores the new id in it, so
                // the id is cleared here, and each field is set or nulled on every round, or the
                // previous line's value would remain.
                feat.SetFID(OGRNullFID);
                for (size_t i = 0; i < cols.size(); ++i) {
                    const int fi = static_cast<int>(i);
                    const std::string_view v = CellOf(table, line, cols[i].Index);
                    // A lone minus is how the tables write a missing number.
                    if (v.empty() || (v == "-" && cols[i].K != SCol::Text)) {
                        feat.SetFieldNull(fi);
                        continue;
                    }
                    switch (cols[i].K) {
                        case SCol::Text:
                            text = ToUtf8(v);
                            feat.SetField(fi, text.c_str());
                            break;
                        case SCol::Integer: {
                            long long n = 0;
                            if (ReadInt(v, n)) {
                                feat.SetField(fi, static_cast<GIntBig>(n));
                            } else {
                                feat.SetFieldNull(fi);
                                ++report.BadNumbers;
                            }
                            break;
                        }
                        case SCol::Real: {
                            double d = 0;
                            if (ReadDouble(v, d)) {
                                feat.SetField(fi, d);
                            } else {
                                feat.SetFieldNull(fi);
                                ++report.BadNumbers;
                            }
                            break;
                        }
                    }
                }
                const VStationPositions::SPos* p = positions.Find(line);
                if (p && p->St == VStationPositions::State::Given) {
                    point.setX(p->Lon);
                    point.setY(p->Lat);
                    feat.SetGeometry(&point);
                } else {
                    // The empty point has to be set explicitly, because the reused feature still
                    // carries the geometry of the line before.
                    feat.SetGeometry(&noPoint);  // empty: no position known
                    ++report.NoPosition;
                    if (p && p->St == VStationPositions::State::OutOfRange) ++report.OutOfRange;
                }
                if (layer->CreateFeature(&feat) != OGRERR_NONE) {
                    good = false;
                    return;
                }
                ++report.Features;
            });
            if (!good) {
                ds->RollbackTransaction();
                return false;
            }
            return ds->CommitTransaction() == OGRERR_NONE;
        };
        // Memory running out half way drops the file like any other failure.
        bool written = false;
        try {
            written = write();
        } catch (const std::bad_alloc&) {
            // With SysError set, the report gives this reason and not an older GDAL text. The
            // dataset is still closed below, outside the try block.
            report.SysError = ENOMEM;
        }
        // Closing writes what is left and can fail too; this GDAL says so only through its
        // error handler.
        const int before = errors.Failures();
        if (ds) GDALClose(ds);
        const bool closed = errors.Failures() == before;
        ok = written && closed;
    }
    if (ok) ok = SyncFile(temp);
    if (ok && set) {
        // Beside the other files of the save, placed with them.
        errno = 0;
        AtomicFile* f = set->Add(file);
        if (!f || !f->Adopt(temp)) {
            ok = false;
            // errno was zeroed above, so a value here comes from these calls. EIO stands in when
            // they left none, which keeps the block below from looking for a GDAL reason.
            report.SysError = errno ? errno : EIO;
        }
    } else if (ok) {
        fs::rename(temp, target, ec);
        if (ec) {
            ok = false;
            report.SysError = ec.value();
        }
    }
    // A failed sync records no number of its own and is explained here, by GDAL's last failure
    // text or else by errno. This has to come before remove_all, which may change errno.
    if (!ok && report.SysError == 0) {
        report.Why = errors.Last();
        if (report.Why.empty()) report.SysError = errno;  // a failure the system saw
    }
    // Runs after success and failure alike; its error is ignored, so a folder that stays behind
    // does not undo a finished save.
    fs::remove_all(work, ec);
    return ok;
}

}  // namespace korvat
