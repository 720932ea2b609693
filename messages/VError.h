// The message reporter. Every message is a numeric code whose text comes from the outside
// message library; a parameter string fills the placeholders #1..#3, or printf-style
// arguments fill a formatted text. The text goes to one of four destinations: a protocol
// file, an output stream, a caller's text buffer, or the message window.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvat {

class MsgLibrary;

// The parameter separator of the programs' reporters. The documented '/' would cut every
// path on this platform into parts, so the programs use '|' and callers join the parts of
// a parameter with Separator(). (The message texts and the placeholder rules are the same.)
constexpr char kParmSep = '|';

// One argument of a formatted message. Arguments are typed, so a library text whose
// conversions do not match what the program passes can never read a wrong argument.
struct MsgArg {
    std::variant<long long, double, std::string> v;
    MsgArg(int x) : v(static_cast<long long>(x)) {}
    MsgArg(long x) : v(static_cast<long long>(x)) {}
    MsgArg(long long x) : v(x) {}
    MsgArg(unsigned x) : v(static_cast<long long>(x)) {}
    MsgArg(unsigned long x) : v(static_cast<long long>(x)) {}
    MsgArg(char x) : v(static_cast<long long>(static_cast<unsigned char>(x))) {}
    MsgArg(double x) : v(x) {}
    MsgArg(const char* x) : v(std::string(x ? x : "")) {}
    MsgArg(std::string x) : v(std::move(x)) {}
    MsgArg(std::string_view x) : v(std::string(x)) {}
};

// printf rules over typed arguments: each conversion takes the next argument and shows
// it in the conversion's form where the types agree, in its own form where they do not;
// a missing argument shows as nothing; %n is ignored; widths are capped.
std::string FormatMsg(std::string_view format, const std::vector<MsgArg>& args);

class VError {
  public:
    // The message window destination: the window layer shows the text (CP1251). The code
    // is the message's (0 for the box that says the library could not be loaded).
    using WindowHook =
        std::function<void(int code, const std::string& text, const MsgLibrary* lib)>;

    static constexpr size_t kTextMax = 255;

    VError(std::ostream* out, std::string_view libName, char sep);
    VError(std::string_view libName, char sep);
    // A reporter whose window destination is the given hook from the start, so that even
    // a library that cannot be loaded is reported through it.
    VError(std::string_view libName, char sep, WindowHook window);
    VError(std::string_view libName, int protocolHandle, char sep);
    VError(std::string_view libName, std::string* buffer, char sep);
    ~VError();
    VError(const VError&) = delete;
    VError& operator=(const VError&) = delete;

    void Init(std::string_view libName);

    void SetMsgFile(std::ostream* out);
    void SetMsgFile(int protocolHandle);
    void SetMsgFile(std::string* buffer);

    const std::string& GetStrZ(int id);
    void SetTit(int id);
    void SetTit(std::string_view text);
    const std::string& Title() const { return title_; }

    int SetErr(int code, const char* param);
    int SetErr(int code, const std::string& param) { return SetErr(code, param.c_str()); }
    int GetErr() const { return err_; }
    // The parameter of the current code, or nullptr when it has none.
    const char* GetParm() const { return hasParm_ ? parm_.c_str() : nullptr; }

    int PutErr(int code, const char* param);
    int PutErr(int code, const std::string& param) { return PutErr(code, param.c_str()); }
    int PutErr();

    int MsgErr(int code, const std::vector<MsgArg>& args);
    template <class... A>
    int MsgErr(int code, const A&... a) {
        return MsgErr(code, std::vector<MsgArg>{MsgArg(a)...});
    }

    // Placeholder substitution with this reporter's separator.
    std::string VarMsg(std::string_view templ, const char* param) const;

    const MsgLibrary* Library() const { return lib_.get(); }
    char Separator() const { return sep_; }

    // The window destination of this reporter, and the one new reporters start with
    // (the window layer installs it once at start). Without one, messages for the window
    // go to standard error, preceded by their code in brackets.
    void SetWindowHook(WindowHook hook) { window_ = std::move(hook); }
    static void SetDefaultWindowHook(WindowHook hook);

    // The language of the texts shown in the message window (or on standard error in its
    // place): "" for the library's own (Russian) texts, or a language whose table of the
    // same codes lies beside the library ("en": "Pelnor.en.msg" beside "Pelnor.dll").
    // Protocol files, streams and text buffers always get the library's own texts, so
    // stored files do not depend on the language. Reporters made after the call use it.
    static void SetShownLanguage(std::string_view lang);
    // The library of the shown texts: the language's table, or the library itself when
    // no language is set or its table cannot be read.
    const MsgLibrary* ShownLibrary() const { return shown_ ? shown_.get() : lib_.get(); }

  private:
    void ShowWindow(int code, const std::string& text);
    const std::string& ShownStrZ(int id);

    int err_ = 0;
    std::string parm_;
    bool hasParm_ = false;
    char sep_ = '/';
    std::ostream* out_ = nullptr;
    int prot_ = -1;
    std::string* buffer_ = nullptr;
    std::string title_;
    std::string msg_;
    std::unique_ptr<MsgLibrary> lib_;
    std::unique_ptr<MsgLibrary> shown_;
    WindowHook window_;
};

}  // namespace korvat
