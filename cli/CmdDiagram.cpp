// korvat-cli diagram: the data completeness diagram of a selection saved as a picture.
#include <algorithm>
#include <memory>

#include "charts/FulGapPicture.h"
#include "cli/FulGapRun.h"
#include "messages/MsgCodes.h"
#include "platform/Cp1251.h"
#include "platform/PathNormal.h"
#include "platform/QtFonts.h"
#include "platform/Text.h"
#include "query/VTabSet.h"
#include "selection/VDbSection.h"
#include "selection/VSelObjCat.h"
#include "session/VAppContext.h"

namespace korvat::cli {

// Runs a selection that includes a periods table, builds the completeness diagram from its result,
// and saves the diagram or its legend as a picture or prints the hint at a pixel. AddDiagram binds
// the options to a shared argument struct, and its callback collects them and calls RunDiagram
// inside Guarded. RunDiagram checks the outputs asked for, then RunFulGap opens the section,
// chooses the tables, runs the query and fills the caller's two pointers. The diagram reports
// through the context's error object, so the context has to outlive it.
void FulGapArgs::AddFulGap(CLI::App* sub) {
    Add(sub, false);
    sub->add_option("--slot", slot,
                    "slot of the periods table (default: the first whose DISPLAY is FullLac)");
    sub->add_option("--dmes", dmes, "pixels per month, 2 to 10 (default: [Opt] dMes, else 3)");
    sub->add_option("--years", years, "year limits FIRST,LAST");
}

int RunFulGap(const FulGapArgs& a, Env& env, const std::string& cmd, bool fonts,
              std::unique_ptr<VAppContext>& ctx, std::unique_ptr<VFulGap>& fg) {
    if (const int rc = CheckStationSource(a, env, cmd); rc != 0) return rc;
    SFulGapOpts opts;
    if (!a.years.empty()) {
        const auto parts = Split(a.years, ',');
        // Both sides stay empty unless the text splits into exactly two parts, so "1990" and
        // "1990,2000,2010" end in the same usage message as text that is no number.
        const auto f = parts.size() == 2 ? StrToInt(Trim(parts[0])) : std::nullopt;
        const auto l = parts.size() == 2 ? StrToInt(Trim(parts[1])) : std::nullopt;
        if (!f || !l) return Usage(env, cmd, "--years wants FIRST,LAST: " + a.years);
        // The order is compared only when both years are above 0, because 0 leaves a side open:
        // "1990,0" passes, while "2000,1990" and "-1,2000" are refused.
        if (*f < 0 || *l < 0 || (*f > 0 && *l > 0 && *f > *l))
            return Usage(env, cmd,
                         "--years wants FIRST,LAST: years from 1 (0 leaves a side open), FIRST "
                         "not after LAST");
        opts.Limit = true;
        opts.First = *f;
        opts.Last = *l;
    }
    if (a.dmes != 0 && (a.dmes < 2 || a.dmes > 10)) return Usage(env, cmd, "--dmes is 2 to 10");
    ctx = MakeContext(env);
    if (const int rc = a.section.Open(*ctx, env, cmd); rc != 0) return rc;
    // A dmes of 0 counts as not given, which is why the range check above lets it through.
    opts.DMes = a.dmes ? a.dmes : ctx->Cfg().dMes;
    VDbSection& sec = ctx->Section();
    VTabSet& set = ctx->TabSet();
    int slot = a.slot;
    if (slot == 0) {
        // Slots count from 1 and DbTabs from 0, so slot k is entry k - 1. With NumTabs 5 the
        // search tries slots 2, 3 and 4 and keeps the first whose DispKind is 0.
        for (int k = 2; k < set.NumTabs && slot == 0; ++k)
            if (sec.DbTabs[static_cast<size_t>(k - 1)].DispKind == 0) slot = k;
        if (slot == 0) {
            env.err << "korvat-cli " << cmd << ": the section has no table shown as a "
                    << "completeness diagram\n";
            return kFailed;
        }
    }
    // A slot found by the search passes through here as well as a typed one. The range is tested
    // first because slot - 1 indexes DbTabs right after.
    if (slot < 2 || slot >= set.NumTabs || !ctx->Choosable(slot))
        return Usage(env, cmd, "no periods table in slot " + std::to_string(slot));
    const SDbTab& e = sec.DbTabs[static_cast<size_t>(slot - 1)];
    if (e.DispKind != 0)
        return Usage(env, cmd,
                     "slot " + std::to_string(slot) + " is not shown as a completeness diagram");
    int n = 0, t = 0;
    // n is the distance from the periods table to its gap table: slot 3 with n = 1 takes the gaps
    // from slot 4. A gap slot that is out of range or cannot be chosen is passed over, and the run
    // goes on without it.
    if (ParseFulGapParm(e.DispParm, n, t) && slot + n < set.NumTabs && ctx->Choosable(slot + n)) {
        if (ctx->ChooseTable(slot + n) != 0) return kFailed;
    }
    if (ctx->ChooseTable(slot) != 0) return kFailed;

    SKeyList keys;
    if (const int rc = ResolveStations(a, *ctx, env, cmd, keys); rc != 0) return rc;
    if (const int rc = PrepareQuery(a, *ctx, env, cmd); rc != 0) return rc;
    if (ctx->Run(keys.Keys, a.noHideKey) != 0) return kFailed;

    const auto& res = ctx->ResTabs;
    SFulGapTable gaps;
    // n keeps its value even when the gap table was not chosen above, so the result is tested
    // again here; gaps stays empty unless that slot holds a table.
    if (n > 0 && static_cast<size_t>(slot + n) < res.size() &&
        res[static_cast<size_t>(slot + n)].table)
        gaps = SFulGapTable::Of(*res[static_cast<size_t>(slot + n)].table,
                                res[static_cast<size_t>(slot + n)].used);
    const SResTab& p = res[static_cast<size_t>(slot)];
    SFulGapMetrics m;
    // Without fonts the metrics keep their default-constructed values. With them, the
    // substitutions are registered before the table font is converted and measured.
    if (fonts) {
        RegisterFontSubstitutions();
        m = SFulGapMetrics::Of(ToQFont(ctx->VieParm.TabFont));
    }
    // The diagram receives the address of the context's error object, so the caller must keep ctx
    // alive for as long as it uses fg.
    fg = std::make_unique<VFulGap>(SFulGapTable::Of(*p.table, p.used), std::move(gaps), e.DispParm,
                                   sec.ObjKeyLng, m, &ctx->Err());
    fg->Build(opts);
    return 0;
}

namespace {

struct DiagramArgs : FulGapArgs {
    // An empty string means that this output was not asked for; RunDiagram wants at least one of
    // the three.
    std::string out, legendOut, hint;
};

// The picture formats by their extension; empty for any other.
std::string PictureFormat(std::string_view path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a folder name: "out.d/pic" has no extension, while
    // "out.d/pic.PNG" gives "png".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    const std::string ext = LowerCase(path.substr(dot + 1));
    if (ext == "bmp" || ext == "png") return ext;
    if (ext == "jpg" || ext == "jpeg") return "jpg";
    return {};
}

int RunDiagram(const DiagramArgs& a, Env& env) {
    if (a.out.empty() && a.legendOut.empty() && a.hint.empty())
        return Usage(env, "diagram", "give --out, --legend-out or --hint");
    // The extensions are tested before the run, so an unsupported one is reported without opening
    // the section.
    for (const std::string* f : {&a.out, &a.legendOut})
        if (!f->empty() && PictureFormat(*f).empty())
            return Usage(env, "diagram", "a picture is a .bmp, .jpg or .png file: " + *f);
    int hx = 0, hy = 0;
    if (!a.hint.empty()) {
        const auto parts = Split(a.hint, ',');
        const auto x = parts.size() == 2 ? StrToInt(Trim(parts[0])) : std::nullopt;
        const auto y = parts.size() == 2 ? StrToInt(Trim(parts[1])) : std::nullopt;
        if (!x || !y) return Usage(env, "diagram", "--hint wants X,Y: " + a.hint);
        hx = *x;
        hy = *y;
    }
    // Declared before fg so that it is destroyed after it, also on the early returns below.
    std::unique_ptr<VAppContext> ctx;
    std::unique_ptr<VFulGap> fg;
    if (const int rc = RunFulGap(a, env, "diagram", true, ctx, fg); rc != 0) return rc;
    // This check takes the opened context, so it cannot come before RunFulGap. Both paths are
    // tested before either picture is written, so that a refusal for the second does not leave the
    // first behind.
    for (const std::string* f : {&a.out, &a.legendOut})
        if (RefuseOverInputs(ctx->Err(), f->empty() ? std::string() : ArgPath(*f), a.InputFiles(),
                             ctx.get()) != 0)
            return kFailed;
    // The composite is as wide as the legend when the diagram is narrower.
    QSize size(std::max(VFulGapPicture::Legend().width(), fg->KeyWidth() + fg->DiagWidth()),
               VFulGapPicture::Legend().height() + fg->HeadHeight() + fg->DiagHeight());
    if (!a.out.empty()) {
        const std::string path = ArgPath(a.out);
        bool cut = false;
        const QImage pic = VFulGapPicture(*fg).Composite(&cut);
        // The closing report gives the size of the picture really made; the size computed above
        // stands only when no --out was given.
        size = pic.size();
        if (!SaveFulGapPicture(pic, path, PictureFormat(path))) {
            ctx->Err().PutErr(kMsgPictureNotWritten, DisplayPath(path));
            return kFailed;
        }
        // A cut picture has been written by now, so it is only reported and the function goes on
        // to return 0.
        if (cut) ctx->Err().PutErr(kMsgPictureCut, DisplayPath(path));
    }
    if (!a.legendOut.empty()) {
        const std::string path = ArgPath(a.legendOut);
        if (!SaveFulGapPicture(VFulGapPicture::Legend(), path, PictureFormat(path))) {
            ctx->Err().PutErr(kMsgPictureNotWritten, DisplayPath(path));
            return kFailed;
        }
    }
    if (!a.hint.empty()) {
        const std::string h = fg->Hint(hx, hy);
        PutText(env.out, h);
        env.out << "\n";
    }
    env.out << "rows " << fg->Rows() << ", years "
            << (fg->Y1() >= fg->Y0() ? std::to_string(fg->Y0()) + "-" + std::to_string(fg->Y1())
                                     : std::string("none"))
            << ", picture " << size.width() << "x" << size.height() << "\n";
    return 0;
}

}  // namespace

void AddDiagram(CLI::App& app, Env& env) {
    // The callback keeps a share of the arguments, because CLI11 fills them and runs the callback
    // after this function has returned.
    auto a = std::make_shared<DiagramArgs>();
    CLI::App* sub = app.add_subcommand(
        "diagram",
        "Run a selection with a periods table and its gap table and save the data completeness\n"
        "diagram (legend, headers, row keys and cells) as a 24-bit BMP, a JPEG or a PNG.");
    a->AddFulGap(sub);
    sub->add_option("--out", a->out, "the picture: FILE.bmp, FILE.jpg or FILE.png");
    sub->add_option("--legend-out", a->legendOut, "the colour legend as a picture");
    sub->add_option("--hint", a->hint, "print the hint at the diagram's pixel X,Y");
    sub->callback([a, &env] {
        std::string problem;
        if (!a->Collect(problem)) {
            env.status = Usage(env, "diagram", problem);
            return;
        }
        Guarded(env, "diagram", [&] { return RunDiagram(*a, env); });
    });
}

}  // namespace korvat::cli
