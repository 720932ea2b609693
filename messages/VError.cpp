#include "messages/VError.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "messages/Protocol.h"
#include "platform/Cp1251.h"
#include "platform/MsgLibrary.h"
#include "platform/Ui.h"

namespace korvat {

namespace {

std::mutex g_hookMutex;
VError::WindowHook g_defaultWindow;
std::string g_shownLanguage;

// "dir/Pelnor.dll" and "en" give "dir/Pelnor.en.dll", whose text table is "dir/Pelnor.en.msg".
std::string LanguageLibName(std::string_view libName, const std::string& lang) {
    const size_t slash = libName.find_last_of("/\\");
    const size_t dot = libName.rfind('.');
    const bool hasExt =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    const std::string_view base = hasExt ? libName.substr(0, dot) : libName;
    const std::string_view ext = hasExt ? libName.substr(dot) : std::string_view(".dll");
    return std::string(base) + "." + lang + std::string(ext);
}

// Caps width and precision alike, and the buffer in FormatOne is sized from it: the largest double
// has 309 digits before the point, so with 1000 decimals it still fits in 2 * 1000 + 64 bytes.
constexpr int kMaxWidth = 1000;

std::string Limit(std::string_view s) { return std::string(s.substr(0, VError::kTextMax)); }

// Splits a parameter as a tokenizer does: runs of separators are skipped, so empty parts
// do not count; at most three parts.
void SplitParm(const char* param, char sep, std::string parts[3]) {
    if (!param) return;
    std::string_view s(param);
    int k = 0;
    size_t i = 0;
    // With '|' as separator, "a||b|c|d" gives a, b and c; d is dropped, and parts that are not
    // reached stay as they were.
    while (k < 3) {
        while (i < s.size() && s[i] == sep) ++i;
        if (i >= s.size()) break;
        size_t j = i;
        while (j < s.size() && s[j] != sep) ++j;
        parts[k++] = std::string(s.substr(i, j - i));
        i = j;
    }
}

// Lines of a text split at line feeds; empty lines vanish.
std::vector<std::string_view> NonEmptyLines(std::string_view s) {
    // The views point into the caller's text, which must outlive them.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= s.size()) {
        size_t p = s.find('\n', start);
        if (p == std::string_view::npos) p = s.size();
        if (p > start) lines.push_back(s.substr(start, p - start));
        start = p + 1;
    }
    return lines;
}

// Formats one argument. The directive holds '%', flags, width and precision but no conversion
// letter, so each numeric branch adds the letter that fits the value it passes, and snprintf does
// not read a value as another type.
std::string FormatOne(const std::string& directive, char conv, const MsgArg* arg) {
    char buf[2 * kMaxWidth + 64];
    std::string f = directive;
    // A missing argument acts as an empty string, so "%5d" still yields five spaces.
    static const MsgArg kMissing{std::string()};
    if (!arg) arg = &kMissing;
    const bool intConv = std::string_view("diouxXc").find(conv) != std::string_view::npos;
    const bool realConv = std::string_view("feEgGaA").find(conv) != std::string_view::npos;
    if (const auto* i = std::get_if<long long>(&arg->v)) {
        if (intConv) {
            // The value is stored as long long, so ll is required here; c takes a plain int.
            f += conv == 'c' ? "c" : std::string("ll") + conv;
            if (conv == 'c') {
                std::snprintf(buf, sizeof buf, f.c_str(), static_cast<int>(*i));
            } else {
                std::snprintf(buf, sizeof buf, f.c_str(), *i);
            }
        } else if (realConv) {
            f += conv;
            std::snprintf(buf, sizeof buf, f.c_str(), static_cast<double>(*i));
        } else {
            f += 's';
            std::snprintf(buf, sizeof buf, f.c_str(), std::to_string(*i).c_str());
        }
        return buf;
    }
    if (const auto* d = std::get_if<double>(&arg->v)) {
        if (realConv) {
            f += conv;
            std::snprintf(buf, sizeof buf, f.c_str(), *d);
        } else if (intConv && conv != 'c') {
            f += std::string("ll") + conv;
            std::snprintf(buf, sizeof buf, f.c_str(), static_cast<long long>(*d));
        } else {
            char num[64];
            std::snprintf(num, sizeof num, "%g", *d);
            f += 's';
            std::snprintf(buf, sizeof buf, f.c_str(), num);
        }
        return buf;
    }
    // Strings come here under any conversion, so "abc" under %d shows abc. They are padded by hand
    // because buf could not hold a string of arbitrary length.
    const std::string& s = std::get<std::string>(arg->v);
    // Strings are placed whole (the width pads them); no length limit applies.
    std::string body = s;
    if (const size_t dot = directive.find('.'); dot != std::string::npos) {
        const int prec = std::atoi(directive.c_str() + dot + 1);
        if (prec >= 0 && static_cast<size_t>(prec) < body.size())
            body.resize(static_cast<size_t>(prec));
    }
    int width = 0;
    bool left = false;
    // Starts after '%' and stops at the dot so that the precision is not read as the width. A
    // leading zero is passed over as a flag: "%-08s" gives left alignment and width 8.
    for (size_t k = 1; k < directive.size() && directive[k] != '.'; ++k) {
        if (directive[k] == '-')
            left = true;
        else if (directive[k] >= '1' && directive[k] <= '9') {
            width = std::atoi(directive.c_str() + k);
            break;
        }
    }
    if (static_cast<int>(body.size()) < width) {
        const std::string pad(static_cast<size_t>(width) - body.size(), ' ');
        body = left ? body + pad : pad + body;
    }
    return body;
}

}  // namespace

