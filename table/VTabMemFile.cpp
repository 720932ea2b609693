/*
 * Builds a table from a description and a data file, or from ready lines and a layout, and tracks
 * whether it still matches those files. Init reads the layout first and goes on to the lines only
 * if there are columns, through Open or OpenDeferred. Both loaders and Close hand their lines to
 * SetLines, which resets the cursor and raises the version; the sorts' ReorderLines raises it too.
 * Unchanged compares that version, the count of layout edits and the file stamps with the values
 * kept at loading. The rest reads fields at the cursor, narrows the layout, sets fonts and dumps
 * the layout as text.
 */
#include "table/VTabMemFile.h"

#include "messages/MsgCodes.h"
#include "messages/Protocol.h"
#include "messages/VError.h"
#include "platform/ByteBlock.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"
#include "table/VTabScan.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace korvat {

VTabMemFile::VTabMemFile(std::string_view dataPath, std::string_view descName,
                         std::string_view descDir) {
    Init(dataPath, descName, descDir, std::nullopt, LinesAt::Open);
}

VTabMemFile::VTabMemFile(std::string_view dataPath, std::string_view descName,
                         std::string_view descDir, std::optional<std::string> defCaption,
                         LinesAt when) {
    Init(dataPath, descName, descDir, std::move(defCaption), when);
}

VTabMemFile::VTabMemFile(VLines lines, std::vector<STabFld> flds, std::vector<SHeadScl> heads)
    : Flds(std::move(flds)), Heads(std::move(heads)), Lines(std::move(lines)) {
    // The lines came in through the initializer, not SetLines, so the width is set here. version_
    // stays 0 while openVersion_ still has all bits set, so Unchanged is false for a table that
    // was not loaded from a file.
    LineLen = static_cast<int>(std::min<size_t>(Lines.FirstLength(), INT32_MAX));
    InitFont();
    MakeReporter();
}

VTabMemFile::VTabMemFile(std::vector<STabFld> flds, std::vector<SHeadScl> heads)
    : VTabMemFile(VLines(), std::move(flds), std::move(heads)) {}

// The destructor and the moves are defaulted here because the header only declares VError, and
// unique_ptr needs the full type to delete it.
VTabMemFile::~VTabMemFile() = default;
VTabMemFile::VTabMemFile(VTabMemFile&&) noexcept = default;
VTabMemFile& VTabMemFile::operator=(VTabMemFile&&) noexcept = default;

void VTabMemFile::MakeReporter() { Err = std::make_unique<VError>("Pelnor.dll", kParmSep); }

void VTabMemFile::Init(std::string_view dataPath, std::string_view descName,
                       std::string_view descDir, std::optional<std::string> defCaption,
                       LinesAt when) {
    FileName = std::string(dataPath);
    Separated = true;
    descName_ = std::string(descName);
    // Taken before the description is read: a description changed meanwhile is read anew.
    if (!FileStampOf(descName_, descStamp_)) descStamp_ = SFileStamp{};
    {
        VTabTdl layout(descName, descDir, std::move(defCaption), nullptr);
        NKey = layout.NKey;
        HideCol = layout.HideCol;
        Title = std::string(TrimRight(layout.Title));
        Flds = std::move(layout.Flds);
        Heads = std::move(layout.Heads);
        // A description that cannot be read (missing, empty, cut short) leaves no columns:
        // the table would pass as an empty one, so it is a fault and nothing is loaded. A
        // compiled description without its text partner still gives the columns (only
        // the captions are missing), as it always did.
        if (Flds.empty()) {
            const std::string_view name = descName;
            // The ending decides the code, in either case of letters: "base.ddl" gives 8, while
            // another ending or a name shorter than four characters gives 9.
            const bool text = name.size() >= 4 && UpperCase(name.substr(name.size() - 4)) == ".DDL";
            Fault(text ? 8 : 9, descName);
        }
    }
    // Open and OpenDeferred begin by clearing the fault, so calling either after a layout fault
    // would lose its code.
    if (fault_ == 0) {
        if (when == LinesAt::Open)
            Open();
        else
            OpenDeferred();
    }
    InitFont();
    MakeReporter();
    MarkedCol = -1;
}

void VTabMemFile::Fault(int code, std::string_view file) {
    fault_ = code;
    faultFile_ = std::string(file);
}

// Must run after SetLines, which raises the version. On a new table SetLines makes it 1 and 1 is
// kept here; a later Close makes it 2, and Unchanged is false from then on.
void VTabMemFile::Opened() {
    openVersion_ = version_;
    openLayoutEdits_ = layoutEdits_;
}

bool VTabMemFile::Unchanged() const {
    // The counters are compared first, so a table already altered in memory is answered without
    // looking at the files.
    if (version_ != openVersion_ || layoutEdits_ != openLayoutEdits_ || fault_ != 0 ||
        Lines.LoadFault() != 0)
        return false;
    SFileStamp d, t;
    return FileStampOf(FileName, d) && d == dataStamp_ && FileStampOf(descName_, t) &&
           t == descStamp_;
}

