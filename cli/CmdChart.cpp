// korvat-cli chart: a selection run, then the chart of one result table as the chart window
// saves it after "Нарисовать все" (or after clicks on the rows given), or the chart model
// as text.
#include <QGuiApplication>

#include <memory>

#include "charts/VChartModel.h"
#include "charts/VChartPaint.h"
#include "charts/VRadPicture.h"
#include "cli/RunArgs.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/PathNormal.h"
#include "platform/Text.h"
#include "query/VTabSet.h"
#include "selection/VDbSection.h"
#include "selection/VSelObjCat.h"
#include "session/VAppContext.h"

namespace korvat::cli {

namespace {

// The size and rows stay as typed until RunChart parses them, so a bad value ends as a usage
// message before any section is opened.
struct ChartArgs : RunArgs {
    std::string out, size = "800x600", rows;
    std::vector<int> add;
    int slot = 0;
    bool data = false;
};

// Sets w and h only on success. "800x600" is cut at index 3 into 800 and 600; both limits, 64 and
// 10000, are themselves accepted.
bool ParseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto a = StrToInt(s.substr(0, x));
    const auto b = StrToInt(s.substr(x + 1));
    if (!a || !b || *a < 64 || *b < 64 || *a > 10000 || *b > 10000) return false;
    w = *a;
    h = *b;
    return true;
}

// "1,3,7": row numbers from 1.
bool ParseRows(const std::string& s, std::vector<int>& rows) {
    // Numbers become zero-based in the order given, so "1,3,7" gives 0, 2, 6. On failure the parts
    // before the bad one are already in rows, and the caller must drop them.
    for (auto part : Split(s, ',')) {
        const auto n = StrToInt(std::string(Trim(part)));
        if (!n || *n < 1) return false;
        rows.push_back(*n - 1);
    }
    return !rows.empty();
}

// Works from cheap checks to costly ones: the arguments, then the section, the selection run, the
// model, and output last. Any failure before the output stage therefore leaves no picture and no
// listing behind.
int RunChart(const ChartArgs& a, Env& env) {
    const char* cmd = "chart";
    if (a.out.empty() && !a.data) return Usage(env, cmd, "give --out FILE or --data (or both)");
    std::optional<PictureFormat> format;
    if (!a.out.empty()) {
        format = PictureFormatOf(a.out);
        if (!format) return Usage(env, cmd, "--out names a .bmp, .png or .svg file");
    }
    int width = 0, height = 0;
    if (!ParseSize(a.size, width, height))
        return Usage(env, cmd, "--size is WIDTHxHEIGHT, each from 64 to 10000");
    std::vector<int> rows;
    if (!a.rows.empty() && !ParseRows(a.rows, rows))
        return Usage(env, cmd, "--rows wants row numbers from 1, separated by commas");
    if (const int rc = CheckStationSource(a, env, cmd); rc != 0) return rc;
    auto ctx = MakeContext(env);
    if (const int rc = a.section.Open(*ctx, env, cmd); rc != 0) return rc;
    // Checked once the section is open, because its files count among the inputs, and before the
    // run, so that a refusal costs no work.
    if (!a.out.empty() &&
        RefuseOverInputs(ctx->Err(), ArgPath(a.out), a.InputFiles(), ctx.get()) != 0)
        return kFailed;
    VTabSet& set = ctx->TabSet();
    const auto& entries = ctx->Section().DbTabs;
    // Slot s is described by entries[s - 1], so slot 2 reads entries[1]. The range tests come
    // first and short-circuit, which keeps the index valid.
    auto chartSlot = [&](int s) {
        return s >= 2 && s < set.NumTabs && static_cast<size_t>(s - 1) < entries.size() &&
               entries[static_cast<size_t>(s - 1)].DispKind == 1;
    };
    if (!chartSlot(a.slot))
        return Usage(env, cmd, "slot " + std::to_string(a.slot) + " is not a table with a chart");
    for (int s : a.add) {
        if (!chartSlot(s) || s == a.slot)
            return Usage(env, cmd,
                         "--add: slot " + std::to_string(s) + " is not another table with a chart");
    }

    SKeyList keys;
    if (const int rc = ResolveStations(a, *ctx, env, cmd, keys); rc != 0) return rc;
    // The tables have to be chosen before the run, which fills their results; the main one goes
    // first.
    if (ctx->ChooseTable(a.slot) != 0) return kFailed;
    for (int s : a.add)
        if (ctx->ChooseTable(s) != 0) return kFailed;
    if (const int rc = PrepareQuery(a, *ctx, env, cmd); rc != 0) return rc;
    if (ctx->Run(keys.Keys, a.noHideKey) != 0) return kFailed;

    // Results are indexed by the slot itself, unlike the entries, which start one lower.
    auto copy = [&](int s) {
        const SDbTab& e = entries[static_cast<size_t>(s - 1)];
        return CopyChartTable(*ctx->ResTabs[static_cast<size_t>(s)].table, s, e.TSHORT, e.DispParm);
    };
    // This has to precede the first copy, which dereferences the table pointer. A selection that
    // found nothing ends here with a message.
    if (!ctx->ResTabs[static_cast<size_t>(a.slot)].table ||
        ctx->ResTabs[static_cast<size_t>(a.slot)].table->NLines() == 0) {
        ctx->Err().PutErr(kMsgTableEmpty, "");
        return kFailed;
    }
    VChartModel model(copy(a.slot));
    if (!a.add.empty()) {
        std::vector<SChartTable> added;
        for (int s : a.add) {
            SChartTable t = copy(s);
            // Each added table is compared with the main one already in the model, and one
            // mismatch stops the command.
            if (!model.Offerable(t)) {
                env.err << "korvat-cli chart: slot " << s << " is not drawn like slot " << a.slot
                        << " (other columns, captions or kind)\n";
                return kFailed;
            }
            added.push_back(std::move(t));
        }
        if (added.size() > 5) {
            ctx->Err().PutErr(kMsgAtMostFiveTables, "");
            return kFailed;
        }
        // Unlike the refusals above, tables rejected here are only counted in a message; the chart
        // is still made from the rest.
        if (const int rejected = model.SetAdded(std::move(added)); rejected > 0)
            ctx->Err().PutErr(kMsgTablesNotShownUnit, std::to_string(rejected));
    }
    if (rows.empty()) {
        model.PaintAll();
    } else {
        for (int r : rows) {
            // Rows can be checked only now that the table's length is known. The message adds 1
            // back to show the number as typed.
            if (r >= model.Rows()) {
                env.err << "korvat-cli chart: the table has " << model.Rows() << " rows, no row "
                        << r + 1 << "\n";
                return kFailed;
            }
            model.ClickRow(r);
        }
    }
    // The description is written before the picture, so it is still printed when saving fails.
    if (a.data) PutText(env.out, model.Describe());
    if (format) {
        const QFont font = QGuiApplication::font();
        // Stays null for the other chart kinds, and SaveChart is then given a null pointer. For
        // 800x600 the radial plot is 832x632, which makes an 800x600 picture.
        std::unique_ptr<VRadPicture> rad;
        if (model.Kind() == ChartKind::Radial) {
            // The picture saved is WIDTH x HEIGHT: the plot it is made for is 32 larger.
            rad = std::make_unique<VRadPicture>(width + 32, height + 32, model.NCol(),
                                                model.Main().Disp.CapWidth,
                                                model.Main().Disp.HeadLine, font);
            rad->Repaint(model);
        }
        const std::string path = ArgPath(a.out);
        if (!SaveChart(model, rad.get(), QSize(width, height), path, *format, font)) {
            ctx->Err().PutErr(kMsgPictureNotWritten, DisplayPath(path));
            return kFailed;
        }
        // With --data the output stream carries the description alone, so the path is left out.
        if (!a.data) env.out << ShowPath(path) << "\n";
    }
    return 0;
}

}  // namespace

