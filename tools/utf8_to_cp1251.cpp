// Build helper: converts a UTF-8 text file to CP1251 (the shipped message table).
#include <cstdio>

#include "platform/Cp1251.h"
#include "platform/NativeFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvat-cp1251 IN.utf8 OUT\n");
        return 2;
    }
    auto in = korvat::ReadFileBytes(korvat::FromUtf8(argv[1]));
    if (!in) {
        std::fprintf(stderr, "korvat-cp1251: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!korvat::WriteFileBytes(korvat::FromUtf8(argv[2]), korvat::FromUtf8(*in))) {
        std::fprintf(stderr, "korvat-cp1251: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
