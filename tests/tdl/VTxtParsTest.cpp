/*
 * Feeds short texts to VTxtPars and checks what each GetLex call returns and leaves in the
 * parser's fields. The table test collects a whole input through All and compares lists of Lexeme;
 * the other tests call GetLex by hand, because they look at values a Lexeme does not hold, such as
 * IVal, Comment and NLine. The fields describe the latest call, so each check must stay between
 * the call it belongs to and the next one.
 */
#include "tdl/VTxtPars.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvat {
namespace {

struct Lexeme {
    std::string text;
    int kind;
    int term;  // as returned: 0..255, -1 at the end
    bool operator==(const Lexeme&) const = default;
};

// Lets gtest print a mismatch as readable text instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Lexeme& l) {
    return os << "{\"" << l.text << "\", " << l.kind << ", " << l.term << "}";
}

// The cap makes a parser that never reports the end fail the comparison rather than hang. The
// lexeme returned with -1 is kept, since it can still carry text.
std::vector<Lexeme> All(std::string_view in, int max = 20) {
    VTxtPars p(in);
    std::vector<Lexeme> r;
    for (int i = 0; i < max; ++i) {
        const int t = p.GetLex();
        r.push_back({std::string(p.LexView()), p.TypLex, t});
        if (t < 0) break;
    }
    return r;
}

// A terminator is consumed with its lexeme: in "ABC-5" the minus ends ABC, so 5 follows, while in
// "A, -12" the comma does and the minus joins the number. Blanks give way to a delimiter after
// them, so "NAME  = 5" reports '='.
TEST(VTxtPars, LexemesAndTerminators) {
    const struct {
        const char* in;
        std::vector<Lexeme> want;
    } cases[] = {
        {"RECORD;", {{"RECORD", 1, ';'}, {"", 0, -1}}},
        {"RECORD ;", {{"RECORD", 1, ';'}, {"", 0, -1}}},
        {"NAME  X", {{"NAME", 1, ' '}, {"X", 1, -1}}},
        {"NAME  = 5", {{"NAME", 1, '='}, {"5", 3, -1}}},
        {"A, -12", {{"A", 1, ','}, {"-12", 3, -1}}},
        {"A -B", {{"A", 1, '-'}, {"B", 1, -1}}},
        {"ABC-5", {{"ABC", 1, '-'}, {"5", 3, -1}}},
        {"12.5.3", {{"12.5", 5, '.'}, {"3", 3, -1}}},
        {"1e5 x", {{"1e5", 5, ' '}, {"x", 2, -1}}},
        {"\"a  b\"x", {{"a  b", 6, 'x'}, {"", 0, -1}}},
        {"\"open", {{"open", 6, -1}}},
        {"(", {{"", 7, '('}, {"", 0, -1}}},
        {"   ", {{"", 0, -1}}},
        {"Ab1_x+", {{"Ab1_x", 2, '+'}, {"", 0, -1}}},
        {"AB\"c\"", {{"AB", 5, '"'}, {"c", 5, '"'}, {"", 0, -1}}},
        {"- ;", {{"-", 3, ';'}, {"", 0, -1}}},
        {".5 -3.", {{".5", 4, ' '}, {"-3.", 4, -1}}},
        {"a/*c*/b //x\nc", {{"a", 2, ' '}, {"b", 2, ' '}, {"c", 2, -1}}},
        {"a/b", {{"a", 2, '/'}, {"b", 2, -1}}},
        {"x\xA8y", {{"x\xA8y", 5, -1}}},  // Ё is class 0
        {"a\x9D"
         "b",
         {{"a", 2, 0x9D}, {"b", 2, -1}}},
        {"\xCC\xE8\xF0 ;", {{"\xCC\xE8\xF0", 2, ';'}, {"", 0, -1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(All(c.in), c.want) << c.in;
}

TEST(VTxtPars, NumberValues) {
    VTxtPars p("-12, +7 3.25 -.5, 99999999999");
    p.GetLex();
    EXPECT_EQ(p.IVal, -12);
    EXPECT_EQ(p.DVal, -12.0);
    p.GetLex();
    EXPECT_EQ(p.IVal, 7);
    p.GetLex();
    EXPECT_EQ(p.TypLex, VTxtPars::kReal);
    EXPECT_EQ(p.DVal, 3.25);
    EXPECT_EQ(p.IVal, 7);  // a real keeps the old integer value
    p.GetLex();
    EXPECT_EQ(p.DVal, -0.5);
    // 99999999999 is above 2147483647, the largest 32-bit value.
    p.GetLex();
    EXPECT_EQ(p.IVal, INT32_MAX);  // saturated
}

TEST(VTxtPars, CommentsLinesAndTheEndOfInput) {
    VTxtPars f = VTxtPars::FromFileText("A // first note\r\nB\n/* x\n y */ C");
    f.GetLex();
    EXPECT_EQ(f.LexView(), "A");
    EXPECT_EQ(f.Term, ' ');
    f.GetLex();
    EXPECT_EQ(f.LexView(), "B");
    EXPECT_EQ(f.Comment, " first note\r\n");
    EXPECT_EQ(f.NLine, 3);  // the blank after B reached into the block comment
    EXPECT_EQ(f.GetLex(), -1);
    EXPECT_EQ(f.LexView(), "C");
    // One newline ends the note, one follows B and one is inside the block comment; C adds none.
    EXPECT_EQ(f.NLine, 3);
    EXPECT_EQ(static_cast<unsigned char>(f.Term), 0xFF);

    // An unterminated comment ends the input.
    EXPECT_EQ(All("a /* never closed"), (std::vector<Lexeme>{{"a", 2, -1}}));
    EXPECT_EQ(All("a //"), (std::vector<Lexeme>{{"a", 2, -1}}));
    // String mode stops at a zero byte and does not count lines.
    VTxtPars s(std::string_view("X\nY\0Z", 5));
    // The explicit length 5 keeps the zero byte and Z in the view, so the zero is what ends Y.
    s.GetLex();
    EXPECT_EQ(s.GetLex(), -1);
    EXPECT_EQ(s.LexView(), "Y");
    EXPECT_EQ(s.NLine, 0);
}

TEST(VTxtPars, ScanningTwiceBySavingTheCursor) {
    VTxtPars p("A=1, B=2");
    p.GetLex();
    // The position is already past '=', so restoring it with Term yields 1 again.
    const size_t at = p.InPtr;
    const char term = p.Term;
    p.GetLex();
    EXPECT_EQ(p.IVal, 1);
    p.InPtr = at;
    p.Term = term;
    p.GetLex();
    EXPECT_EQ(p.IVal, 1);
    p.GetLex();
    EXPECT_EQ(p.LexView(), "B");
}

TEST(VTxtPars, LongLexemesAreCutAndReadToTheirEnd) {
    const std::string in = std::string(300, 'A') + ";B";
    VTxtPars p(in);
    EXPECT_EQ(p.GetLex(), ';');
    // Of 300 letters 255 are kept and 45 are read and dropped, which is why ';' is still the
    // terminator.
    EXPECT_EQ(p.LenLex, 255);
    EXPECT_EQ(p.LexView(), std::string(255, 'A'));
    p.GetLex();
    EXPECT_EQ(p.LexView(), "B");
    const std::string quoted = "\"" + std::string(1000, 'q');
    VTxtPars q(quoted);
    EXPECT_EQ(q.GetLex(), -1);
    EXPECT_EQ(q.LenLex, 255);
}

}  // namespace
}  // namespace korvat
