/*
 * Joins a path to a base folder, folds its ".." components and sets its ending, working on text
 * alone without asking the file system. PathNormal first decides whether the path is already full,
 * then folds, then adds or drops the last separator. ExtractFilePath yields a folder that can
 * serve as its base, and DisplayPath only changes separators for showing.
 */
#include "platform/PathNormal.h"

namespace korvat {

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

// A single leading '\' does not make a path full, while a single leading '/' does.
bool HasDrivePart(std::string_view p) {
    if (p.size() >= 2 && p[1] == ':' &&
        ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) {
        return true;
    }
    if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') return true;  // \\server\share
    return !p.empty() && p[0] == '/';
}

// Position of the first "<sep>..<sep>", or npos.
size_t FindDotDot(const std::string& s) {
    // Separators are needed on both sides, so a ".." that ends the text is not matched.
    for (size_t i = 0; i + 3 < s.size(); ++i) {
        if (IsSep(s[i]) && s[i + 1] == '.' && s[i + 2] == '.' && IsSep(s[i + 3])) return i;
    }
    return std::string::npos;
}

}  // namespace

std::string PathNormal(std::string_view path, std::string_view base, bool folderForm) {
    std::string r;
    if (HasDrivePart(path)) {
        r = std::string(path);
    } else {
        std::string b(base);
        if (!b.empty() && IsSep(b.back())) b.pop_back();
        if (path.empty()) {
            r = b;
        } else if (IsSep(path[0])) {
            r = b + std::string(path);
        } else {
            // Join with the separator the base already uses.
            const char sep =
                b.find('\\') == std::string::npos && b.find('/') != std::string::npos ? '/' : '\\';
            r = b + sep + std::string(path);
        }
    }
    const char sep = !r.empty() && r[0] == '/' ? '/' : '\\';

    for (size_t p; (p = FindDotDot(r)) != std::string::npos;) {
        std::string before = r.substr(0, p);
        const std::string after = r.substr(p + 4);
        const size_t last = before.find_last_of("\\/");
        if (last == std::string::npos) {
            // Already at the root ("C:\..\x", "/../x"): the root stays, the ".." goes.
            before += sep;
        } else {
            before.resize(last + 1);
        }
        r = before + after;
    }

    if (folderForm) {
        if (r.empty() || !IsSep(r.back())) r += sep;
    } else if (!r.empty() && IsSep(r.back())) {
        r.pop_back();
    }
    return r;
}

std::string ExtractFilePath(std::string_view path) {
    const size_t p = path.find_last_of("\\/");
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string DisplayPath(std::string_view path) {
#ifdef _WIN32
    const char sep = '\\';
#else
    const char sep = '/';
#endif
    std::string r;
    r.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        if (!IsSep(path[i])) {
            r += path[i];
        } else if (i == 1 || r.empty() || r.back() != sep) {
            r += sep;  // i == 1: the second of a leading pair
        }
    }
    return r;
}

}  // namespace korvat
