/*
 * Turns a flat list of records, nested by their level L, into a table layout: columns with offsets
 * in Flds, and head entries in Heads that point at them. WalkRecord goes through the list
 * recursively and returns the index of the next record to visit. Tokens splits a record's comment
 * into caption texts, levelCaps_ keeps the current caption of each level for Caption to pull in,
 * and the group flags tell AddHeadEntry how to place a column.
 */
#include "tdl/VTabTdl.h"

#include "platform/Text.h"

namespace korvat {

VTabTdl::VTabTdl(std::string_view name, std::string_view dir, std::optional<std::string> defCaption,
                 VError* err)
    : VTdl(name, dir, err), def_(std::move(defCaption)) {
    BuildLayout();
}

// The returned reference holds only until a deeper level makes levelCaps_ grow.
std::string& VTabTdl::LevelCap(int level) {
    if (level < 0) level = 0;
    if (static_cast<size_t>(level) >= levelCaps_.size())
        levelCaps_.resize(static_cast<size_t>(level) + 1);
    return levelCaps_[static_cast<size_t>(level)];
}

void VTabTdl::BuildLayout() {
    Flds.clear();
    Heads.clear();
    if (Recs.empty()) return;
    // A comment for each record keeps the index in Tokens within range; the blank filler trims to
    // empty tokens.
    if (Comments.size() < Recs.size()) Comments.resize(Recs.size(), " ");
    WalkRecord(0, 0);
}

// "a|b|c" gives a and b; without a bar both tokens are the whole comment.
void VTabTdl::Tokens(int index) {
    comment_ = std::string(Trim(Comments[static_cast<size_t>(index)]));
    const size_t bar = comment_.find('|');
    tok1_ = comment_.substr(0, bar);
    if (bar == std::string::npos) {
        tok2_ = tok1_;
    } else {
        const size_t bar2 = comment_.find('|', bar + 1);
        tok2_ = comment_.substr(bar + 1,
                                bar2 == std::string::npos ? std::string::npos : bar2 - bar - 1);
    }
}

std::string VTabTdl::Caption(const std::string& token, int level) const {
    size_t k = 0;
    while (k < token.size() && token[k] == '*') ++k;
    std::string out;
    // Each leading star brings in the caption of one level above, outermost first: "**Net" at
    // level 3, with "Sales" and "Home" at levels 1 and 2, gives "Sales, Home, Net".
    for (size_t j = k; j >= 1; --j) {
        const int lv = level - static_cast<int>(j);
        const std::string piece = lv >= 0 && static_cast<size_t>(lv) < levelCaps_.size()
                                      ? levelCaps_[static_cast<size_t>(lv)]
                                      : std::string();
        if (piece.empty()) continue;
        if (!out.empty()) out += ", ";
        out += piece;
    }
    const std::string rest = token.substr(k);
    if (!rest.empty()) {
        if (k > 0 && !out.empty()) out += ", ";
        out += rest;
    }
    return out;
}

int VTabTdl::WalkRecord(int i, int rep) {
    const int n = NRec();
    const Record r = Recs[static_cast<size_t>(i)];
    Tokens(i);
    // Set before the inner records are walked, because their stars read it.
    LevelCap(r.L) = !tok1_.empty() ? tok1_ : def_.value_or(std::string());
    auto walkInner = [&](int passRep) {
        int j = i + 1;
        while (j < n && Recs[static_cast<size_t>(j)].L > r.L) j = WalkRecord(j, passRep);
        return j;
    };
    auto countMits = [&] {
        int c = 0;
        for (int j = i + 1; j < n && Recs[static_cast<size_t>(j)].L == r.L + 1; ++j) {
            if (Recs[static_cast<size_t>(j)].Rl == RL_MIT) ++c;
        }
        return c;
    };
    switch (r.Rl) {
        case RL_RECORD:
            // Taken before walkInner, whose records overwrite tok2_.
            Title = tok2_;
            AddHeadEntry(r, rep);
            walkInner(rep);
            return n;  // the layout is complete
        case RL_GRE: {
            inGre_ = true;
            oneMit_ = countMits() == 1;
            AddHeadEntry(r, rep);
            const int next = walkInner(0);
            inGre_ = oneMit_ = false;
            return next;
        }
        case RL_GRP: {
            inGrp_ = true;
            oneMit_ = countMits() == 1;
            AddHeadEntry(r, rep);
            // Worked out beforehand, so a group with an NRp of 0 is still stepped over.
            int next = i + 1;
            while (next < n && Recs[static_cast<size_t>(next)].L > r.L) ++next;
            for (int k = 1; k <= r.NRp; ++k) next = walkInner(k);
            inGrp_ = oneMit_ = false;
            return next;
        }
        case RL_KEY:
            ++NKey;
            [[fallthrough]];
        case RL_MIT:
            if (!(comment_.size() >= 2 && comment_[1] == '-') && r.NameStr() != "EOS__")
                AddColumn(r, rep);
            return i + 1;
        case RL_IND: {
            const int w = r.PrtValue();
            if (rep > 0 && w > 0) {
                // With w = 4, repetition 2 of "Jan Feb Mar" starts at 4 and gives "Feb ". It is
                // stored one level up, where a single star in a column of this level finds it.
                const size_t at = static_cast<size_t>(rep - 1) * static_cast<size_t>(w);
                LevelCap(r.L - 1) =
                    at < tok1_.size() ? tok1_.substr(at, static_cast<size_t>(w)) : std::string();
                tok2_ =
                    at < tok2_.size() ? tok2_.substr(at, static_cast<size_t>(w)) : std::string();
            }
            AddHeadEntry(r, rep);
            return i + 1;
        }
        default:
            return i + 1;
    }
}

void VTabTdl::AddColumn(const Record& r, int rep) {
    STabFld f;
    f.Name = r.NameStr();
    if (f.Name.rfind("HideKey", 0) == 0) HideCol = NFld();
    if (rep > 0) {
        f.Name += '_';
        f.Name += std::to_string(rep);
    }
    f.O = LineW;
    if (r.PrtCode() == 12) {
        f.W = r.PrtWidth();
        f.D = r.PrtDecimals();
        f.S = r.PrtThird();
        // VTabMemQuery compares type 0 as whole numbers, 1 and 2 as floats, and 3 as padded text.
        f.T = f.D == 0 ? 0 : (f.S == 0 ? 1 : 2);
    } else {
        f.T = 3;
        f.W = r.PrtValue();
    }
    LineW += f.W;
    f.FullName = Caption(tok1_, r.L);
    // Has to come before the push, since NFld() serves as the index of the new column.
    AddHeadEntry(r, rep);
    Flds.push_back(std::move(f));
}

void VTabTdl::AddHeadEntry(const Record& r, int) {
    SHeadScl h;
    h.Lv = r.L;
    h.Fl = -1;
    if (r.Rl == RL_MIT && (inGre_ || inGrp_)) {
        // A lone column adds no entry of its own; its index goes to the last entry added.
        if (oneMit_) {
            if (!Heads.empty()) Heads.back().Fl = NFld();
            return;
        }
        if (inGrp_) ++h.Lv;
        h.Fl = NFld();
    } else if (r.Rl == RL_MIT || r.Rl == RL_KEY) {
        h.Fl = NFld();
    }
    h.ColName = r.L == 1 ? std::string() : Caption(tok2_, r.L);
    Heads.push_back(std::move(h));
}

}  // namespace korvat
