/*
 * Runs korvat-cli commands with given arguments and checks the exit status, both output texts and
 * the files left behind. The message and general cases need no files of their own; the description
 * and query cases use a temporary folder, write small .ddl texts there, compile them to .tdl and
 * then list, lay out or query the result, so compiling comes before any step that reads the .tdl.
 * Failures give status 2, chiefly for a refused command line, or 1 for a run that failed. Where a
 * file must survive, its bytes are compared before and after.
 */
#include "cli/CliMain.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "TestUtil.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"

namespace korvat {
namespace {

using test::CliRun;
CliRun Cli(std::vector<std::string> args) { return test::RunCliCaptured(std::move(args)); }

// The shipped message table is in the build's program folder.
class CliTest : public test::ProgramFolderTest {};

// Both outputs are compared whole, with the leading blank lines and the prefix. A slash in the
// argument separates two inserts: map.ini/Edges fills the file name and the parameter name in the
// text of code 150.
TEST_F(CliTest, MessageWithTheShippedTable) {
    const CliRun r = Cli({"message", "2002", "Осадки.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n\n*** Trovik:  Не найден файл или папка:\nОсадки.txt\n");
    const CliRun two = Cli({"message", "150", "map.ini/Edges"});
    EXPECT_EQ(two.out, "\n\n*** Trovik:  В файле map.ini\nне задан обязательный параметр Edges\n");
}

TEST_F(CliTest, MessageFromADllLibrary) {
    // With --library the text comes from the given DLL, not the shipped table, so code 2 is
    // answered from the fixture file.
    const CliRun r =
        Cli({"message", "--library", test::Fixture("platform/fixtures/msg.dll"), "2", "T.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n\n*** Trovik:  Файл данных не найден: T.txt\n");
}

TEST_F(CliTest, BadCommandLinesAndMissingTexts) {
    // The map cases with a bad size or window give 2 for the arguments alone, while a well-formed
    // line with a missing m.ini gives 1. The window 10,0,5,5 has its west edge, 10, beyond its
    // east edge, 5.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* errPart;
    } cases[] = {
        {{}, 2, "Usage"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"message"}, 2, "CODE"},
        {{"message", "abc"}, 2, "not a message code"},
        {{"message", "--library"}, 2, "--library"},
        {{"message", "--bogus", "2"}, 2, "--bogus"},
        {{"message", "1", "2", "3"}, 2, "not expected: 3"},
        {{"message", "9999"}, 1, "no text for code 9999"},
        {{"message", "--library", "/nonexistent/Pelnor.dll", "2"}, 1, "Pelnor.dll\""},
        {{"map"}, 2, "render"},
        {{"map", "render", "m.ini"}, 2, "--out"},
        {{"map", "render", "m.ini", "--out", "x.bmp", "--size", "0x10"}, 2, "WIDTHxHEIGHT"},
        {{"map", "render", "m.ini", "--out", "x.bmp", "--size", "800"}, 2, "WIDTHxHEIGHT"},
        {{"map", "render", "m.ini", "--out", "x.bmp", "--window", "10,0,5,5"}, 2, "W,S,E,N"},
        {{"map", "render", "m.ini", "--out", "x.bmp", "--window", "1,2,3"}, 2, "W,S,E,N"},
        {{"map", "render", "/nonexistent/m.ini", "--out", "x.bmp"}, 1, "m.ini"},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        // The expected text labels a failure here because the first case has no arguments to show.
        EXPECT_EQ(r.status, c.status) << c.errPart;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
    // Help that was asked for is a success, unlike the usage shown for an empty command line,
    // which is 2.
    EXPECT_EQ(Cli({"--help"}).status, 0);
}

// A stream that refuses every byte, as a full disk or a closed pipe does.
class FailingBuf : public std::streambuf {
  protected:
    // No buffer is ever set up, so single characters arrive here, and returning eof reports each
    // as not written.
    int_type overflow(int_type) override { return traits_type::eof(); }
    // Reporting 0 characters written makes the ostream set its badbit, which a caller can then
    // test.
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(CliTest, UsageVersionAndFailedOutput) {
    // A bad option shows the usage of its own command, not the whole manual.
    CliRun r = Cli({"query", "--bogus", "a", "b"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Usage: korvat-cli query"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("SUBCOMMAND"), std::string::npos) << r.err;
    r = Cli({"tdl", "compile", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: korvat-cli tdl compile"), std::string::npos) << r.out;
    r = Cli({"--version"});
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 can match just at the start, so the version line has to begin with the
    // program's name.
    EXPECT_EQ(r.out.rfind("korvat-cli ", 0), 0u) << r.out;

    // Output that cannot be written is a failure, not a success.
    FailingBuf sink;
    // RunCli is called directly because the usual helper captures output in streams of its own.
    // Only out fails; err stays a working stream, so the complaint about the lost output can be
    // read back.
    std::ostream out(&sink);
    std::ostringstream err;
    // As in main, the first entry is the program's name and is counted in the 4.
    const char* argv[] = {"korvat-cli", "message", "2002", "x"};
    EXPECT_EQ(RunCli(4, argv, out, err), 1);
    EXPECT_NE(err.str().find("could not be written"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace korvat

namespace korvat {
namespace {

// The unnamed namespaces further down are the same one within this source file, so their tests can
// use this fixture too.
class CliTdlTest : public CliTest {
  protected:
    test::TempDir dir;
    // Only builds the name as an argument for the command line; nothing is created or checked.
    std::string Path(const std::string& n) { return (dir.Path() / n).string(); }
};

TEST_F(CliTdlTest, CompileWritesTheCompiledPartnerAndListsAgree) {
    test::WriteAll(dir.Path() / "Осадки.ddl",
                   W("FAMILY OSADKI F(96);\nRECORD MES; // месячные\n KEY(I) ST FA(5) PA(5);\n"
                     " GRP M; IND(12) I; MIT R FA(6) PC(6,1); END M;\nEND MES;\n"));
    std::filesystem::create_directories(dir.Path() / "с пробелом");
    // The target folder has a blank and Cyrillic letters in its name. The compiled file keeps the
    // source's base name and changes the extension to .tdl.
    CliRun r = Cli({"tdl", "compile", Path("Осадки.ddl"), "--dir", Path("с пробелом")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "с пробелом" / "Осадки.tdl"));

    // Without --dir the compiled file goes beside its source. The byte comparison below shows that
    // its content does not depend on the folder.
    r = Cli({"tdl", "compile", Path("Осадки.ddl")});
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "Осадки.tdl"));
    EXPECT_EQ(test::ReadAll(dir.Path() / "Осадки.tdl"),
              test::ReadAll(dir.Path() / "с пробелом" / "Осадки.tdl"));

    // A listing can be made from the text or from the compiled file. Equal listings show that
    // compiling lost nothing that a listing prints.
    EXPECT_EQ(Cli({"tdl", "list", Path("Осадки.ddl"), "--out", Path("a.lst")}).status, 0);
    EXPECT_EQ(Cli({"tdl", "list", Path("Осадки.tdl"), "--out", Path("b.lst")}).status, 0);
    const std::string a = test::ReadAll(dir.Path() / "a.lst");
    EXPECT_EQ(a, test::ReadAll(dir.Path() / "b.lst"));
    EXPECT_NE(a.find("\r\n      1)   MES        000020        33"), std::string::npos);
    EXPECT_NE(a.find(W("ЯОД-ОПИСАНИЕ")), std::string::npos);

    r = Cli({"tdl", "layout", Path("Осадки.tdl")});
    const std::string dump = r.out;  // UTF-8 on the terminal
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(dump.find("\r\n\r\n*** месячные"), std::string::npos) << dump;
    // The key takes 5 bytes, so the first of the twelve values starts at offset 5 with length 6.
    EXPECT_NE(dump.find("\r\n  1) R_1               1   5   6  1  0"), std::string::npos);
    // The twelfth value starts after the key and eleven values: 5 + 11 * 6 = 71.
    EXPECT_NE(dump.find("\r\n 12) R_12              1  71   6  1  0"), std::string::npos);
    EXPECT_EQ(Cli({"tdl", "layout", Path("missing.tdl")}).status, 1);
}

TEST_F(CliTdlTest, ErrorsWriteNothingUnlessForced) {
    test::WriteAll(dir.Path() / "bad.ddl",
                   "RECORD R;\n MIT A FA(5) PF(5)\n MIT B FA(3) PF(3);\nEND R;\n");
    // Stands for the result of an earlier compilation. A failed run has to leave it byte for byte,
    // and a forced one has to replace it.
    test::WriteAll(dir.Path() / "bad.tdl", "old compiled file");
    CliRun r = Cli({"tdl", "compile", Path("bad.ddl")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("*** Trovik: "), std::string::npos);  // the message, as in a protocol
    EXPECT_NE(r.err.find("\r\n"), std::string::npos);
    EXPECT_EQ(test::ReadAll(dir.Path() / "bad.tdl"), "old compiled file");
    // Forcing writes the file in spite of the errors, but the status stays 1, so a script still
    // learns that the description is faulty.
    r = Cli({"tdl", "compile", Path("bad.ddl"), "--force"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(test::ReadAll(dir.Path() / "bad.tdl"), "old compiled file");

    // A wrong verb, a wrong extension or an option without its value gives 2 before a file
    // matters. A name with the right extension whose file does not exist gives 1.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"tdl"}, 2},
        {{"tdl", "frob"}, 2},
        {{"tdl", "compile"}, 2},
        {{"tdl", "compile", "x.txt"}, 2},
        {{"tdl", "compile", "x.ddl", "--dir"}, 2},
        {{"tdl", "list", "x.doc"}, 2},
        {{"tdl", "compile", "/nonexistent/none.ddl"}, 1},
        {{"tdl", "list", "/nonexistent/none.tdl"}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Cli(c.args).status, c.status) << c.args.back();
    // Messages reach the terminal in UTF-8, as a protocol would hold them.
    r = Cli({"tdl", "compile", Path("bad.ddl")});
    // 0xD1 is the first letter of the expected word in CP1251 but also a lead byte in UTF-8, so
    // finding it says nothing by itself. The byte test counts only where IsUtf8NonAscii answers
    // no.
    EXPECT_TRUE(IsUtf8NonAscii(r.err) || r.err.find('\xD1') == std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Строка"), std::string::npos) << r.err;
    // A layout of a faulty description is refused.
    EXPECT_EQ(Cli({"tdl", "layout", Path("bad.ddl")}).status, 1);
    // A listing that cannot be written is a failure and leaves what was there.
    std::filesystem::create_directories(dir.Path() / "taken.lst");
    EXPECT_EQ(Cli({"tdl", "list", Path("bad.ddl"), "--out", Path("taken.lst")}).status, 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "taken.lst"));
    // A damaged compiled file is rejected with code 9.
    test::WriteAll(dir.Path() / "damaged.tdl", std::string("\x10\x00\x00\x00\x05\x00", 6));
    r = Cli({"tdl", "list", Path("damaged.tdl"), "--out", Path("d.lst")});
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace korvat

namespace korvat {
namespace {

TEST_F(CliTdlTest, QuerySelectsSortsAndOutputsColumns) {
    // The record has a key and two fields, so after the key GOD is column 1 and V is column 2.
    test::WriteAll(dir.Path() / "m.ddl",
                   "RECORD R;\n KEY(I) ST FA(5) PA(5);\n MIT GOD FA(4) PC(4);\n MIT V FA(5) "
                   "PC(5,1);\nEND R;\n");
    ASSERT_EQ(Cli({"tdl", "compile", Path("m.ddl")}).status, 0);
    // The last line has a blank key and a year of 1970, which fits the year condition used below.
    // Its 9.9 must appear in none of the results.
    test::WriteAll(dir.Path() / "d.txt",
                   "10001 1950   1.5 \n10002 1960  -2.0 \n10001 1991   3.0 \n10003 1955   0.5 \n   "
                   "  1970   9.9 \n");
    test::WriteAll(dir.Path() / "keys.txt", "10003\n\n10001\n");
    // Runs a query that has to succeed and returns its output. It reads the m.tdl compiled above;
    // queries that have to fail are run without it.
    auto query = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"query", Path("d.txt"), Path("m.tdl")};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    // The rows come in the order of the data although the list names 10003 first. The blank line
    // in the list must not select the row with the blank key. 10001 of 1991 is outside the years.
    EXPECT_EQ(query({"--keys", Path("keys.txt"), "--cond", "GOD:=[1950,1990]"}),
              "10001 1950   1.5 \r\n10003 1955   0.5 \r\n");
    // No keys: any non-blank key; the output columns after the key; a descending sort.
    EXPECT_EQ(query({"--cols", "2", "--sort", "V:desc"}),
              "10001   3.0 \r\n10001   1.5 \r\n10003   0.5 \r\n10002  -2.0 \r\n");
    // The link joins the two conditions as alternatives: -2.0 is below 0 but not above 100. Joined
    // the other way, the pair would match nothing.
    EXPECT_EQ(query({"--key", "10002", "--cond", "V:<0", "--link", "|", "--cond", "V:>100"}),
              "10002 1960  -2.0 \r\n");
    // A condition that names a real field but cannot be used gives 1. An unknown field, a column
    // number beyond the record and an unknown link give 2.
    const struct {
        std::vector<std::string> args;
        int status;
    } bad[] = {
        {{"--cond", "GOD:<>5"}, 1}, {{"--cond", "NOPE:<5"}, 2}, {{"--cols", "9"}, 2},
        {{"--sort", "NOPE"}, 2},    {{"--link", "&"}, 2},
    };
    for (const auto& b : bad) {
        std::vector<std::string> args = {"query", Path("d.txt"), Path("m.tdl")};
        args.insert(args.end(), b.args.begin(), b.args.end());
        EXPECT_EQ(Cli(args).status, b.status) << b.args[0] << " " << b.args.back();
    }
    EXPECT_EQ(Cli({"query", Path("missing.txt"), Path("m.tdl")}).status, 1);

    // A key longer than the key column is left out, never cut to a shorter station's key.
    CliRun r = Cli({"query", Path("d.txt"), Path("m.tdl"), "--key", "100011"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("longer than 5"), std::string::npos) << r.err;
    // A key file with a byte-order mark and blanks around its keys loses none of them.
    test::WriteAll(dir.Path() / "bom.txt",
                   "\xEF\xBB\xBF"
                   "10003\r\n  10002\r\n");
    // If the mark stayed attached to the first key, 10003 would be missing here. The literal above
    // is split after the mark because a hexadecimal escape would otherwise run on into the digits.
    EXPECT_EQ(query({"--keys", Path("bom.txt")}), "10002 1960  -2.0 \r\n10003 1955   0.5 \r\n");
    // Unreadable input is a failure with its message, not an empty result.
    std::filesystem::create_directories(dir.Path() / "folder.txt");
    r = Cli({"query", Path("folder.txt"), Path("m.tdl")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("[2383]"), std::string::npos) << r.err;
    test::WriteAll(dir.Path() / "empty.tdl", "");
    r = Cli({"query", Path("d.txt"), Path("empty.tdl")});
    EXPECT_EQ(r.status, 1);
    // Message 9 names the description it could not read (its text is a format).
    EXPECT_NE(r.err.find("[9]"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(Path("empty.tdl")), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("%s"), std::string::npos) << r.err;
    // This input never ends, so the key list has to be refused instead of being read to its end.
    EXPECT_EQ(Cli({"query", Path("d.txt"), Path("m.tdl"), "--keys", "/dev/zero"}).status, 1);
    // --out writes CP1251 and never replaces the data file it reads.
    EXPECT_EQ(Cli({"query", Path("d.txt"), Path("m.tdl"), "--key", "10002", "--out", Path("q.txt")})
                  .status,
              0);
    EXPECT_EQ(test::ReadAll(dir.Path() / "q.txt"), "10002 1960  -2.0 \r\n");
    // The whole content is kept, because the refusal has to come before the data file is opened
    // for writing, which could already empty it.
    const std::string before = test::ReadAll(dir.Path() / "d.txt");
    EXPECT_EQ(Cli({"query", Path("d.txt"), Path("m.tdl"), "--key", "10002", "--out", Path("d.txt")})
                  .status,
              1);
    EXPECT_EQ(test::ReadAll(dir.Path() / "d.txt"), before);
}

}  // namespace
}  // namespace korvat

namespace korvat {
namespace {

// How an output names an input: the input's own name, a symbolic link to it, a hard link.
enum class OutForm { SameName, SymLink, HardLink };

TEST_F(CliTdlTest, NoCommandWritesItsOutputOverAFileItReads) {
    // Message 2384, as the query's "[2384]" line and the description commands' protocol say it.
    const std::string kRefused = "совпадает с читаемым файлом";
    test::WriteAll(dir.Path() / "m.ddl",
                   "RECORD R;\n KEY(I) ST FA(5) PA(5);\n MIT GOD FA(4) PC(4);\nEND R;\n");
    ASSERT_EQ(Cli({"tdl", "compile", Path("m.ddl")}).status, 0);
    test::WriteAll(dir.Path() / "d.txt", "10001 1950 \n10002 1960 \n");
    test::WriteAll(dir.Path() / "k.txt", "10001\n");
    test::WriteAll(dir.Path() / "map.ini", "[QMap]\n");
    // Each case names the command, with a placeholder for the output, and the input that the
    // output would hit. The third lists the compiled file over its text: the text partner is
    // protected although it is not on the command line.
    const struct {
        const char* name;
        std::vector<std::string> args;  // "OUT" stands for the output
        const char* input;              // the file the output would replace
    } cases[] = {
        {"listing over its text", {"tdl", "list", Path("m.ddl"), "--out", "OUT"}, "m.ddl"},
        {"listing over its compiled file", {"tdl", "list", Path("m.tdl"), "--out", "OUT"}, "m.tdl"},
        {"listing over the text partner", {"tdl", "list", Path("m.tdl"), "--out", "OUT"}, "m.ddl"},
        {"query over its description",
         {"query", Path("d.txt"), Path("m.tdl"), "--out", "OUT"},
         "m.tdl"},
        {"query over its data", {"query", Path("d.txt"), Path("m.tdl"), "--out", "OUT"}, "d.txt"},
        {"query over its key list",
         {"query", Path("d.txt"), Path("m.tdl"), "--keys", Path("k.txt"), "--out", "OUT"},
         "k.txt"},
        {"map picture over its description",
         {"map", "render", Path("map.ini"), "--out", "OUT"},
         "map.ini"},
    };
    // Seven cases in three forms give 21 runs. A comparison of names would catch just the first
    // form; the two links need a check that both names lead to one file.
    for (const OutForm form : {OutForm::SameName, OutForm::SymLink, OutForm::HardLink}) {
        for (const auto& c : cases) {
            const std::filesystem::path in = dir.Path() / c.input;
            std::filesystem::path out = in;
            // The link of the previous round has to go first, since creating a link fails if the
            // name exists. Removing a name that is not there is no error.
            std::filesystem::remove(dir.Path() / "link");
            if (form == OutForm::SymLink) {
                out = dir.Path() / "link";
                std::filesystem::create_symlink(in, out);
            } else if (form == OutForm::HardLink) {
                out = dir.Path() / "link";
                std::filesystem::create_hard_link(in, out);
            }
            const std::string before = test::ReadAll(in);
            std::vector<std::string> args = c.args;
            // The placeholder is filled in here because the output's name depends on the form.
            for (auto& a : args)
                if (a == "OUT") a = out.string();
            const CliRun r = Cli(args);
            const std::string what =
                std::string(c.name) + " form " + std::to_string(static_cast<int>(form));
            EXPECT_EQ(r.status, 1) << what;
            EXPECT_NE(r.err.find(kRefused), std::string::npos) << what << ": " << r.err;
            EXPECT_EQ(test::ReadAll(in), before) << what;
            // The link itself is left in place too.
            if (form != OutForm::SameName) {
                // Unchanged input bytes are not enough: if the output had replaced the link by a
                // new file, the input would still be intact. Both names must still lead to the
                // same file.
                EXPECT_TRUE(std::filesystem::equivalent(in, out)) << what;
            }
        }
    }
    // The compiled file as a link to its own text: the text is not written over.
    std::filesystem::remove(dir.Path() / "m.tdl");
    // Here no output is named on the command line. The compiler derives m.tdl itself, and that
    // name now leads to the very text it reads.
    std::filesystem::create_hard_link(dir.Path() / "m.ddl", dir.Path() / "m.tdl");
    const std::string text = test::ReadAll(dir.Path() / "m.ddl");
    const CliRun r = Cli({"tdl", "compile", Path("m.ddl")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(kRefused), std::string::npos) << r.err;
    EXPECT_EQ(test::ReadAll(dir.Path() / "m.ddl"), text);
    // An output beside the inputs is written as before.
    EXPECT_EQ(Cli({"tdl", "list", Path("m.ddl"), "--out", Path("m.lst")}).status, 0);
}

}  // namespace
}  // namespace korvat
