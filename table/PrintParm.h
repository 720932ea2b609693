// Print parameters of result tables, each field named after its key in the [Printer]
// section of the main configuration, with that key's default.
#pragma once

namespace korvat {

struct SPrintParm {
    bool fNewPage = false;  // each table on a new page
    bool fCenter = true;    // tables centred horizontally
    bool fTabNum = false;   // table numbers printed
    int iPrtHead = 1;       // continuation pages: 0 full header, 1 short header, 2 none
    int iPrtNumPg =
        0;           // page number: 0 none, 1 top left, 2 bottom left, 3 top right, 4 bottom right
    int dFrame = 4;  // table frame, 0.1 mm
    int dHead = 2;   // rules inside the header, 0.1 mm
    int mLeft = 15, mTop = 15, mRight = 10, mBottom = 10;  // page margins, mm
    int Orient = 0;                                        // 0 portrait, 1 landscape
};

}  // namespace korvat
