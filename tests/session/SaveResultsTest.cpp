// The one save path of the save window and korvat-cli select (SaveResultFiles), as one
// table of cases over a small section: the names, the refusal of the files the session
// reads, the questions before replacing, and all or nothing; then the HTML header.
#include "session/SaveResults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "TestUtil.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "session/VAppContext.h"
#include "table/TextMetrics.h"
#include "table/VTabMemFile.h"
#include "tdl/VTdl.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

// Every file under a folder with its bytes (links as the text they point to).
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    if (!fs::exists(root)) return files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string rel = fs::relative(it->path(), root).generic_string();
        if (it->is_symlink()) {
            files[rel] = "-> " + fs::read_symlink(it->path()).string();
            it.disable_recursion_pending();
        } else if (it->is_directory()) {
            files[rel + "/"] = "";
        } else {
            files[rel] = test::ReadAll(it->path());
        }
    }
    return files;
}

// The catalogue (slot 1), a yearly table (slot 2, "Years") and a second table whose data
// file has the same name in another folder (slot 3, "Again"); the run asks for 10003 and
// 10001.
class SavePathTest : public test::ProgramFolderTest {
  protected:
    void SetUp() override {
        for (const char* d : {"sec/tdl", "sec/data/other", "out"})
            fs::create_directories(root.Path() / d);
        Ddl("sec/tdl", "CAT",
            "RECORD C;\n KEY(I) ST FA(5) PA(5);\n MIT NAME FA(8) PA(8); // Name\nEND C;\n");
        Ddl("sec/data", "CAT",
            "RECORD C;\n KEY(I) ST FA(5) PA(5);\n MIT NAME FA(8) PA(8); // Name\nEND C;\n");
        Ddl("sec/tdl", "T",
            "RECORD T;\n KEY(I) ST FA(5) PA(5);\n KEY(I) GOD FA(4) PC(4);\n MIT V FA(5) "
            "PC(5,1); // Value\nEND T;\n");
        test::WriteAll(root.Path() / "sec/data/cat.txt",
                       "10001 Moscow   \r\n10002 Tver     \r\n10003 Oka      \r\n");
        test::WriteAll(root.Path() / "sec/data/t.txt",
                       "10001 1950   1.5 \r\n10003 1955   0.5 \r\n10001 1951   2.5 \r\n");
        test::WriteAll(root.Path() / "sec/data/other/t.txt", "10001 1990   9.0 \r\n");
        test::WriteAll(
            root.Path() / "sec/DB_Part.ini",
            "[PATH]\r\nPATHTDL=tdl\r\nPATHDDL=tdl\r\n[COM]\r\nFAMCAT=CAT\r\nPATHCAT="
            "data\\cat.txt\r\nOBJKEYFRM=aaaaa\r\n[Cat]\r\n[Years]\r\nFAMILY=T\r\n"
            "PATHDAT=data\\t.txt\r\n[Again]\r\nFAMILY=T\r\nPATHDAT=data\\other\\t.txt\r\n");
        ctx = std::make_unique<VAppContext>(
            std::string(KORVAT_BIN) + "/",
            [this](int code, const std::string& text, const MsgLibrary*) {
                codes.push_back(code);
                messages += ToUtf8(text) + "\n";
            });
        ASSERT_EQ(ctx->OpenDbPart(root.Engine("sec/DB_Part.ini")), 0) << messages;
        ASSERT_EQ(ctx->ChooseAllTables(), 0);
        ASSERT_EQ(ctx->Run({"10003", "10001"}, false), 0) << messages;
    }
    void Ddl(const std::string& folder, const std::string& family, const std::string& text) {
        test::WriteAll(root.Path() / folder / (family + ".ddl"), text);
        VTdl(root.Engine(folder + "/" + family + ".ddl"), root.Engine(folder), nullptr).SaveTdl();
    }
    test::TempDir root;
    std::unique_ptr<VAppContext> ctx;
    std::vector<int> codes;
    std::string messages;  // UTF-8
};

struct SaveCase {
    const char* name;
    ResFormat format;
    // The folder of the proposed names (relative to the root), or, when files is given,
    // the files as typed in the window (slot, relative to the root).
    std::string folder;
    std::vector<std::pair<int, std::string>> files;
    // Put there before saving (the context given, for a key file read).
    std::function<void(const fs::path& root, VAppContext& ctx)> plant;
    std::vector<ReplaceAnswer> answers;  // empty: no question is asked
    int rc;
    std::vector<std::string> saved;    // relative to the root, in slot order
    std::vector<std::string> renamed;  // those of them that got a slot suffix
    const char* says = "";             // a part of the message (UTF-8)
};

const std::string kYears =
    "10003 Oka      1955   0.5 \r\n10001 Moscow   1950   1.5 \r\n"
    "10001 Moscow   1951   2.5 \r\n";