std::string FormatMsg(std::string_view format, const std::vector<MsgArg>& args) {
    std::string out;
    size_t next = 0;
    auto take = [&]() -> const MsgArg* { return next < args.size() ? &args[next++] : nullptr; };
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %[flags][width][.precision][length]conversion
        std::string directive = "%";
        size_t j = i + 1;
        while (j < format.size() &&
               std::string_view("-+ #0").find(format[j]) != std::string_view::npos) {
            directive += format[j++];
        }
        // Reads a width or a precision at j, either digits or '*'. A '*' takes its argument before
        // the value does: "%*d" with 6 and 42 gives 42 padded to six characters. A missing or
        // non-integer argument counts as 0, and a negative width such as -8 acts as the '-' flag
        // plus 8.
        auto number = [&]() {
            if (j < format.size() && format[j] == '*') {
                ++j;
                const MsgArg* a = take();
                long long v = 0;
                if (a) {
                    if (const auto* p = std::get_if<long long>(&a->v)) v = *p;
                }
                directive += std::to_string(std::clamp<long long>(v, -kMaxWidth, kMaxWidth));
                return;
            }
            long long v = 0;
            bool any = false;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                // Capping at each digit keeps v from overflowing: 99999 goes 9, 99, 999, 1000,
                // 1000.
                v = std::min<long long>(v * 10 + (format[j++] - '0'), kMaxWidth);
                any = true;
            }
            if (any) directive += std::to_string(v);
        };
        number();
        if (j < format.size() && format[j] == '.') {
            directive += format[j++];
            number();
        }
        while (j < format.size() &&
               std::string_view("hlLqjzt").find(format[j]) != std::string_view::npos)
            ++j;
        if (j >= format.size()) {
            out += format.substr(i);
            break;
        }
        const char conv = format[j++];
        if (conv == 'n') {
            take();
        } else if (std::string_view("diouxXcfeEgGaAsp").find(conv) != std::string_view::npos) {
            out += FormatOne(directive, conv == 'p' ? 's' : conv, take());
        } else {
            out += format.substr(i, j - i);
        }
        i = j;
    }
    return out;
}

VError::VError(std::ostream* out, std::string_view libName, char sep) : sep_(sep), out_(out) {
    Init(libName);
}

VError::VError(std::string_view libName, char sep) : sep_(sep), prot_(-1) { Init(libName); }

VError::VError(std::string_view libName, char sep, WindowHook window)
    : sep_(sep), prot_(-1), window_(std::move(window)) {
    Init(libName);
}

VError::VError(std::string_view libName, int protocolHandle, char sep)
    : sep_(sep), prot_(protocolHandle) {
    Init(libName);
}

VError::VError(std::string_view libName, std::string* buffer, char sep)
    : sep_(sep), prot_(-1), buffer_(buffer) {
    Init(libName);
}

// Defined here because destroying lib_ needs the complete MsgLibrary type, which the header only
// declares.
VError::~VError() = default;

void VError::SetDefaultWindowHook(WindowHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_defaultWindow = std::move(hook);
}

void VError::SetShownLanguage(std::string_view lang) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_shownLanguage = std::string(lang);
}

