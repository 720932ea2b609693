/*
 * Splits description text into lexemes with a state machine. GetLex draws characters from NxtChar,
 * which folds blanks over NextCh, which turns comments and control blanks into single blanks over
 * the raw reader NextS. Each character's class picks a column of the transition table until a
 * negative state ends the lexeme. The ending character is consumed and handed back as Term, so a
 * punctuation mark reaches the caller as a terminator, not as a lexeme. Position, line count and a
 * held-back sign persist between calls.
 */
#include "tdl/VTxtPars.h"

#include <charconv>
#include <cstring>

namespace korvat {

namespace {

// State transitions: row = state 0..6, column = class 0..8. Negative: the lexeme ends
// with that kind and the character is not stored.
constexpr int8_t kTrans[7][9] = {
    {5, 1, 2, 3, 3, 4, -7, 0, 6},      // 0 start
    {5, 1, 2, 2, -1, -1, -1, -1, -5},  // 1 capital word
    {5, 2, 2, 2, -2, -2, -2, -2, -5},  // 2 name
    {5, 5, 5, 3, -3, 4, -3, -3, -5},   // 3 integer
    {5, 5, 5, 4, -4, -5, -4, -4, -5},  // 4 real
    {5, 5, 5, 5, -5, -5, -5, -5, -5},  // 5 other
    {6, 6, 6, 6, 6, 6, 6, 6, -6},      // 6 string
};

struct ClassTable {
    int8_t c[256];
    ClassTable() {
        for (int i = 0; i < 256; ++i) c[i] = 0;
        for (int i = 'A'; i <= 'Z'; ++i) c[i] = 1;
        for (int i = 'a'; i <= 'z'; ++i) c[i] = 2;
        c[uint8_t('_')] = 2;
        // Bytes from 0xC0 up count as lowercase letters, so they can stand in names.
        for (int i = 0xC0; i <= 0xFF; ++i) c[i] = 2;
        for (int i = '0'; i <= '9'; ++i) c[i] = 3;
        c[uint8_t('+')] = c[uint8_t('-')] = 4;
        c[uint8_t('.')] = 5;
        for (unsigned char p : std::string_view("!#&()*,/:;<=>?[]|@")) c[p] = 6;
        c[0x9D] = 6;
        c[uint8_t(' ')] = 7;
        c[uint8_t('"')] = 8;
        // Everything else stays 0: controls, $ % ' \ ^ ` { } ~ and 0x7F..0xBF but 0x9D.
    }
};

const ClassTable& Classes() {
    static const ClassTable t;
    return t;
}

// Expects an optional sign followed by digits only, as the integer state collects them; a lone
// sign gives 0.
int32_t ParseInt(std::string_view s) {
    bool neg = false;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > 0x80000000LL) v = 0x80000000LL;  // saturate; descriptions never hold such numbers
    }
    if (neg) v = -v;
    // The cap is one above INT32_MAX so that -2147483648 survives; a positive value that reached
    // it becomes 2147483647.
    if (v > INT32_MAX) v = INT32_MAX;
    return static_cast<int32_t>(v);
}

double ParseReal(std::string_view s) {
    // from_chars accepts no leading plus, so "+1.5" is parsed as "1.5".
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    double d = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    if (r.ec != std::errc()) {
        // "-." or ".": the digits are missing; an empty number is 0.
        return 0.0;
    }
    return d;
}

}  // namespace

// Keeps only a view, so the caller's text must outlive the parser; the text ends at its first NUL
// and lines are not counted.
VTxtPars::VTxtPars(std::string_view text) : in_(text), fileMode_(false) {
    const size_t z = in_.find('\0');
    if (z != std::string_view::npos) in_ = in_.substr(0, z);
}

VTxtPars::VTxtPars(std::string owned, bool fileMode)
    : owned_(std::move(owned)), fileMode_(fileMode) {}

std::string_view VTxtPars::In() const { return fileMode_ ? std::string_view(owned_) : in_; }

VTxtPars VTxtPars::FromFileText(std::string text) { return VTxtPars(std::move(text), true); }

bool VTxtPars::AtEnd() const { return InPtr >= In().size(); }

// Callers must rule out -1 first, since the cast would turn it into 0xFF, a letter.
int VTxtPars::Class(int ch) { return Classes().c[static_cast<unsigned char>(ch)]; }

