/*
 * Checks how an error code becomes text and where that text goes. A code is looked up in the
 * message library, and its text is completed either by PutErr, which puts the parts of one
 * parameter string in place of #1 to #3, or by MsgErr, which formats typed arguments in the manner
 * of printf. The result goes to one destination at a time: a string, a stream, a protocol or a
 * window hook. PutErr stores the code and parameter for later calls, MsgErr leaves them alone.
 */
#include "messages/VError.h"

#include <gtest/gtest.h>

#include <sstream>

#include "TestUtil.h"
#include "messages/Protocol.h"
#include "platform/Cp1251.h"
#include "platform/MsgLibrary.h"
#include "platform/Ui.h"

namespace korvat {
namespace {

// A reporter over a small text table written to a temporary folder.
class VErrorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The doubled backslashes put a backslash and an n into the file, which the reporter turns
        // into line breaks.
        test::WriteAll(
            dir.Path() / "Pelnor.msg",
            "1=A#2B\r\n2=before#9after\r\n3=ends in #\r\n4=##lead #1-#2-#3\r\n"
            "5=first line\\nsecond line\\n\\nthird\r\n"
            "6=one line\r\n7=Line %d of %s\\nnext %5.1f\r\n8=%s %d %s %n%p|%c|%%|%-4s|\r\n"
            "9=%*d|%.2s|%999999999d|\r\n");
        // Only Pelnor.msg is written. The reporter is given the dll name and still finds the
        // texts.
        lib = dir.Engine("Pelnor.dll");
    }
    test::TempDir dir;
    std::string lib;
};

TEST_F(VErrorTest, PlaceholderSubstitution) {
    std::string buf;
    VError e(lib, &buf, '/');
    const struct {
        const char* templ;
        const char* param;
        const char* want;
    } cases[] = {
        {"<#1|#2|#3>", "one//two", "<one|two|>"},  // runs of separators are skipped
        {"<#1|#2|#3>", "/a/b/c/d", "<a|b|c>"},     // at most three parts
        {"#1 x", "p", "1 x"},                      // a leading '#' goes, even before a digit
        {"A#2B", "only", "AB"},                    // missing part 2 is empty
        {"before#9after", "x", "before"},          // '#' before another character stops
        {"ends in #", "x", "ends in "},            // '#' at the end stops
        {"x##y", "p", "x"},                        // '#' followed by '#' stops
        {"##lead #1", "p", "lead p"},              // leading '#' are dropped
        {"x#1y", nullptr, "xy"},                   // no parameter
    };
    // VarMsg only builds the text, so one reporter serves all cases without any state passing
    // between them.
    for (const auto& c : cases) EXPECT_EQ(e.VarMsg(c.templ, c.param), c.want) << c.templ;
}

TEST_F(VErrorTest, PutErrIntoATextBufferAndAStream) {
    std::string buf;
    VError e(lib, &buf, '/');
    EXPECT_EQ(e.PutErr(4, "a/b/c"), 4);
    // Template 4 loses its leading '#' signs and takes a, b and c. The default title brings a
    // space of its own, hence two spaces here and one after "T:".
    EXPECT_EQ(buf, "\n\n*** Trovik:  lead a-b-c");
    EXPECT_EQ(e.GetErr(), 4);
    EXPECT_STREQ(e.GetParm(), "a/b/c");
    e.SetTit("T:");
    e.PutErr(1, "x/y");
    // A string destination is overwritten by each message, not appended to.
    EXPECT_EQ(buf, "\n\n*** T: AyB");

    std::ostringstream os;
    VError s(&os, lib, '/');
    s.PutErr(6, nullptr);
    EXPECT_EQ(os.str(), "\n\n*** Trovik:  one line");
    // A null parameter is kept as null and does not turn into an empty string.
    EXPECT_EQ(s.GetParm(), nullptr);
}

TEST_F(VErrorTest, PutErrIntoAProtocolSplitsLines) {
    const std::string path = dir.Engine("prot.txt");
    const int h = PrtclOpen(path, false);
    ASSERT_GT(h, 0);
    VError e(lib, h, '/');
    // In a protocol the text is split at its line breaks, the empty line is dropped and later
    // lines are indented by four spaces. MsgErr adds the same header, but with one space after the
    // title.
    e.PutErr(5, nullptr);
    // 2.25 is exact in binary and rounds to the even digit, so %5.1f gives "2.2" padded to five
    // places.
    e.MsgErr(7, 3, "file", 2.25);
    PrtclClose(h);
    EXPECT_EQ(test::ReadAll(dir.Path() / "prot.txt"),
              "\r\n\r\n*** Trovik:  first line\r\n    second line\r\n    third"
              "\r\n\r\n*** Trovik: Line 3 of file\r\n    next   2.2");
}

TEST_F(VErrorTest, MsgErrCopiesThePlainTextAndKeepsTheCode) {
    std::string buf;
    VError e(lib, &buf, '/');
    e.SetErr(1, "p/q");
    // Into a string MsgErr writes the bare text, with no line breaks or title in front.
    EXPECT_EQ(e.MsgErr(7, 12, W("Таблица"), 1.0), 7);
    EXPECT_EQ(buf, "Line 12 of " + W("Таблица") + "\nnext   1.0");
    EXPECT_EQ(e.GetErr(), 1);  // MsgErr does not change the current code
    // Without arguments PutErr uses the code and parameter stored by SetErr: "p/q" has q as its
    // second part, which gives "AqB".
    EXPECT_EQ(e.PutErr(), 1);
    EXPECT_EQ(buf, "\n\n*** Trovik:  AqB");
}

