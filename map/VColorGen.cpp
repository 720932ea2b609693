/*
 * Turns a short text description into a run of colours packed as 0x00BBGGRR. The constructor
 * parses the text into a mode and its numbers; each GetColor call then advances one counter and
 * derives the colour from it, so the result depends on how many calls came before. Mode N spreads
 * offsets over the signed components like the digits of a number, mode S steps over a grid of red
 * and green, and mode C repeats one colour.
 */
#include "map/VColorGen.h"

#include <cmath>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Text.h"
#include "tdl/VTxtPars.h"

namespace korvat {

namespace {
// The remainder of a negative number is negative in C++, so 256 is added and the remainder taken
// again: -1 gives 255.
int Mod256(int64_t x) { return static_cast<int>(((x % 256) + 256) % 256); }
}  // namespace

void VColorGen::SetParts(int r, int g, int b) {
    parts_[0] = static_cast<uint8_t>(r);
    parts_[1] = static_cast<uint8_t>(g);
    parts_[2] = static_cast<uint8_t>(b);
    colour_ = r | (g << 8) | (b << 16);
}

VColorGen::VColorGen(std::string_view description, int n, VError* err) : n_(n) {
    const std::string text(description);
    auto fault = [&] {
        if (err) err->PutErr(kMsgColourScaleInvalid, text);
        mode_ = 'C';  // a rejected scale gives black
        SetParts(0, 0, 0);
    };
    // A blank description is no fault: the object keeps mode C and black, without a message.
    if (Trim(text).empty()) return;
    VTxtPars lx(text);
    lx.GetLex();
    const char m = lx.LenLex > 0 ? lx.Lex[0] : '\0';
    if (lx.Term != ':' || (m != 'C' && m != 'N' && m != 'S')) {
        fault();
        return;
    }
    mode_ = m;
    counter_ = -1;
    auto integer = [&](int32_t& v) {
        lx.GetLex();
        if (lx.TypLex != VTxtPars::kInteger || lx.LenLex == 0) return false;
        v = lx.IVal;
        return true;
    };
    if (m == 'C') {
        int32_t r, g, b;
        if (!integer(r) || !integer(g) || !integer(b)) {
            fault();
            return;
        }
        SetParts(r & 0xFF, g & 0xFF, b & 0xFF);
        return;
    }
    if (m == 'N') {
        for (int c = 0; c < 3; ++c) {
            if (!integer(base_[c])) {
                fault();
                return;
            }
            signs_[c] = lx.Term;
            if (signs_[c] != (c < 2 ? ',' : '#')) lx.GetLex();  // the ',' or '#' after a sign
            // v_ is the root taken below: 10 colours over 2 signed components give trunc(3.16 + 1)
            // = 4 steps each, 16 combinations.
            if (signs_[c] == '+' || signs_[c] == '-') ++v_;
        }
        // Without a varying component every colour is the base colour.
        s_ = v_ > 0 ? static_cast<int32_t>(
                          std::trunc(std::pow(static_cast<double>(std::max(n_, 0)), 1.0 / v_) + 1))
                    : 1;
        SetParts(Mod256(base_[0]), Mod256(base_[1]), Mod256(base_[2]));
        return;
    }
    int32_t start;
    if (!integer(start) || !integer(lo_) || !integer(hi_)) {
        fault();
        return;
    }
    s_ = static_cast<int32_t>(std::trunc(std::sqrt(static_cast<double>(std::max(n_, 0))) + 1));
    if (s_ - 1 == 0 || n_ <= 0) {
        fault();
        return;
    }  // no step for a scale of no colours
    // Bounds far apart (S: 3 200 2147483647) give a step no integer holds: a number that
    // cannot be computed with.
    const int64_t step = std::max<int64_t>((int64_t{hi_} - lo_ + 1) / (s_ - 1), 1);
    if (step > INT32_MAX) {
        fault();
        return;
    }
    step_ = static_cast<int32_t>(step);
    middle_ = static_cast<int32_t>((int64_t{hi_} + lo_) / 2);
    // GetColor adds 1 before use, so the first colour is computed for k = start.
    counter_ = int64_t{start} - 1;
}

int VColorGen::GetColor() {
    const int64_t k = ++counter_;
    if (mode_ == 'N') {
        int64_t off[3] = {0, 0, 0};
        const int64_t s = std::max(s_, 1);
        if (v_ == 1) {
            off[0] = k % s;
        } else if (v_ == 2) {
            // The first signed component changes slowest: s = 4 and k = 6 give the offsets 1 and
            // 2.
            off[0] = k / s;
            off[1] = k % s;
        } else if (v_ == 3) {
            off[0] = k / s / s;
            off[1] = (k / s) % s;
            off[2] = k % s;
        }
        int rgb[3];
        int j = 0;
        for (int c = 0; c < 3; ++c) {
            int64_t x = base_[c];
            if (signs_[c] == '+')
                x += off[j++];
            else if (signs_[c] == '-')
                x -= off[j++];
            rgb[c] = Mod256(x);
        }
        SetParts(rgb[0], rgb[1], rgb[2]);
    } else if (mode_ == 'S') {
        const int64_t d = k / n_, m = k % n_;
        const int r =
            Mod256(static_cast<int64_t>(hi_) - static_cast<int64_t>(step_) * (m % s_) - d % 256);
        const int g =
            Mod256(static_cast<int64_t>(hi_) - static_cast<int64_t>(step_) * (m / s_) - d % 256);
        // Blue makes the components sum to three times middle_: bounds 100 and 220 with n = 10
        // give s_ 4, step_ 40 and middle_ 160, so k = 6 yields 140, 180, 160. A blue above 255 is
        // held there, a negative one wraps.
        const int64_t b = 3 * static_cast<int64_t>(middle_) - r - g;
        SetParts(r, g, b > 255 ? 255 : static_cast<int>(b & 0xFF));
    }
    return colour_;
}

}  // namespace korvat
