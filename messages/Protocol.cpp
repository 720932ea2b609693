/*
 * Keeps a process-wide table of numbered text outputs and writes formatted text to them with CR LF
 * line ends. The open functions prepare an OpenProtocol and register it; PrtclWrt and PrtclVWrt
 * format through VFormat and hand the text to PrtclPut, which looks up the handle and writes. Two
 * kinds of mutex share the work: the registry's guards the table and the numbering, while each
 * protocol's own guards its output.
 */
#include "messages/Protocol.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Cp1251.h"
#include "platform/FileIo.h"

namespace korvat {

namespace {

// An open protocol: its file and, for PrtclOpen, the lock that keeps other writers out.
struct OpenProtocol {
    WriteFile file;
    std::ostream* stream = nullptr;  // instead of the file
    bool utf8 = false;
    bool streamFailed = false;
    // Declared after file, so it is destroyed first, while the file object still exists.
    std::optional<FileLock> lock;
    std::mutex writing;  // one write at a time per handle, so lines of threads stay whole
};

// Handles 1 and 2 are the standard streams; files get numbers from 3 on.
struct Registry {
    std::mutex m;
    std::map<int, std::shared_ptr<OpenProtocol>> open;
    int next = 3;
};

Registry& Reg() {
    static Registry* r = [] {
        auto* reg =
            new Registry;  // kept to the end of the program: writes may come from static objects
        for (int which : {1, 2}) {
            auto p = std::make_shared<OpenProtocol>();
            p->file = WriteFile::Standard(which);
            reg->open.emplace(which, std::move(p));
        }
        return reg;
    }();
    return *r;
}

// Returns a shared owner, so a protocol that another thread closes and removes from the table
// stays alive until the caller is done with it.
std::shared_ptr<OpenProtocol> Find(int handle) {
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.m);
    auto it = r.open.find(handle);
    return it == r.open.end() ? nullptr : it->second;
}

// Numbers are not reused, so a handle kept after closing finds nothing instead of someone else's
// file. When they run out the result is -1 and the protocol is dropped.
int Register(std::shared_ptr<OpenProtocol> p) {
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.m);
    if (r.next == INT_MAX) return -1;
    const int h = r.next++;
    r.open.emplace(h, std::move(p));
    return h;
}

}  // namespace

int PrtclOpen(std::string_view fileName, bool append) {
    auto p = std::make_shared<OpenProtocol>();
    if (!p->file.Open(fileName, WriteFile::Mode::Append)) return -1;
    p->lock.emplace(p->file, false);
    if (!p->lock->Locked()) return -1;
    // Emptied only once the file is ours, so a writer that holds it loses nothing.
    if (!append && !p->file.Truncate()) return -1;
    return Register(std::move(p));
}

int PrtclOpenShared(std::string_view fileName, bool append) {
    auto p = std::make_shared<OpenProtocol>();
    if (!p->file.Open(fileName, append ? WriteFile::Mode::Append : WriteFile::Mode::Truncate))
        return -1;
    return Register(std::move(p));
}

int PrtclOpenStream(std::ostream& out, bool utf8) {
    auto p = std::make_shared<OpenProtocol>();
    p->stream = &out;
    p->utf8 = utf8;
    return Register(std::move(p));
}

// The result counts the added CRs: "a\nb\n" is 4 bytes long and returns 6. For a UTF-8 stream it
// is still the length before conversion, not the number of bytes sent.
int PrtclPut(int handle, std::string_view text) {
    auto p = Find(handle);
    if (!p) return -1;
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    std::lock_guard<std::mutex> lock(p->writing);
    if (p->stream) {
        const std::string bytes = p->utf8 ? ToUtf8(out) : out;
        p->stream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!*p->stream) {
            // Remembered separately, so the failure is still reported if the stream's owner clears
            // its error state.
            p->streamFailed = true;
            return -1;
        }
        return static_cast<int>(out.size());
    }
    if (!p->file.Write(out)) return -1;
    return static_cast<int>(out.size());
}

// Formats twice: the first pass only measures, on a copy, because a va_list cannot be read again
// once used. For "%d" with 42 it measures 2, the buffer gets 3 bytes for the terminating zero, and
// the final resize cuts that off. When measuring fails, out is left as it was.
bool VFormat(std::string& out, const char* format, va_list ap) {
    va_list ap2;
    va_copy(ap2, ap);
    const int n = std::vsnprintf(nullptr, 0, format, ap2);
    va_end(ap2);
    if (n < 0) return false;
    out.assign(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, ap);
    out.resize(static_cast<size_t>(n));
    return true;
}

int PrtclVWrt(int handle, const char* format, va_list ap) {
    std::string text;
    return VFormat(text, format, ap) ? PrtclPut(handle, text) : -1;
}

int PrtclWrt(int handle, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const int n = PrtclVWrt(handle, format, ap);
    va_end(ap);
    return n;
}

// An unknown handle gives false here, so the -1 of a failed open must be checked at the open
// itself.
bool PrtclFailed(int handle) {
    auto p = Find(handle);
    if (!p) return false;
    std::lock_guard<std::mutex> lock(p->writing);
    return p->stream ? p->streamFailed : p->file.Failed();
}

bool PrtclClose(int handle) {
    if (handle == 1 || handle == 2) return !PrtclFailed(handle);
    std::shared_ptr<OpenProtocol> p;
    {
        Registry& r = Reg();
        std::lock_guard<std::mutex> lock(r.m);
        auto it = r.open.find(handle);
        if (it == r.open.end()) return false;
        // Taken out of the table under the registry lock, which is let go before waiting for a
        // write in progress; other handles stay usable meanwhile. A second close finds no entry
        // and returns false.
        p = std::move(it->second);
        r.open.erase(it);
    }
    std::lock_guard<std::mutex> lock(p->writing);
    // The stream belongs to the caller, so it is flushed but not closed; a failed flush shows in
    // its state.
    if (p->stream) {
        p->stream->flush();
        return !p->streamFailed && static_cast<bool>(*p->stream);
    }
    // The lock was made on this file, so it is released while the file is still open.
    if (p->lock) p->lock->Release();
    return p->file.Close();
}

}  // namespace korvat