int VTxtPars::NextS() {
    const std::string_view in = In();
    if (InPtr >= in.size()) return -1;
    const int ch = static_cast<unsigned char>(in[InPtr++]);
    if (fileMode_ && ch == '\n') ++NLine;
    return ch;
}

// Undoes the last NextS, including its line count; a negative ch consumed nothing, so nothing is
// stepped back.
int VTxtPars::Prev_S(int ch) {
    if (ch >= 0 && InPtr > 0) {
        --InPtr;
        if (fileMode_ && In()[InPtr] == '\n') --NLine;
    }
    return ch;
}

int VTxtPars::NextCh() {
    const int ch = NextS();
    if (ch < 0) return -1;
    if (ch == 9 || ch == 10 || ch == 13) return ' ';
    if (ch != '/') return ch;
    const int c2 = NextS();
    if (c2 < 0) return -1;
    if (c2 == '*') {
        int prev = 0;
        for (;;) {
            const int c = NextS();
            if (c < 0) return -1;
            if (prev == '*' && c == '/') return ' ';
            prev = c;
        }
    }
    // A line comment's text stays in Comment, with its newline, until the next one replaces it.
    if (c2 == '/') {
        Comment.clear();
        for (;;) {
            const int c = NextS();
            if (c < 0) return -1;
            Comment += static_cast<char>(c);
            if (c == '\n') return ' ';
        }
    }
    Prev_S(c2);
    return '/';
}

// With Fold on, a run of blanks becomes one, and none is returned before punctuation or at the end
// of input.
int VTxtPars::NxtChar() {
    if (SignBack) {
        const int s = static_cast<unsigned char>(SignBack);
        SignBack = 0;
        return s;
    }
    int ch = NextCh();
    if (ch < 0) return -1;
    if (ch != ' ' || !Fold) return ch;
    for (;;) {
        // Remember where the character starts, so that it can be put back whole (a
        // comment yields a blank from several bytes).
        const size_t at = InPtr;
        const int32_t line = NLine;
        const int d = NextCh();
        if (d < 0) return -1;
        if (d == ' ') continue;
        const int cls = Class(d);
        if (cls == 6) return d;
        // A blank before a sign matters only if a number follows: "A -5" yields the blank and then
        // the held sign, while "A - B" yields the sign at once.
        if (cls == 4) {
            SignBack = static_cast<signed char>(d);
            const size_t at2 = InPtr;
            const int32_t line2 = NLine;
            const int e = NextCh();
            InPtr = at2;
            NLine = line2;
            if (e >= 0 && (Class(e) == 3 || Class(e) == 5)) return ' ';
            SignBack = 0;
            return d;
        }
        InPtr = at;
        NLine = line;
        return ' ';
    }
}

int VTxtPars::GetLex() {
    Fold = true;
    int state = 0;
    LenLex = 0;
    int full = 0;  // characters of the lexeme, stored or not
    int ch = -1;
    while (state >= 0) {
        ch = NxtChar();
        if (ch < 0) break;
        const int ns = kTrans[state][Class(ch)];
        if (ns == 6 && ch == '"' && state != 6) {
            // Blanks inside quotes are content, so folding stops until the string ends.
            Fold = false;
            state = ns;
            continue;
        }
        if (ns > 0) {
            // Lexemes longer than the buffer are cut; reading goes on to the terminator.
            if (LenLex < kLexMax) Lex[LenLex++] = static_cast<char>(ch);
            ++full;
        }
        state = ns;
    }
    Lex[LenLex] = '\0';
    // At end of input the state is still positive and names the kind: a final "12" is a full
    // integer although -1 is returned.
    TypLex = static_cast<int8_t>(state < 0 ? -state : state);
    if (TypLex == kString) {
        Fold = true;
        if (state < 0) ch = NxtChar();  // the character after the closing quote
    }
    Term = ch < 0 ? static_cast<char>(0xFF) : static_cast<char>(ch);
    if (TypLex == kInteger) {
        IVal = ParseInt(LexView());
        DVal = IVal;
    } else if (TypLex == kReal) {
        DVal = ParseReal(LexView());
    }
    (void)full;
    return ch < 0 ? -1 : ch;
}

}  // namespace korvat