TEST_F(VErrorTest, FormattedTextsCannotReadWrongArguments) {
    std::string buf;
    VError e(lib, &buf, '/');
    // Wrong types, %n, %p, a missing argument: each shown in a safe form.
    e.MsgErr(8, 42, "text", 'Z');
    EXPECT_EQ(buf, "42 text 90 ||%|    |");
    // The '*' takes 5 as the width for 7, and %.2s cuts "abcdef" to "ab". Together with the four
    // spaces compared after them, that is 13 characters.
    e.MsgErr(9, 5, 7, "abcdef", 1);
    EXPECT_EQ(buf.substr(0, 13), "    7|ab|    ");
    EXPECT_LE(buf.size(), 1100u);  // the huge width is capped
    EXPECT_EQ(FormatMsg("%s and %d", {}), " and ");
    EXPECT_EQ(FormatMsg("%05.1f|%x|%c", {3.14159, 255, 'A'}), "003.1|ff|A");
    EXPECT_EQ(FormatMsg("100%", {}), "100%");
}

TEST_F(VErrorTest, LimitsOfParameterTitleAndTexts) {
    std::string buf;
    VError e(lib, &buf, '/');
    const std::string longText(300, 'p');
    // Parameter and title are cut to 255 characters, not refused.
    e.SetErr(1, longText);
    EXPECT_EQ(std::string(e.GetParm()).size(), 255u);
    e.SetTit(longText);
    EXPECT_EQ(e.Title().size(), 255u);
    // An unknown or negative code gives an empty text.
    EXPECT_EQ(e.GetStrZ(99), "");
    EXPECT_EQ(e.GetStrZ(-1), "");
}

TEST_F(VErrorTest, DestinationsReplaceEachOther) {
    std::string buf;
    std::ostringstream os;
    VError e(&os, lib, '/');
    // Setting a new destination detaches the old one, so os stays empty until it is set again.
    e.SetMsgFile(&buf);
    e.PutErr(6, nullptr);
    EXPECT_EQ(os.str(), "");
    EXPECT_EQ(buf, "\n\n*** Trovik:  one line");
    buf.clear();
    e.SetMsgFile(&os);
    e.PutErr(6, nullptr);
    EXPECT_EQ(buf, "");
    EXPECT_EQ(os.str(), "\n\n*** Trovik:  one line");
}

TEST_F(VErrorTest, WindowDestinationUsesTheHookOrStandardErrorWithTheCode) {
    VError e(lib, '/');
    std::string shown;
    int code = -1;
    // The hook gets the bare text without the title, and the code separately. It holds references
    // to locals, so they must outlive the reporter's use of it.
    e.SetWindowHook([&](int c, const std::string& text, const MsgLibrary* l) {
        code = c;
        shown = text;
        EXPECT_NE(l, nullptr);
    });
    e.PutErr(1, "x/y");
    EXPECT_EQ(shown, "AyB");
    EXPECT_EQ(code, 1);

    VError plain(lib, '/');
    testing::internal::CaptureStderr();
    plain.PutErr(6, nullptr);
    // With no hook set, the text goes to standard error with its code in brackets.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[6] one line\n");
}

TEST_F(VErrorTest, MissingLibraryShowsTheBoxAndGoesOnWithEmptyTexts) {
    std::string caption, boxText;
    // Must be set before the reporter is built, since the box appears during construction.
    SetMessageBoxHook([&](const std::string& c, const std::string& t) {
        caption = c;
        boxText = t;
    });
    std::string buf;
    VError e(dir.Engine("Missing.dll"), &buf, '/');
    // The hook is global and refers to locals of this test, so it is removed as soon as it has
    // served.
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(caption, "Trovik");
    EXPECT_EQ(boxText, W("Невозможно загрузить DLL  ") + "\"" + dir.Engine("Missing.dll") + "\"");
    EXPECT_EQ(e.Library(), nullptr);
    e.PutErr(2002, "path");
    EXPECT_EQ(buf, "\n\n*** Trovik:  ");
}

TEST(ShippedMessages, EveryCodeThatTheSystemIssuesHasAText) {
    auto lib = MsgLibrary::Load(std::string(KORVAT_BIN) + "/Pelnor.dll");
    ASSERT_TRUE(lib);
    // This list is kept by hand: a code that is not added here is not checked.
    std::vector<int> codes = {2,   3,   6,    8,    9,    13,   17,   19,  150,
                              151, 152, 2000, 2001, 2002, 2102, 2301, 3003};
    for (int c = 260; c <= 266; ++c) codes.push_back(c);
    for (int c = 2305; c <= 2307; ++c) codes.push_back(c);
    for (int c = 2330; c <= 2340; ++c) codes.push_back(c);
    for (int c : {2350, 2351, 2352}) codes.push_back(c);
    for (int c = 2354; c <= 2359; ++c) codes.push_back(c);
    for (int c = 4002; c <= 4019; ++c) codes.push_back(c);
    for (int c : codes) EXPECT_FALSE(lib->Get(static_cast<uint32_t>(c)).empty()) << c;
    // Parameters reach their places.
    std::string buf;
    VError e(std::string(KORVAT_BIN) + "/Pelnor.dll", &buf, '/');
    // The separator given above splits the parameter into the file and section names, and both
    // must turn up in the text.
    e.PutErr(150, "map.ini/Edges");
    EXPECT_NE(buf.find("map.ini"), std::string::npos);
    EXPECT_NE(buf.find("Edges"), std::string::npos);
    e.MsgErr(4012, 7, "A", "B");
    EXPECT_NE(buf.find("7"), std::string::npos);
    EXPECT_NE(buf.find("\"A\""), std::string::npos);
}

}  // namespace
}  // namespace korvat