TEST_F(SavePathTest, NamesRefusalsQuestionsAndAllOrNothing) {
    const auto linkTo = [](const char* target, const char* link, bool symbolic) {
        return [=](const fs::path& r, VAppContext&) {
            if (symbolic)
                fs::create_symlink(r / target, r / link);
            else
                fs::create_hard_link(r / target, r / link);
        };
    };
    const auto old = [](std::vector<const char*> names) {
        return [=](const fs::path& r, VAppContext&) {
            for (const char* n : names) test::WriteAll(r / n, "old");
        };
    };
    const SaveCase cases[] = {
        {"proposed names: a data file name shared gets the slot",
         ResFormat::Text,
         "out",
         {},
         nullptr,
         {},
         0,
         {"out/cat.txt", "out/t.txt", "out/t_3.txt"},
         {"out/t_3.txt"}},
        {"proposed names in another format",
         ResFormat::Csv,
         "out",
         {},
         nullptr,
         {},
         0,
         {"out/cat.csv", "out/t.csv", "out/t_3.csv"},
         {"out/t_3.csv"}},
        {"typed names: without case, and a suffix already taken gets a further number",
         ResFormat::Text,
         "",
         {{1, "out/t.txt"}, {2, "out/T.TXT"}, {3, "out/t_2.txt"}},
         nullptr,
         {},
         0,
         {"out/t.txt", "out/T_2.TXT", "out/t_2_3.txt"},
         {"out/T_2.TXT", "out/t_2_3.txt"}},
        {"typed names: one folder spelt two ways",
         ResFormat::Text,
         "",
         {{1, "out/a.txt"}, {2, "out/../out/./a.txt"}},
         nullptr,
         {},
         0,
         {"out/a.txt", "out/../out/./a_2.txt"},
         {"out/../out/./a_2.txt"}},
        {"the section's data folder",
         ResFormat::Text,
         "sec/data",
         {},
         nullptr,
         {},
         2381,
         {},
         {},
         "cat.txt"},
        {"the data folder in other letters",
         ResFormat::Text,
         "SEC/Data/",
         {},
         nullptr,
         {},
         2381,
         {},
         {}},
        {"the data folder through ..",
         ResFormat::Text,
         "sec/tdl/../data",
         {},
         nullptr,
         {},
         2381,
         {},
         {}},
        {"the data folder through a symbolic link",
         ResFormat::Text,
         "alias",
         {},
         linkTo("sec/data", "alias", true),
         {},
         2381,
         {},
         {}},
        {"a result name that is a hard link to a data file",
         ResFormat::Text,
         "out",
         {},
         linkTo("sec/data/t.txt", "out/t.txt", false),
         {},
         2381,
         {},
         {}},
        {"a result name that is a symbolic link to a description",
         ResFormat::Text,
         "",
         {{2, "out/x.txt"}},
         linkTo("sec/tdl/T.ddl", "out/x.txt", true),
         {},
         2381,
         {},
         {}},
        {"no to the first, yes for all: one question less",
         ResFormat::Text,
         "out",
         {},
         old({"out/cat.txt", "out/t.txt", "out/t_3.txt"}),
         {ReplaceAnswer::No, ReplaceAnswer::YesAll},
         0,
         {"out/t.txt", "out/t_3.txt"},
         {"out/t_3.txt"}},
        {"cancel: nothing replaced, nothing written",
         ResFormat::Csv,
         "out",
         {},
         old({"out/t.csv"}),
         {ReplaceAnswer::Cancel},
         0,
         {},
         {}},
        {"a folder where a file must go: nothing written, the table named",
         ResFormat::Csv,
         "out",
         {},
         [](const fs::path& r, VAppContext&) {
             test::WriteAll(r / "out/cat.csv", "old");
             fs::create_directories(r / "out/t.csv");
         },
         {},
         2436,
         {},
         {},
         "\"Years\""},
        {"a folder that is not there: nothing written, the system's reason",
         ResFormat::Html,
         "",
         {{1, "out/first.htm"}, {2, "out/missing/x.htm"}, {3, "out/last.htm"}},
         nullptr,
         {},
         2436,
         {},
         {},
         "нет такого файла или папки"},
        // Last: the session remembers the key files it read.
        {"a key file the session read",
         ResFormat::Text,
         "out",
         {},
         [](const fs::path& r, VAppContext& c) {
             test::WriteAll(r / "out/t.txt", "10001\n");
             std::vector<std::string> keys;
             ASSERT_EQ(c.ReadKeyFile(EnginePath(r / "out/t.txt"), keys), 0);
         },
         {},
         2381,
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root.Path() / "out");
        fs::remove(root.Path() / "alias");
        fs::create_directories(root.Path() / "out");
        codes.clear();
        messages.clear();
        if (c.plant) c.plant(root.Path(), *ctx);
        const auto section = Snapshot(root.Path() / "sec");
        const auto before = Snapshot(root.Path() / "out");
        SSaveRequest r;
        r.Format = c.format;
        if (c.files.empty()) {
            r.Targets = ResultTargets(*ctx, root.Engine(c.folder), c.format);
        } else {
            for (const auto& [slot, file] : c.files) r.Targets.push_back({slot, root.Engine(file)});
        }
        size_t asked = 0;
        if (!c.answers.empty()) {
            r.Replace = [&](const std::string&) {
                return c.answers[std::min(asked++, c.answers.size() - 1)];
            };
        }
        std::vector<SSavedResult> saved;
        EXPECT_EQ(SaveResultFiles(*ctx, r, saved), c.rc) << messages;
        if (c.rc) {
            EXPECT_EQ(codes, std::vector<int>{c.rc});
        }
        EXPECT_NE(messages.find(c.says), std::string::npos) << messages;
        std::vector<std::string> files, renamed;
        for (const auto& f : saved) {
            const std::string rel = f.File.substr(root.Engine().size() + 1);
            files.push_back(rel);
            if (f.Renamed) renamed.push_back(rel);
        }
        EXPECT_EQ(files, c.saved);
        EXPECT_EQ(renamed, c.renamed);
        EXPECT_EQ(asked, c.answers.size());
        // The section is never touched; a save that failed or wrote nothing leaves the
        // folder as it was, with no temporary file.
        EXPECT_EQ(Snapshot(root.Path() / "sec"), section);
        if (saved.empty()) {
            EXPECT_EQ(Snapshot(root.Path() / "out"), before);
        }
        // What was written is the result, byte for byte; what was kept is as it was.
        for (const auto& f : saved) {
            const std::string text = test::ReadAll(NativePath(f.File));
            if (f.Slot == 2 && c.format == ResFormat::Text) {
                EXPECT_EQ(text, kYears);
            }
            EXPECT_NE(text, "old") << f.File;
        }
        if (c.answers.size() == 2) {
            EXPECT_EQ(test::ReadAll(root.Path() / "out/cat.txt"), "old");
        }
    }
    // Nothing run (or a section closed): nothing to save.
    ctx->ResTabs.clear();
    SSaveRequest none;
    none.Targets = ResultTargets(*ctx, root.Engine("out"), ResFormat::Text);
    EXPECT_TRUE(none.Targets.empty());
    std::vector<SSavedResult> saved;
    EXPECT_EQ(SaveResultFiles(*ctx, none, saved), 2351);
}

