/*
 * Checks how a record description turns into columns and captions, and how the tables and line
 * lists built on such layouts behave. The layout cases write a description into a temporary
 * folder, parse it and compare the offsets, widths, kinds and caption entries. The table cases
 * then load data lines against a layout, or take ready fields and captions, and go on to stepping,
 * sorting, narrowing, faults and a text dump. The last case loads a large text from a file and
 * from memory and expects the same lines from both.
 */
#include "table/VTabMemFile.h"

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "messages/Protocol.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"

namespace korvat {
namespace {

// Writes a description (UTF-8 here, CP1251 in the file) and builds its layout.
class LayoutTest : public test::ProgramFolderTest {
  protected:
    // Always writes to t.ddl, so a second call in one test replaces the first description; a
    // layout built earlier is still compared afterwards.
    VTabTdl Layout(const std::string& utf8, std::optional<std::string> def = std::nullopt) {
        test::WriteAll(dir.Path() / "t.ddl", W(utf8));
        return VTabTdl(dir.Engine("t.ddl"), dir.Engine(), std::move(def), nullptr);
    }
    // Gives the names in column order, so one comparison shows which columns exist, their order
    // and the suffixes of repeated ones.
    std::vector<std::string> Names(const VTabTdl& t) {
        std::vector<std::string> r;
        for (const auto& f : t.Flds) r.push_back(f.Name);
        return r;
    }
    // A member, so the files exist for as long as the test body uses layouts and tables that name
    // them; gtest makes a new fixture, and so an empty folder, for each test.
    test::TempDir dir;
};

TEST_F(LayoutTest, ColumnsFromPrintFormats) {
    const VTabTdl t = Layout(
        "RECORD R; // Таблица|Температура и давление\n"
        " KEY(I) STATION FA(5) PF(5);\n MIT T FA(5) PC(5,1);\n MIT P FA(6) PC(6,1,2);\n"
        " MIT N FA(3) PC(3);\nEND R;\n");
    ASSERT_EQ(t.NFld(), 4);
    // An offset is the sum of the widths before it: 0, 5, 5 + 5 = 10, 10 + 6 = 16. The last width,
    // 3, brings the line width to 19. The kind follows the format: PF gives 3, PC with a width
    // alone 0, with a second number 1, with a third 2.
    const int o[] = {0, 5, 10, 16}, w[] = {5, 5, 6, 3}, kind[] = {3, 1, 2, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.Flds[i].O, o[i]) << i;
        EXPECT_EQ(t.Flds[i].W, w[i]) << i;
        EXPECT_EQ(t.Flds[i].T, kind[i]) << i;
    }
    // The second and third numbers of PC(6,1,2) land in D and S.
    EXPECT_EQ(t.Flds[2].D, 1);
    EXPECT_EQ(t.Flds[2].S, 2);
    EXPECT_EQ(t.LineW, 19);
    EXPECT_EQ(t.NKey, 1);
    // Only the part of the RECORD comment after the bar becomes the title.
    EXPECT_EQ(t.Title, W("Температура и давление"));
    // One entry for the record, with no column (-1) and an empty caption, then one for each of the
    // four columns in their order.
    ASSERT_EQ(t.NHead(), 5);
    EXPECT_EQ(t.Heads[0].Fl, -1);
    EXPECT_EQ(t.Heads[0].ColName, "");
    EXPECT_EQ(t.Heads[1].Fl, 0);
    EXPECT_EQ(t.Heads[4].Fl, 3);
}

TEST_F(LayoutTest, RepeatedGroupsAndTheirCaptions) {
    const VTabTdl t = Layout(
        "RECORD R; // Осадки\n KEY(I) ST FA(5) PF(5);\n"
        " GRP M; // Месяц\n  IND(3) I PF(4); // Jan Feb Mar \n  MIT T FA(5) PC(5,1); // *Сумма\n "
        "END M;\n"
        " GRE G; // Воздух\n  MIT A FA(4) PC(4,1); // *Температура\n  MIT B FA(4) PC(4,1); // "
        "**Влажность\n END G;\n"
        "END R;\n");
    // IND(3) repeats the group's single MIT as T_1 to T_3, while the GRE members appear once under
    // their plain names.
    EXPECT_EQ(Names(t), (std::vector<std::string>{"ST", "T_1", "T_2", "T_3", "A", "B"}));
    // Each repetition takes its 4-character piece of the IND caption as the group's caption.
    EXPECT_EQ(t.Flds[1].FullName, W("Jan , Сумма"));
    EXPECT_EQ(t.Flds[3].FullName, W("Mar, Сумма"));  // the comment is trimmed
    // The number of stars tells how many levels of captions go in front: one star adds the
    // group's, two add the record's as well.
    EXPECT_EQ(t.Flds[4].FullName, W("Воздух, Температура"));
    EXPECT_EQ(t.Flds[5].FullName, W("Осадки, Воздух, Влажность"));
    // One MIT in the GRP: the IND entry of each repetition stands over its column.
    std::vector<int> indFl;
    for (const auto& h : t.Heads) {
        // The first two pieces keep their trailing blank, the third has lost it to trimming, so
        // the texts compared differ in length.
        if (h.ColName == "Jan " || h.ColName == "Feb " || h.ColName == "Mar") indFl.push_back(h.Fl);
    }
    EXPECT_EQ(indFl, (std::vector<int>{1, 2, 3}));
    // Two MITs in the GRE: each has its own entry; the group's entry spans them.
    int g = -1;
    for (int i = 0; i < t.NHead(); ++i) {
        if (t.Heads[i].ColName == W("Воздух")) g = i;
    }
    // Stops the test here if the group has no entry, since g would still be -1 and index outside
    // the list.
    ASSERT_GE(g, 0);
    EXPECT_EQ(t.Heads[g].Fl, -1);
    // A spanning entry comes directly before the entries it covers. Columns 4 and 5 are A and B,
    // after ST and the three repetitions.
    EXPECT_EQ(t.Heads[g + 1].Fl, 4);
    EXPECT_EQ(t.Heads[g + 2].Fl, 5);
}

TEST_F(LayoutTest, HiddenAndSkippedColumnsAndDefaults) {
    const VTabTdl t = Layout(
        "RECORD R;\n KEY(I) HideKey1 FA(5) PF(5);\n MIT EOS__ FA(1) PF(1);\n MIT X FA(2) PF(2); // "
        "--\n"
        " MIT V FA(3) PF(3); // *\n MIT U FA(1) PF(1);\nEND R;\n",
        W("Станция"));
    EXPECT_EQ(Names(t), (std::vector<std::string>{"HideKey1", "V", "U"}));
    EXPECT_EQ(t.HideCol, 0);
    // The skipped columns take no room: V starts right after the 5 characters of HideKey1, not at
    // 5 + 1 + 2 = 8.
    EXPECT_EQ(t.Flds[1].O, 5);
    // The default caption stands for the missing caption of the level above.
    EXPECT_EQ(t.Flds[1].FullName, W("Станция"));
    EXPECT_EQ(t.Flds[2].FullName, "");

    // An LGRR block gives no columns, even though it holds a MIT with a print format.
    EXPECT_EQ(Layout("LGRR X;\n MIT A FA(1) PF(1);\nEND X;\n").NFld(), 0);
}

TEST_F(LayoutTest, TableInMemoryReadsItsLinesAndColumns) {
    test::WriteAll(
        dir.Path() / "t.ddl",
        "RECORD R;\n KEY(I) K FA(5) PF(5);\n MIT A FA(5) PF(5);\n MIT B FA(6) PF(6);\nEND R;\n");
    // The three lines end in three different ways, and the 0x1A after the last one must not count
    // as a fourth line.
    test::WriteAll(dir.Path() / "data.txt",
                   "11111 aaaaa bbbbbb \r\n22222 ccc\n33333 ddddd eeeeee \r\x1A");
    VTabMemFile t(dir.Engine("data.txt"), dir.Engine("t.ddl"), dir.Engine());
    ASSERT_EQ(t.NLines(), 3);
    EXPECT_EQ(t.LineLen, 19);
    EXPECT_EQ(t.GetCursor(0), -1);
    EXPECT_EQ(t.GetCursor(-1), 1);
    std::string s;
    ASSERT_EQ(t.GetCursor(1), 0);
    // Data lines have a blank between columns that the offsets leave out, so column i starts at O
    // + i: here 10 + 2 = 12, where the b's begin. The result is the length of the text.
    EXPECT_EQ(t.GetFieldData(2, s), 6);
    EXPECT_EQ(s, "bbbbbb");
    ASSERT_EQ(t.GetCursor(1), 0);
    t.GetFieldData(1, s);
    EXPECT_EQ(s, "ccc");  // a short line gives what it has
    t.GetFieldData(2, s);
    EXPECT_EQ(s, "");
    ASSERT_EQ(t.GetCursor(1), 0);
    EXPECT_EQ(t.GetCursor(1), 1);
    EXPECT_EQ(t.Cursor, 2);
    EXPECT_EQ(t.GetCursor(-1), 0);
    EXPECT_EQ(t.GetCursor(7), 0);

    test::WriteAll(dir.Path() / "empty.txt", "");
    VTabMemFile e(dir.Engine("empty.txt"), dir.Engine("t.ddl"), dir.Engine());
    EXPECT_EQ(e.LineLen, 0);
    EXPECT_EQ(e.GetCursor(1), -1);

    VLines one;
    one.Add("x");
    VTabMemFile single(std::move(one), t.Flds, t.Heads);
    EXPECT_EQ(single.GetCursor(1), 0);
    EXPECT_EQ(single.GetCursor(1), 1);
}

TEST_F(LayoutTest, UnreadableDataOrDescriptionIsAFault) {
    test::WriteAll(dir.Path() / "t.ddl",
                   "RECORD R;\n KEY(I) K FA(5) PF(5);\n MIT A FA(5) PF(5);\nEND R;\n");
    test::WriteAll(dir.Path() / "data.txt", "11111 aaaaa \r\n");
    // Saves the parsed description as t.tdl, which the cases use whole, cut in half and as an
    // empty file.
    VTdl(dir.Engine("t.ddl"), dir.Engine(), nullptr).SaveTdl();
    const std::string tdl = test::ReadAll(dir.Path() / "t.tdl");
    test::WriteAll(dir.Path() / "empty.tdl", "");
    test::WriteAll(dir.Path() / "half.tdl", tdl.substr(0, tdl.size() / 2));
    std::filesystem::create_directory(dir.Path() / "folder");
    // A folder and an endless device exist but cannot be loaded as lines, and share one code; a
    // missing file has its own. A bad description is reported under the description's name, not
    // the data's.
    const struct {
        std::string data, desc;
        int code;
        std::string file;  // the file the fault names
    } cases[] = {
        {dir.Engine("data.txt"), dir.Engine("t.tdl"), 0, ""},
        {dir.Engine("folder"), dir.Engine("t.tdl"), 2383, dir.Engine("folder")},
        {"/dev/zero", dir.Engine("t.tdl"), 2383, "/dev/zero"},
        {dir.Engine("none.txt"), dir.Engine("t.tdl"), 2102, dir.Engine("none.txt")},
        {dir.Engine("data.txt"), dir.Engine("empty.tdl"), 9, dir.Engine("empty.tdl")},
        {dir.Engine("data.txt"), dir.Engine("half.tdl"), 9, dir.Engine("half.tdl")},
    };
    for (const auto& c : cases) {
        // The constructor does not throw on these inputs; the outcome stays in the object and is
        // asked for afterwards.
        VTabMemFile t(c.data, c.desc, dir.Engine());
        EXPECT_EQ(t.LoadFault(), c.code) << c.data << " " << c.desc;
        EXPECT_EQ(t.LoadFaultFile(), c.file);
        if (c.code == 0) {
            EXPECT_EQ(t.NLines(), 1);
        }
        if (c.code == 2383 || c.code == 2102) {
            EXPECT_EQ(t.NLines(), 0);
            EXPECT_FALSE(t.Open());
        }
    }
}

TEST_F(LayoutTest, EveryChangeOfTheLinesCountsOnce) {
    test::WriteAll(dir.Path() / "t.ddl",
                   "RECORD R;\n KEY(I) K FA(5) PF(5);\n MIT HideKeyA FA(2) PF(2);\n MIT A FA(3) "
                   "PF(3);\nEND R;\n");
    test::WriteAll(dir.Path() / "data.txt", "22222 bb 222 \r\n11111 aa 111 \r\n");
    VTabMemFile t(dir.Engine("data.txt"), dir.Engine("t.ddl"), dir.Engine());
    ASSERT_EQ(t.NLines(), 2);
    // Loading may already have counted, so the test starts from the current value and checks only
    // the steps from there.
    uint64_t v = t.LinesVersion();
    // Moves v on after each check, so a change that counted twice, or not at all, is reported at
    // the step that caused it.
    auto changed = [&](const char* what) {
        EXPECT_GT(t.LinesVersion(), v) << what;
        EXPECT_EQ(t.LinesVersion(), v + 1) << what;
        v = t.LinesVersion();
    };
    t.SortDataForFld(0, 0);
    changed("sort");
    EXPECT_EQ(t.Lines[0], "11111 aa 111 ");
    t.SortDataForFldD(0, 0);
    changed("descending sort");
    t.SortDataForLst(0, "1111122222", 2, 1, 1);
    changed("list order");
    t.DelHideKey();
    changed("hidden key");
    EXPECT_EQ(t.Lines[0], "11111 111 ");
    t.Close();
    changed("close");
    EXPECT_EQ(t.NLines(), 0);
    VLines l;
    l.Add("33333 333 ");
    t.SetLines(std::move(l));
    changed("new lines");
    EXPECT_EQ(t.LineLen, 10);
    // Reads the data file again, so its two lines replace the single one set by hand.
    EXPECT_TRUE(t.Open());
    changed("open");
    EXPECT_EQ(t.NLines(), 2);
}

TEST_F(LayoutTest, NarrowingKeepsTheEntriesOfKeptColumns) {
    std::vector<STabFld> f(3);
    const int w[] = {5, 5, 6};
    const char* names[] = {"C0", "C1", "C2"};
    // The offset must grow before i does, or it would add the next column's width; this gives 0, 5
    // and 10.
    for (int i = 0, o = 0; i < 3; o += w[i], ++i) f[i] = STabFld{names[i], 3, o, w[i], 0, 0, ""};
    // grp spans only b, which goes: the spanning entry after it drops it; the one at the end goes
    // too.
    std::vector<SHeadScl> h = {{1, -1, "rec"}, {2, 0, "a"}, {2, -1, "grp"}, {3, 1, "b"},
                               {2, -1, "g2"},  {3, 2, "c"}, {2, -1, "tail"}};
    VTabMemFile t(f, h);
    t.CorrDscs({0, 2});
    ASSERT_EQ(t.NFld(), 2);
    EXPECT_EQ(t.Flds[0].O, 0);
    EXPECT_EQ(t.Flds[1].O, 5);
    EXPECT_EQ(t.Flds[1].Name, "C2");
    // Column 2 is now column 1, so the entry for c is renumbered too. g2 stays because a deeper
    // entry still follows it.
    const std::vector<SHeadScl> want = {{1, -1, "rec"}, {2, 0, "a"}, {2, -1, "g2"}, {3, 1, "c"}};
    EXPECT_EQ(t.Heads, want);
}

TEST_F(LayoutTest, FontsFromTheViewParameters) {
    VTabMemFile t({}, {});
    EXPECT_EQ(t.TabFont.Name, "Courier New");
    EXPECT_EQ(t.HeadFont.Size, 7);
    EXPECT_EQ(t.TitFont.Name, "MS Sans Serif");
    SVieParm v;
    v.TabFont.Size = 11;
    v.IntTT = 7;
    t.SetFont(v);
    // FontSize follows the size of the table font in the parameters.
    EXPECT_EQ(t.FontSize, 11);
    EXPECT_EQ(t.IntTT, 7);
    EXPECT_EQ(t.HeadFont.Style, 2);
}

TEST_F(LayoutTest, LayoutDump) {
    test::WriteAll(dir.Path() / "t.ddl", W("RECORD R;\n KEY(I) K FA(5) PF(5); // Ключ\nEND R;\n"));
    VTabTdl l(dir.Engine("t.ddl"), dir.Engine(), std::nullopt, nullptr);
    VTabMemFile t(l.Flds, l.Heads);
    // The dump is appended, so the file starts empty and the comparison covers exactly one dump.
    test::WriteAll(dir.Path() / "dump.txt", "");
    ASSERT_TRUE(t.WriteTab(dir.Engine("dump.txt"), "T"));  // appended to the named file
    const std::string minus(62, '-');
    // Rows begin with a line end instead of finishing with one, so nothing follows the last
    // caption.
    EXPECT_EQ(test::ReadAll(dir.Path() / "dump.txt"),
              W("\r\n\r\n*** T\r\n\r\n\r\n  №  Name              T   O   W  D  S  FullName\r\n ") +
                  minus + W("\r\n  0) K                 3   0   5  0  0 Ключ") +
                  W("\r\n\r\n\r\n  №   Lv  Fl  ColName\r\n ") + minus + "\r\n  0)   1  -1  " +
                  W("\r\n  1)   2   0  Ключ"));
}

}  // namespace
}  // namespace korvat