void VError::Init(std::string_view libName) {
    std::string lang;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        if (!window_) window_ = g_defaultWindow;
        lang = g_shownLanguage;
    }
    shown_.reset();
    if (!lang.empty()) shown_ = MsgLibrary::Load(LanguageLibName(libName, lang));
    err_ = 0;
    parm_.clear();
    hasParm_ = false;
    title_ = "Trovik: ";
    lib_ = MsgLibrary::Load(libName);
    if (!lib_) {
        const std::string text =
            W("Невозможно загрузить DLL  ") + "\"" + std::string(libName) + "\"";
        if (window_) {
            window_(0, text, nullptr);
        } else {
            ShowMessageBox("Trovik", text);
        }
    }
}

// Each SetMsgFile overload clears the other two destinations, because PutErr tests them in a fixed
// order and a leftover handle would win. A null pointer, or a handle of zero or less, leaves the
// window as destination.
void VError::SetMsgFile(std::ostream* out) {
    out_ = out;
    prot_ = 0;
    buffer_ = nullptr;
}

void VError::SetMsgFile(int protocolHandle) {
    prot_ = protocolHandle;
    out_ = nullptr;
    buffer_ = nullptr;
}

void VError::SetMsgFile(std::string* buffer) {
    buffer_ = buffer;
    out_ = nullptr;
    prot_ = 0;
}

// Returns a reference to msg_, which the next call overwrites. A negative id or a missing library
// gives an empty text.
const std::string& VError::GetStrZ(int id) {
    msg_ = lib_ && id >= 0 ? Limit(lib_->Get(static_cast<uint32_t>(id))) : std::string();
    return msg_;
}

// The text of a code for the window: the shown language's, or the library's own when that
// table lacks the code.
const std::string& VError::ShownStrZ(int id) {
    if (shown_ && id >= 0 && shown_->Has(static_cast<uint32_t>(id))) {
        msg_ = Limit(shown_->Get(static_cast<uint32_t>(id)));
        return msg_;
    }
    return GetStrZ(id);
}

void VError::SetTit(int id) { title_ = GetStrZ(id); }

void VError::SetTit(std::string_view text) { title_ = Limit(text); }

int VError::SetErr(int code, const char* param) {
    err_ = code;
    hasParm_ = param != nullptr;
    parm_ = param ? Limit(param) : std::string();
    return code;
}

int VError::PutErr(int code, const char* param) {
    SetErr(code, param);
    return PutErr();
}

std::string VError::VarMsg(std::string_view templ, const char* param) const {
    std::string parts[3];
    SplitParm(param, sep_, parts);
    size_t i = 0;
    while (i < templ.size() && templ[i] == '#') ++i;
    std::string out;
    while (i < templ.size()) {
        const char c = templ[i];
        if (c != '#') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < templ.size() && templ[i + 1] >= '1' && templ[i + 1] <= '3') {
            out += parts[templ[i + 1] - '1'];
            i += 2;
            continue;
        }
        break;  // '#' at the end or before any other character: the rest is dropped
    }
    return out;
}

int VError::PutErr() {
    const std::string output = VarMsg(GetStrZ(err_), GetParm());
    if (prot_ > 0) {
        const auto lines = NonEmptyLines(output);
        const std::string first = lines.empty() ? std::string() : std::string(lines[0]);
        PrtclWrt(prot_, "\n\n%s%s %s", "*** ", title_.c_str(), first.c_str());
        for (size_t k = 1; k < lines.size(); ++k) {
            PrtclWrt(prot_, "\n%s%s", "    ", std::string(lines[k]).c_str());
        }
    } else if (out_) {
        *out_ << "\n\n*** " << title_ << " " << output;
        out_->flush();
    } else if (buffer_) {
        *buffer_ = "\n\n*** " + title_ + " " + output;
    } else {
        ShowWindow(err_, VarMsg(ShownStrZ(err_), GetParm()));
    }
    return err_;
}

int VError::MsgErr(int code, const std::vector<MsgArg>& args) {
    const std::string text = FormatMsg(GetStrZ(code), args);
    if (prot_ > 0) {
        // PrtclPut turns each line feed into CR LF.
        std::string out = "\n\n*** " + title_;
        const auto lines = NonEmptyLines(text);
        for (size_t k = 0; k < lines.size(); ++k) {
            if (k > 0) out += "\n    ";
            out += lines[k];
        }
        PrtclPut(prot_, out);
    } else if (buffer_) {
        *buffer_ = text;
    } else {
        ShowWindow(code, FormatMsg(ShownStrZ(code), args));
    }
    return code;
}

void VError::ShowWindow(int code, const std::string& text) {
    if (window_) {
        window_(code, text, ShownLibrary());
        return;
    }
    std::fprintf(stderr, "[%d] %s\n", code, ToUtf8(text).c_str());
}

}  // namespace korvat