bool VTabMemFile::OpenDeferred() {
    fault_ = 0;
    faultFile_.clear();
    std::error_code ec;
    // With the error_code overload a failing status call does not throw; the returned file type
    // alone decides the branch below.
    const auto st = std::filesystem::status(NativePath(FileName), ec);
    VLines lines;
    int code = 0;
    if (!std::filesystem::exists(st)) {
        code = kMsgFileNotFound;
    } else if (!std::filesystem::is_regular_file(st)) {
        code = kMsgNotRegularFile;  // a folder or a device is never read
    } else {
        lines = VLines::Defer(FileName, code);
    }
    if (code != 0) Fault(code, FileName);
    // Runs after a failure too, so lines from an earlier load do not outlive it.
    SetLines(std::move(lines));
    if (code == 0) {
        // Read from Lines because the local list has been moved away by now. The stamp is the one
        // the deferred lines carry, not a second look at the file.
        dataStamp_ = *Lines.SourceStamp();
        Opened();
    }
    return code == 0;
}

bool VTabMemFile::Open() {
    fault_ = 0;
    faultFile_.clear();
    // Taken before the read: a file changed during it is read anew next time.
    SFileStamp before;
    const bool stamped = FileStampOf(FileName, before);
    std::error_code ec;
    const auto native = NativePath(FileName);
    const auto st = std::filesystem::status(native, ec);
    bool ok = false;
    VLines lines;
    if (!std::filesystem::exists(st)) {
        Fault(kMsgFileNotFound, FileName);
    } else if (!std::filesystem::is_regular_file(st)) {
        // A folder or a device (/dev/zero) named as a data file is never read.
        Fault(kMsgNotRegularFile, FileName);
    } else {
        lines = VLines::LoadFile(FileName, ok);
        if (!ok) Fault(kMsgNotRegularFile, FileName);
    }
    SetLines(std::move(lines));
    // Lines that loaded without a stamp are still good and true is returned, but Opened is
    // skipped: openVersion_ stays behind version_, so Unchanged is false.
    if (ok && stamped) {
        dataStamp_ = before;
        Opened();
    }
    return ok;
}

void VTabMemFile::Close() {
    const int len = LineLen;  // the run hands a new list at once; the width stays till then
    SetLines(VLines());
    LineLen = len;
}

void VTabMemFile::SetLines(VLines&& lines) {
    Lines = std::move(lines);
    // Measured on the member, since the parameter has just been moved from. The cap keeps a longer
    // first line within the range of int.
    LineLen = static_cast<int>(std::min<size_t>(Lines.FirstLength(), INT32_MAX));
    Cursor = -1;
    ++version_;
}

unsigned VTabMemFile::ThreadsToUse() const { return Threads ? Threads : UsableCores(); }

// Cursor keeps its number, so after a reorder it may stand on a different line.
void VTabMemFile::ReorderLines(const std::vector<uint32_t>& order) {
    Lines.Permute(order, ThreadsToUse());
    ++version_;
}

int VTabMemFile::GetCursor(int move) {
    const int n = NLines();
    if (n == 0) return -1;
    switch (move) {
        case -1:
            if (Cursor <= 0) return 1;
            --Cursor;
            return 0;
        case 0:
            return Cursor >= 0 && Cursor < n ? 0 : -1;
        case 1:
            if (Cursor >= n - 1) return 1;
            ++Cursor;
            return 0;
        default:
            return 0;
    }
}

std::string_view VTabMemFile::Field(std::string_view line, int i) const {
    if (i < 0 || i >= NFld()) return {};
    const STabFld& f = Flds[static_cast<size_t>(i)];
    // O counts column widths only, and a separated line has one more character for each column
    // before this one: column 2 with O = 10 starts at 12, or at 10 without separators.
    const size_t at = static_cast<size_t>(f.O) + (Separated ? static_cast<size_t>(i) : 0);
    // substr throws when the start lies past the end, so a short line gives an empty field here; a
    // field cut off by the line's end comes back shorter than W.
    if (at >= line.size() || f.W <= 0) return {};
    return line.substr(at, static_cast<size_t>(f.W));
}

int VTabMemFile::GetFieldData(int i, std::string& dest) const {
    dest.clear();
    if (i < 0 || i >= NFld()) return 0;
    // With the cursor on no line the text stays empty, yet the width is still returned; only a bad
    // column number returns 0.
    if (Cursor >= 0 && Cursor < NLines())
        dest = std::string(Field(Lines[static_cast<size_t>(Cursor)], i));
    return Flds[static_cast<size_t>(i)].W;
}