namespace korvat {
namespace {

TEST(VLines, LoadedFilesSplitLikeTheirText) {
    test::TempDir dir;
    // Lines of many lengths and every line end, in a file large enough for its own mapping.
    std::string text;
    const char* ends[] = {"\r\n", "\n", "\r", "\r\n"};
    // Lengths repeat every 97 lines and line ends every 4, so within 388 lines each length, zero
    // included, has met each end.
    for (int i = 0; text.size() < (5u << 20); ++i) {
        text += std::string(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
        text += ends[i % 4];
    }
    while (text.size() < (9u << 20)) text += text.substr(0, 1u << 20);
    text += "last";
    test::WriteAll(dir.Path() / "big.txt", text);
    bool ok = false;
    const VLines a = VLines::LoadFile(dir.Engine("big.txt"), ok);
    // The scanned views point into the text held by a and copy nothing, so a has to outlive them.
    ASSERT_TRUE(ok);
    // Scanning without the index sees the same lines.
    std::vector<std::string_view> scanned;
    EXPECT_EQ(a.ForEach([&](std::string_view l) { scanned.push_back(l); }),
              a.Count() == 0 ? 0u : a.Count());
    const VLines b = VLines::FromBytes(text);
    // Both counts must match before the loop, which indexes all three lists with the same i.
    ASSERT_EQ(a.Count(), b.Count());
    ASSERT_EQ(scanned.size(), b.Count());
    for (size_t i = 0; i < a.Count(); ++i) {
        ASSERT_EQ(a[i], b[i]) << i;
        ASSERT_EQ(scanned[i], b[i]) << i;
    }
    // The text is padded with copies cut at 1 MiB, which may stop in mid-line, so the final line
    // may have more in front of "last".
    EXPECT_TRUE(a[a.Count() - 1].ends_with("last"));

    test::WriteAll(dir.Path() / "eof.txt", "a\r\nb\r\n\x1A");
    const VLines e = VLines::LoadFile(dir.Engine("eof.txt"), ok);
    EXPECT_EQ(e.Count(), 2u);
    // ok still holds a result from the loads above, so a failed load has to clear it itself.
    VLines::LoadFile(dir.Engine("missing.txt"), ok);
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace korvat
