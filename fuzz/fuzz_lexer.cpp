// The lexer in string mode: every lexeme stays within its buffer and the input is
// always consumed to its end.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tdl/VTxtPars.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    korvat::VTxtPars p(text);
    for (size_t n = 0; n <= size + 1; ++n) {
        const int t = p.GetLex();
        if (p.LenLex < 0 || p.LenLex > korvat::VTxtPars::kLexMax || p.Lex[p.LenLex] != '\0')
            std::abort();
        if (t < 0) return 0;
    }
    std::abort();  // more lexemes than bytes: the lexer did not advance
}
