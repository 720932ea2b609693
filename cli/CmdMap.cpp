// korvat-cli map render: the picture of a map description.
#include <QImage>

#include <memory>

#include "cli/CliCommon.h"
#include "cli/Marking.h"
#include "map/MapGeo.h"
#include "map/MapImage.h"
#include "messages/MsgCodes.h"
#include "platform/BmpFile.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/Text.h"
#include "selection/SelObjMap.h"
#include "selection/SelObjParm.h"
#include "selection/VDbSection.h"
#include "selection/VMainSel.h"
#include "selection/VMapFrame.h"
#include "session/VAppContext.h"

namespace korvat::cli {

namespace {

// Draws a map description into a BMP, and works the map frame of a section's selection dialog
// without a window. AddMap gives each verb its own arguments and a callback that calls its Run
// function inside Guarded. The render verb stands alone: the INI file goes through OpenMaps and
// GetMapImg to SaveBmp24. The other three share FrameRun, whose Open must succeed first, as it
// creates the objects that the later calls dereference; Draw then puts stations on an overlay and
// Save writes it.
struct MapArgs {
    std::string file, window, size, out;
};

// The size and window texts are checked before a context is made, and the picture is written as
// the last step but one, so a map that cannot be loaded or drawn leaves no new output file.
int RunRender(const MapArgs& a, Env& env) {
    int width = 1000, height = 800;
    if (!a.size.empty()) {
        // The text is split at the first x in either case: "800x600" gives 800 and 600. Without an
        // x both numbers stay empty and the size is refused below.
        const size_t x = a.size.find_first_of("xX");
        const auto w =
            x == std::string::npos ? std::nullopt : StrToInt(std::string_view(a.size).substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt
                                              : StrToInt(std::string_view(a.size).substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > 20000 || *h > 20000) {
            return Usage(env, "map render", "the size is WIDTHxHEIGHT, each from 1 to 20000");
        }
        width = *w, height = *h;
    }
    // Stays empty when no window is given; further down that emptiness means the whole map.
    std::vector<double> win;
    if (!a.window.empty()) {
        win = ParseReals(a.window);
        // The count is tested before the elements are read. The negated less-than also refuses
        // equal edges and NaN: "10,50,10,60" has no width and is turned down.
        if (win.size() != 4 || !(win[0] < win[2]) || !(win[1] < win[3])) {
            return Usage(env, "map render",
                         "the window is W,S,E,N in degrees, west below east, south below north");
        }
    }
    auto ctx = MakeContext(env);
    VError& rep = ctx->Err();
    const std::string path = ArgPath(a.file);
    // The output path is checked against the description before the description is read or
    // anything is drawn.
    if (RefuseOverInputs(rep, ArgPath(a.out), {path}) != 0) return kFailed;
    MemIniFile ini(path);
    if (!ini.Loaded()) {
        rep.PutErr(kMsgDataFileNotFound, DisplayPath(path));
        return kFailed;
    }
    SMapPair maps = OpenMaps(ini, &rep);
    // OpenMaps returns the maps and not a result code, so a failure shows only in the error
    // object.
    if (rep.GetErr()) return kFailed;
    float w = 0, s = 0, e = 0, n = 0;
    // The edges of the whole map are fetched even when a window was given, so a description
    // without edges ends the run in both cases.
    if (!maps.Edges(w, s, e, n)) {
        rep.PutErr(kMsgParamMissing, DisplayPath(path) + std::string(1, kParmSep) + "QMap / SMap");
        return kFailed;
    }
    // The window replaces all four edges together. Its values become float only here, after their
    // order was checked in double.
    if (!win.empty()) {
        w = static_cast<float>(win[0]), s = static_cast<float>(win[1]);
        e = static_cast<float>(win[2]), n = static_cast<float>(win[3]);
    }
    QImage img;
    if (GetMapImg(maps, &img, {0, 0, width, height}, w, s, e, n, &rep) != 0) return kFailed;
    // QImage pads each row to a multiple of 4 bytes, so the row length is passed along with the
    // width: three pixels of 24 bits take 12 bytes and not 9.
    if (!SaveBmp24(ArgPath(a.out), img.constBits(), img.width(), img.height(),
                   static_cast<int>(img.bytesPerLine()))) {
        rep.PutErr(kMsgCannotWrite, DisplayPath(ArgPath(a.out)));
        return kFailed;
    }
    // The size asked for is only an upper limit, so what is printed is the size of the image
    // itself.
    env.out << img.width() << "x" << img.height() << "\n";
    return 0;
}

// The map frame of a section's selection dialog, drawn without a window.
struct FrameArgs {
    SectionArgs section;
    MarkingOptions marking;
    // An empty string means that the option was not given. The overlay starts as "S" so that a
    // verb without an --overlay option still passes the check in FrameRun::Open.
    std::string window, size, pixel, overlay = "S", dates, out;
    // 0 keeps the mark size of the section.
    int pointSize = 0;
};

// Empty text succeeds and leaves w and h as they were, which keeps the caller's 1000x800 in force.
// "640X480" sets both, and on failure neither is touched.
bool ParseSize(const std::string& text, int& w, int& h) {
    if (text.empty()) return true;
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto a = StrToInt(std::string_view(text).substr(0, x));
    const auto b = StrToInt(std::string_view(text).substr(x + 1));
    if (!a || !b || *a < 1 || *b < 1 || *a > 20000 || *b > 20000) return false;
    w = *a, h = *b;
    return true;
}

// Empty text fails here, unlike in ParseSize, because a pixel has no default. The range is not
// tested: the callers ask InMap once the frame has its size. x and y are written only when both
// numbers parse.
bool ParsePixel(const std::string& text, int& x, int& y) {
    const size_t c = text.find(',');
    if (c == std::string::npos) return false;
    const auto a = StrToInt(std::string_view(text).substr(0, c));
    const auto b = StrToInt(std::string_view(text).substr(c + 1));
    if (!a || !b) return false;
    x = *a, y = *b;
    return true;
}

// What the three verbs share: the section opened, the frame drawn for the window.
class FrameRun {
  public:
    // The arguments and the environment are held by reference and the command name by pointer, so
    // all three must outlive the run.
    FrameRun(const FrameArgs& a, Env& env, const char* cmd) : a_(a), env_(env), cmd_(cmd) {}

    // The files named on the command line that the run reads.
    std::vector<std::string> Inputs() const {
        std::vector<std::string> files;
        for (const std::string* f : {&a_.section.config, &a_.section.dbPart, &a_.marking.listFile})
            if (!f->empty()) files.push_back(ArgPath(*f));
        return files;
    }

    // Builds the context, the selection, the frame and the link in this order, each later one
    // using earlier ones. A caller must stop on any result but 0, since Draw, Save and the
    // accessors dereference these objects without a test.
    int Open() {
        int w = 1000, h = 800;
        if (!ParseSize(a_.size, w, h))
            return Usage(env_, cmd_, "the size is WIDTHxHEIGHT, each from 1 to 20000");
        std::vector<double> win;
        if (!a_.window.empty()) {
            win = ParseReals(a_.window);
            if (win.size() != 4 || !(win[0] < win[2]) || !(win[1] < win[3]))
                return Usage(
                    env_, cmd_,
                    "the window is W,S,E,N in degrees, west below east, south below north");
        }
        // Restricting the letter here lets Draw treat its last branch as V and lets RunMarks use
        // the first character of the text as the image letter.
        if (a_.overlay != "S" && a_.overlay != "C" && a_.overlay != "V")
            return Usage(env_, cmd_, "the overlay is S (selected), C (chosen) or V (viewed)");
        ctx_ = MakeContext(env_);
        if (const int rc = a_.section.Open(*ctx_, env_, cmd_); rc != 0) return rc;
        if (!a_.out.empty() &&
            RefuseOverInputs(ctx_->Err(), ArgPath(a_.out), Inputs(), ctx_.get()) != 0)
            return kFailed;
        sel_ = std::make_unique<VMainSel>(ctx_->Section(), "", &ctx_->Err());
        SelObjParm& parm = sel_->Parm();
        if (!parm.HasMap) {
            env_.err << cmd_ << ": the section has no map\n";
            return kFailed;
        }
        // parm refers into the selection object, so the override is seen by both InitMap and the
        // link made below; it has to be set before them.
        if (a_.pointSize > 0) parm.PNTSIZE = a_.pointSize;
        frame_ = std::make_unique<VMapFrame>(&ctx_->Err());
        frame_->rMap = {0, 0, w, h};
        // A failed InitMap ends the run only when the frame is not ready for marks either;
        // otherwise the stations can still be drawn.
        if (frame_->InitMap(parm) != 0 && !frame_->MarksReady()) return kFailed;
        link_ = std::make_unique<VSelObjMap>(sel_->Model(), *frame_, parm);
        link_->Bind();
        if (!win.empty()) {
            // The corners are passed as west, north, east, south, while the option is typed west,
            // south, east, north. "10,50,20,60" therefore goes in as 10, 60, 20, 50.
            frame_->SetRegionDeg(static_cast<float>(win[0]), static_cast<float>(win[3]),
                                 static_cast<float>(win[2]), static_cast<float>(win[1]));
            frame_->ZoomClick();
            // The zoom counts as accepted only when it leaves iAction at 1. The link's Idle is
            // then called directly, before any station is drawn.
            if (frame_->iAction != 1) return kFailed;
            link_->Idle();
        }
        if (!a_.dates.empty()) {
            const std::vector<double> d = ParseReals(a_.dates);
            // Equal dates are allowed, so "20200115,20200115" filters on a single day; the negated
            // comparison also refuses NaN.
            if (d.size() != 2 || !(d[0] <= d[1]))
                return Usage(env_, cmd_, "the dates are FROM,TO as YYYYMMDD, FROM not after TO");
            frame_->fDate = true;
            frame_->iDate0 = static_cast<int>(d[0]), frame_->iDate1 = static_cast<int>(d[1]);
        }
        return 0;
    }
    // Marks the rows (all without a marking option) and draws them on the overlay asked for.
    int Draw() {
        VSelObjCat& m = sel_->Model();
        if (a_.marking.Given()) {
            if (const int rc = a_.marking.Apply(m, *ctx_, env_, cmd_); rc != 0) return rc;
        } else {
            m.SelectAll();
        }
        if (a_.overlay == "S") {
            link_->DrawMarked();
        } else if (a_.overlay == "C") {
            // For the chosen overlay the marked rows are first included, and the link then redraws
            // the chosen ones. Without the Include step the marking just made would not reach this
            // overlay.
            m.Include();
            frame_->nPnt = "0";
            link_->RedrawChosen();
        } else {
            // Only the first marked row is shown as the viewed one. With no row marked nothing is
            // drawn, and that is still a success.
            const int r = m.FirstMarked(VSelObjCat::kUpper);
            if (r >= 0) link_->ShowViewed(VSelObjCat::kUpper, r);
        }
        return 0;
    }
    // The image is named by its overlay letter. Without --out nothing is written and the call
    // succeeds, so the marks verb can be run for its printed figures alone.
    int Save(char image) {
        if (a_.out.empty()) return 0;
        const QImage& img = frame_->Image(image);
        if (!SaveBmp24(ArgPath(a_.out), img.constBits(), img.width(), img.height(),
                       static_cast<int>(img.bytesPerLine()))) {
            ctx_->Err().PutErr(kMsgCannotWrite, DisplayPath(ArgPath(a_.out)));
            return kFailed;
        }
        return 0;
    }
    // This and the two accessors below are valid only after Open has returned 0.
    VMapFrame& Frame() { return *frame_; }
    VSelObjMap& Link() { return *link_; }
    VSelObjCat& Model() { return sel_->Model(); }

  private:
    const FrameArgs& a_;
    Env& env_;
    const char* cmd_;
    // Members are destroyed in reverse order: link, frame, selection, context. The link is built
    // on the selection and the frame, and both of those were given the context's error object, so
    // the order of these declarations matters.
    std::unique_ptr<VAppContext> ctx_;
    std::unique_ptr<VMainSel> sel_;
    std::unique_ptr<VMapFrame> frame_;
    std::unique_ptr<VSelObjMap> link_;
};

// The figures are printed only after the overlay has been saved, so a failed write gives an error
// and no figures.
int RunMarks(const FrameArgs& a, Env& env) {
    FrameRun run(a, env, "map marks");
    if (const int rc = run.Open(); rc != 0) return rc;
    if (const int rc = run.Draw(); rc != 0) return rc;
    if (const int rc = run.Save(a.overlay[0]); rc != 0) return rc;
    VMapFrame& f = run.Frame();
    env.out << f.Width() << "x" << f.Height() << "\n";
    env.out << "window\t" << f.WinW << "," << f.WinS << "," << f.WinE << "," << f.WinN << "\n";
    // Adds the marked rows of the upper list to all rows of list 1, because Draw calls Include for
    // overlay C, while the other two overlays work from the upper list.
    env.out << "rows\t" << run.Model().MarkedCount(VSelObjCat::kUpper) + run.Model().Rows(1)
            << "\n";
    env.out << "points\t" << run.Link().LastPoints() << "\n";
    return 0;
}

int RunCoord(const FrameArgs& a, Env& env) {
    int x = 0, y = 0;
    // The pixel text is parsed before Open, so a malformed one is reported without opening the
    // section.
    if (!ParsePixel(a.pixel, x, y)) return Usage(env, "map coord", "the pixel is X,Y");
    FrameRun run(a, env, "map coord");
    if (const int rc = run.Open(); rc != 0) return rc;
    VMapFrame& f = run.Frame();
    // This test has to wait for Open, which gives the frame its size. ShowCoord is asked only
    // about pixels inside the picture.
    if (!f.InMap(x, y)) {
        env.err << "map coord: the pixel lies outside the " << f.Width() << "x" << f.Height()
                << " picture\n";
        return kFailed;
    }
    const SCoordText t = f.ShowCoord(x, y);
    // With fDegMin set each line carries two values after its label, degrees and minutes;
    // otherwise it carries one.
    if (f.fDegMin) {
        env.out << "lat\t" << t.LatDg << "\t" << t.LatMn << "\n";
        env.out << "lon\t" << t.LonDg << "\t" << t.LonMn << "\n";
    } else {
        env.out << "lat\t" << t.Lat << "\n";
        env.out << "lon\t" << t.Lon << "\n";
    }
    return 0;
}

int RunName(const FrameArgs& a, Env& env) {
    int x = 0, y = 0;
    if (!ParsePixel(a.pixel, x, y)) return Usage(env, "map name", "the pixel is X,Y");
    FrameRun run(a, env, "map name");
    if (const int rc = run.Open(); rc != 0) return rc;
    // Objects are named from the overlays only where they are drawn.
    if (a.marking.Given())
        if (const int rc = run.Draw(); rc != 0) return rc;
    if (!run.Frame().InMap(x, y)) {
        env.err << "map name: the pixel lies outside the picture\n";
        return kFailed;
    }
    // A pixel without a name still prints an empty line and returns 0, so finding nothing is not a
    // failure.
    PutText(env.out, run.Frame().HintAt(x, y));
    env.out << "\n";
    return 0;
}

// The options are bound to the fields of a, so the caller has to keep that struct alive until the
// command line is parsed; AddMap does so through the callbacks.
void AddFrameOptions(CLI::App* sub, FrameArgs& a) {
    a.section.Add(sub);
    sub->add_option("--window", a.window, "W,S,E,N in degrees (default: the whole map)");
    sub->add_option("--size", a.size, "WIDTHxHEIGHT of the room for the picture (1000x800)");
}

}  // namespace

void AddMap(CLI::App& app, Env& env) {
    CLI::App* map = app.add_subcommand("map", "Maps: render, and the selection dialogs' map frame");
    // Exactly one verb has to follow the map command.
    map->require_subcommand(1, 1);
    auto a = std::make_shared<MapArgs>();
    CLI::App* sub = map->add_subcommand(
        "render",
        "Draw the map of a map description (its raster map, then its vector map with the labels)\n"
        "for the window (default: the whole map) into a picture of at most WIDTH x HEIGHT pixels\n"
        "(default 1000x800), written as a 24-bit BMP. The picture's size is printed.");
    sub->add_option("MAP.ini", a->file, "map description")->required();
    sub->add_option("--window", a->window, "W,S,E,N in degrees");
    sub->add_option("--size", a->size, "WIDTHxHEIGHT in pixels");
    sub->add_option("--out", a->out, "picture file (.bmp)")->required();
    sub->callback([a, &env] { Guarded(env, "map render", [&] { return RunRender(*a, env); }); });

    // Each frame verb has a FrameArgs of its own, so the defaults and values of one never mix with
    // those of another. The share held by the callback keeps it alive after this function returns.
    auto m = std::make_shared<FrameArgs>();
    CLI::App* marks = map->add_subcommand(
        "marks",
        "Draw a section's stations on the map frame's overlay as the selection dialog does:\n"
        "the marked ones (S), the chosen ones (C) or the first as the viewed one (V). The\n"
        "stations are the marking options' (all without one). Prints the picture's size, the\n"
        "window, the stations drawn and the points drawn; --out writes the overlay (24-bit\n"
        "BMP, the background colour where nothing is drawn).");
    AddFrameOptions(marks, *m);
    m->marking.Add(marks, "--cond", "--link");
    marks->add_option("--overlay", m->overlay, "S, C or V (S)");
    marks->add_option("--point-size", m->pointSize, "side of a mark in pixels (the section's)");
    marks->add_option("--dates", m->dates, "FROM,TO as YYYYMMDD: the date filter");
    marks->add_option("--out", m->out, "overlay picture file (.bmp)");
    marks->callback([m, &env] { Guarded(env, "map marks", [&] { return RunMarks(*m, env); }); });

    auto c = std::make_shared<FrameArgs>();
    CLI::App* coord = map->add_subcommand(
        "coord",
        "The texts of the map frame's coordinate boxes for a pixel of the picture: latitude\n"
        "and longitude in thousandths, or degrees and minutes with tenths (COORDMIN).");
    // No marking or overlay options are added here, because RunCoord never draws stations.
    AddFrameOptions(coord, *c);
    coord->add_option("--pixel", c->pixel, "X,Y in the picture")->required();
    coord->callback([c, &env] { Guarded(env, "map coord", [&] { return RunCoord(*c, env); }); });

    auto nm = std::make_shared<FrameArgs>();
    CLI::App* name = map->add_subcommand(
        "name",
        "The name the map frame shows as a hint at a pixel: a drawn station's (with marking\n"
        "options, drawn on --overlay), else the vector map's object there; empty for none.");
    AddFrameOptions(name, *nm);
    nm->marking.Add(name, "--cond", "--link");
    name->add_option("--overlay", nm->overlay, "S, C or V (S)");
    name->add_option("--pixel", nm->pixel, "X,Y in the picture")->required();
    name->callback([nm, &env] { Guarded(env, "map name", [&] { return RunName(*nm, env); }); });
}

}  // namespace korvat::cli
