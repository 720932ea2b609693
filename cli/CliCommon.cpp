/*
 * Converts what is typed on a command line into engine paths and settings, and engine text back
 * into UTF-8 for the streams. Option groups work in two phases: Add registers them while the
 * command line is being built, and Open or Collect reads the filled values once it has been
 * parsed. A command makes its context first, since opening a section and refusing an output both
 * report through it. Failures come back as a status, with the message already written.
 */
#include "cli/CliCommon.h"

#include <filesystem>

#include "messages/MsgCodes.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/Text.h"
#include "session/VAppContext.h"

namespace korvat::cli {

std::string ArgPath(const std::string& arg) {
    std::filesystem::path p(arg);
    if (p.is_relative()) {
        std::error_code ec;
        // The error_code form does not throw: if the current folder cannot be read it yields an
        // empty path, and the argument stays relative.
        p = std::filesystem::current_path(ec) / p;
    }
    return EnginePath(p);
}

std::string FolderOf(const std::string& path) {
    const std::string dir = ExtractFilePath(path);
    return dir.empty() ? std::string("./") : dir;
}

std::string Extension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name: in "data.v2/list" the dot is at 4 and
    // the slash at 7, so the result is empty.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return UpperCase(path.substr(dot));
}

void PutText(std::ostream& os, std::string_view cp1251) { os << ToUtf8(cp1251); }

std::string ShowPath(std::string_view enginePath) { return ToUtf8(DisplayPath(enginePath)); }

std::unique_ptr<VAppContext> MakeContext(Env& env) {
    // The callback keeps this pointer for as long as the context lives, so the stream must outlive
    // the context.
    std::ostream* err = &env.err;
    return std::make_unique<VAppContext>(
        ProgramFolder(), [err](int code, const std::string& text, const MsgLibrary*) {
            *err << "[" << code << "] " << ToUtf8(text) << "\n";
            err->flush();
        });
}

int RefuseOverInputs(VError& err, std::string_view out, const std::vector<std::string>& inputs,
                     const VAppContext* ctx) {
    // No output file was asked for, so there is nothing to refuse.
    if (out.empty()) return 0;
    if (ctx && ctx->IsSectionFile(out)) {
        err.PutErr(kMsgResultIsSectionFile, DisplayPath(out));
        return kFailed;
    }
    for (const auto& in : inputs) {
        if (SameFile(in, out)) {
            err.PutErr(kMsgResultIsReadFile, DisplayPath(out));
            return kFailed;
        }
    }
    return 0;
}

int Usage(Env& env, const std::string& cmd, const std::string& text) {
    env.err << "korvat-cli " << cmd << ": " << text << "\n";
    return kUsage;
}

void SectionArgs::Add(CLI::App* sub) {
    sub->add_option("--config", config, "main configuration file (Korvat.ini)");
    sub->add_option("--section", section, "database section named in the configuration");
    sub->add_option("--db-part", dbPart, "section list file (DB_Part.ini) of a database section");
}

int SectionArgs::Open(VAppContext& ctx, Env& env, const std::string& cmd) const {
    const bool byConfig = !config.empty() || !section.empty();
    // The first test is true when both ways are given or neither is; the second catches half a
    // pair. With --config alone the first is false, and the empty section triggers the refusal.
    if (byConfig == !dbPart.empty() || (byConfig && (config.empty() || section.empty()))) {
        return Usage(env, cmd, "give --config and --section, or --db-part");
    }
    if (byConfig) {
        const std::string cfg = ArgPath(config);
        if (!FileExists(cfg)) {
            ctx.Err().PutErr(DirectoryExists(cfg) ? kMsgNotRegularFile : kMsgFileOrFolderNotFound,
                             cfg);
            return kFailed;
        }
        if (ctx.LoadConfig(cfg) != 0) return kFailed;
        return ctx.OpenSection(FromUtf8(section)) == 0 ? 0 : kFailed;
    }
    return ctx.OpenDbPart(ArgPath(dbPart)) == 0 ? 0 : kFailed;
}

void CondOptions::Add(CLI::App* sub, const std::string& condForm) {
    sub_ = sub;
    // One value per occurrence, all kept, so the results line up one to one with the option's
    // entries in parse_order, which Collect relies on.
    cond_ = sub->add_option("--cond")
                ->description("row condition " + condForm + " (repeatable)")
                ->allow_extra_args(false)
                ->expected(1)
                ->take_all();
    link_ = sub->add_option("--link", "link of the condition before it: & | or ;")
                ->allow_extra_args(false)
                ->expected(1)
                ->take_all();
}

bool CondOptions::Collect(std::vector<CondArg>& conds, std::string& problem) const {
    const auto& condValues = cond_->results();
    const auto& linkValues = link_->results();
    size_t ci = 0, li = 0;
    bool linked = true;  // the last --cond has its link already
    // The values sit in two separate lists; only the parse order tells which link follows which
    // condition. "--cond A --link & --cond B" gives A with '&' and B with the default ';'.
    for (const CLI::Option* o : sub_->parse_order()) {
        if (o == cond_ && ci < condValues.size()) {
            conds.push_back({condValues[ci++], ';'});
            linked = false;
        } else if (o == link_ && li < linkValues.size()) {
            const std::string& v = linkValues[li++];
            // A second --link after the same --cond is refused too, because linked is already
            // true.
            if (conds.empty() || linked || v.size() != 1 ||
                std::string_view("&|;").find(v[0]) == std::string_view::npos) {
                problem = "--link takes &, | or ; right after a --cond";
                return false;
            }
            conds.back().link = v[0];
            linked = true;
        }
    }
    return true;
}

}  // namespace korvat::cli