// A header laid out in wider cells, as a window's canvas would.
class WideMetrics : public VTextMetrics {
  public:
    int Height(const SFontDesc&, std::string_view) const override { return 13; }
    int Width(const SFontDesc&, std::string_view text) const override {
        return 7 * static_cast<int>(text.size());
    }
};

// The HTML is in the fonts of the view parameters, under the same header whether a result
// window formed its cells or not; the window's cells stay as they were.
TEST_F(SavePathTest, TheHtmlHeaderHasTheViewFontsWhetherAWindowFormedItOrNot) {
    auto save = [&](const std::string& folder) {
        fs::create_directories(root.Path() / folder);
        SSaveRequest r;
        r.Format = ResFormat::Html;
        r.Targets = ResultTargets(*ctx, root.Engine(folder), ResFormat::Html);
        std::vector<SSavedResult> saved;
        EXPECT_EQ(SaveResultFiles(*ctx, r, saved), 0) << messages;
        EXPECT_EQ(saved.size(), 3u);
        return test::ReadAll(root.Path() / folder / "t.htm");
    };
    VTabMemFile& years = *ctx->ResTabs[2].table;
    ASSERT_TRUE(years.HeadCells.empty());
    const std::string plain = save("a");
    EXPECT_NE(plain.find("<p align=left style=\"font-size:10pt\"><b>"), std::string::npos) << plain;
    EXPECT_NE(plain.find("<THEAD bgcolor=#FFFFE1 style=\"font-family:'MS Sans "
                         "Serif';font-size:8pt\">"),
              std::string::npos);
    EXPECT_NE(plain.find("<TBODY valign=top style=\"font-family:'Courier "
                         "New';font-size:9pt;text-align:right\">"),
              std::string::npos);
    EXPECT_NE(plain.find("<TD>10003<TD>Oka     <TD>1955<TD>  0.5"), std::string::npos) << plain;
    // A result window's cells: the same file, and the window keeps its geometry.
    years.FormHeadDsc(WideMetrics());
    const auto cells = years.HeadCells;
    EXPECT_EQ(save("b"), plain);
    ASSERT_EQ(years.HeadCells.size(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(years.HeadCells[i].W, cells[i].W) << i;
        EXPECT_EQ(years.HeadCells[i].H, cells[i].H) << i;
    }
    // Other view fonts, other header.
    ctx->VieParm.HeadFont = SFontDesc{"Arial", 12, 204, 0};
    const std::string arial = save("c");
    EXPECT_NE(arial.find("font-family:'Arial';font-size:12pt"), std::string::npos);
    EXPECT_EQ(arial.find("font-family:'MS Sans Serif'"), std::string::npos);
}

}  // namespace
}  // namespace korvat
