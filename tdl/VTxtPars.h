// The one tokenizer of the system: a table-driven state machine over single CP1251
// bytes. A lexeme is returned with the character that ended it (the terminator), and
// that character is consumed; blanks in front of a punctuation character are dropped, so
// that in "NAME  = 5" the lexeme NAME is terminated by '='.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvat {

class VTxtPars {
  public:
    static constexpr int kLexMax = 255;

    enum Kind : int8_t {
        kNone = 0,
        kCapital = 1,
        kName = 2,
        kInteger = 3,
        kReal = 4,
        kOther = 5,
        kString = 6,
        kPunct = 7,
    };

    // File mode: the text of a file (line ends are counted in NLine). The text is copied.
    static VTxtPars FromFileText(std::string text);
    // String mode: the input ends at the first zero byte or at the end of the view. The
    // string must outlive the lexer.
    explicit VTxtPars(std::string_view text);

    // Reads one lexeme; returns the terminator (0..255) or -1 at end of input.
    int GetLex();
    // The next character after comment removal and space folding.
    int NxtChar();
    // The next character with comments removed and tab, LF, CR turned into a blank.
    int NextCh();
    // The next raw byte (0..255), -1 at the end.
    int NextS();
    // Puts one raw character back; returns ch.
    int Prev_S(int ch);

    // Character class of a byte (0..8).
    static int Class(int ch);

    bool Fold = true;
    signed char SignBack = 0;
    int32_t NLine = 0;
    char Lex[kLexMax + 1] = {};
    int32_t LenLex = 0;
    char Term = 0;
    int8_t TypLex = 0;
    int32_t IVal = 0;
    double DVal = 0;
    std::string Comment;

    // Cursor into the input; a caller that scans part of the input twice saves InPtr and
    // Term and puts them back.
    size_t InPtr = 0;

    std::string_view LexView() const { return std::string_view(Lex, static_cast<size_t>(LenLex)); }
    bool AtEnd() const;

  private:
    VTxtPars(std::string owned, bool fileMode);
    // The input: the owned file text in file mode (so the lexer may be moved), the
    // caller's string in string mode.
    std::string_view In() const;

    std::string owned_;
    std::string_view in_;
    bool fileMode_ = false;
};

}  // namespace korvat