void AddChart(CLI::App& app, Env& env) {
    // The callback runs during parsing, after this function has returned; its shared pointer keeps
    // the option targets alive until then.
    auto a = std::make_shared<ChartArgs>();
    CLI::App* sub = app.add_subcommand(
        "chart",
        "Run a selection and save the chart of one result table (DISPLAY=Chart) as the chart\n"
        "window saves it after \"draw all\": lines or bars over the axes, or the radial picture.");
    a->Add(sub, false);
    sub->add_option("--slot", a->slot, "slot of the table whose chart is drawn")->required();
    sub->add_option("--rows", a->rows, "row numbers from 1 to draw, in this order (default: all)");
    // Each --add takes a single value, so several tables need the option repeated, as in "--add 3
    // --add 4".
    sub->add_option("--add", a->add, "slots of tables drawn beside it (up to five)")
        ->allow_extra_args(false);
    sub->add_option("--size", a->size, "WIDTHxHEIGHT of the picture (default 800x600)");
    sub->add_option("--out", a->out, "picture file: .bmp (24-bit), .png or .svg");
    sub->add_flag("--data", a->data,
                  "print the chart model: description, axes, series and their points");
    sub->callback([a, &env] {
        std::string problem;
        // The callback returns nothing, so the usage status goes through env, as Guarded does with
        // the status of the work.
        if (!a->Collect(problem)) {
            env.status = Usage(env, "chart", problem);
            return;
        }
        Guarded(env, "chart", [&] { return RunChart(*a, env); });
    });
}

}  // namespace korvat::cli