// Changes the layout alone; the lines must be replaced separately to match it. Widths 5, 3 and 4
// narrowed to columns 0 and 2 give offsets 0 and 5.
void VTabMemFile::CorrDscs(const std::vector<int>& columns) {
    std::vector<STabFld> nf;
    int o = 0;
    for (int idx : columns) {
        if (idx < 0 || idx >= NFld()) continue;
        STabFld f = Flds[static_cast<size_t>(idx)];
        f.O = o;
        o += f.W;
        nf.push_back(std::move(f));
    }
    std::vector<SHeadScl> nh;
    size_t want = 0;  // next wanted old column (position in columns)
    for (const SHeadScl& h : Heads) {
        if (h.Fl == -1) {
            // An earlier spanning entry at this level or deeper spans nothing any more.
            if (!nh.empty() && nh.back().Fl == -1 && nh.back().Lv >= h.Lv) nh.pop_back();
            nh.push_back(h);
            continue;
        }
        while (want < columns.size() && columns[want] < h.Fl) ++want;
        if (want < columns.size() && columns[want] == h.Fl) {
            SHeadScl k = h;
            // The entry now names the column's new position: with columns 0, 2 and 5 kept, Fl 5
            // becomes 2. The walk through the list never goes back, which is why it must be
            // ascending.
            k.Fl = static_cast<int32_t>(want);
            nh.push_back(std::move(k));
            ++want;
        }
    }
    while (!nh.empty() && nh.back().Fl == -1) nh.pop_back();
    // The key count and the hidden key follow their columns into the new layout.
    int keys = 0, hide = -1;
    // Compares with the old NKey and HideCol, so the results wait in locals until the loop ends.
    // With NKey 2 and columns 1 and 3 kept, one key remains; a hidden column that is not kept
    // leaves -1.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] < NKey) ++keys;
        if (columns[i] == HideCol) hide = static_cast<int>(i);
    }
    NKey = keys;
    HideCol = hide;
    Flds = std::move(nf);
    Heads = std::move(nh);
    ++layoutEdits_;  // the layout no longer is the description's
}

void VTabMemFile::InitFont() {
    FontSize = 8;
    TabFont = SFontDesc{"Courier New", 8, 204, 0};
    // Each font starts as a copy of the one before, so the order matters: the title font takes its
    // character set and style from the header font.
    HeadFont = TabFont;
    HeadFont.Size = 7;
    HeadFont.Style = 0;
    TitFont = HeadFont;
    TitFont.Name = "MS Sans Serif";
    TitFont.Size = 8;
}

void VTabMemFile::SetFont(const SVieParm& v) {
    TitFont = v.TitFont;
    HeadFont = v.HeadFont;
    TabFont = v.TabFont;
    // FontSize repeats the body font's size, so the two must be set together, as InitFont also
    // does.
    FontSize = v.TabFont.Size;
    IntTT = v.IntTT;
    IntTL = v.IntTL;
}

bool VTabMemFile::WriteTab(std::string_view path, const std::string& title) const {
    const int h = PrtclOpen(path, true);
    if (h < 0) return false;
    WriteTab(h, title);
    PrtclClose(h);
    return true;
}

void VTabMemFile::WriteTab(int h, const std::string& title) const {
    const std::string no = W("№");
    const std::string minus(62, '-');
    // The title goes in as an argument, not as the format, so a per cent sign in it is printed as
    // it stands.
    PrtclWrt(h, "\n\n*** %s", title.c_str());
    if (!Flds.empty()) {
        PrtclWrt(h, "\n\n");
        PrtclWrt(h, "\n%3s  %-16s%3s%4s%4s%3s%3s  %-s", no.c_str(), "Name", "T", "O", "W", "D", "S",
                 "FullName");
        PrtclWrt(h, "\n %s", minus.c_str());
        for (int i = 0; i < NFld(); ++i) {
            const STabFld& f = Flds[static_cast<size_t>(i)];
            PrtclWrt(h, "\n%3i) %-16s%3i%4i%4i%3i%3i %-s", i, f.Name.c_str(), f.T, f.O, f.W, f.D,
                     f.S, f.FullName.c_str());
        }
    }
    if (!Heads.empty()) {
        PrtclWrt(h, "\n\n");
        PrtclWrt(h, "\n%3s  %3s%4s  %-s", no.c_str(), "Lv", "Fl", "ColName");
        PrtclWrt(h, "\n %s", minus.c_str());
        for (int i = 0; i < NHead(); ++i) {
            const SHeadScl& e = Heads[static_cast<size_t>(i)];
            PrtclWrt(h, "\n%3i) %3i%4i  %-s", i, e.Lv, e.Fl, e.ColName.c_str());
        }
    }
    // Each section is left out when its list is empty; this one appears only once header cells
    // have been laid out.
    if (!HeadCells.empty()) {
        PrtclWrt(h, "\n\n");
        PrtclWrt(h, "\n%3s  %3s%4s%5s%5s%5s%5s %-s", no.c_str(), "Lv", "Fl", "T", "L", "H", "W",
                 "ColName");
        PrtclWrt(h, "\n %s", minus.c_str());
        for (size_t i = 0; i < HeadCells.size(); ++i) {
            const SHeadCell& c = HeadCells[i];
            PrtclWrt(h, "\n%3i) %3i%4i%5i%5i%5i%5i   %-s", static_cast<int>(i), c.Lv, c.Fl, c.T,
                     c.L, c.H, c.W, c.ColName.c_str());
        }
    }
}

}  // namespace korvat
