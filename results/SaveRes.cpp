#include "results/SaveRes.h"

#include <algorithm>
#include <exception>
#include <set>
#include <thread>

#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Parallel.h"
#include "table/VTabMemFile.h"

namespace korvat {

std::string ProposedFileName(std::string_view dataPath, bool html) {
    const size_t slash = dataPath.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? dataPath : dataPath.substr(slash + 1));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + (html ? ".htm" : ".txt");
}

std::vector<std::string> ProposedFileNames(const std::vector<std::pair<int, std::string>>& slots,
                                           bool html) {
    std::vector<std::string> names;
    std::set<std::string> taken;  // upper-case forms of the names given
    const std::string ext = html ? ".htm" : ".txt";
    for (const auto& [slot, path] : slots) {
        std::string name = ProposedFileName(path, html);
        const std::string base = name.substr(0, name.size() - ext.size());
        for (int k = 1; taken.count(UpperCase(name)) != 0; ++k) {
            name = base + "_" + std::to_string(slot) + (k > 1 ? "_" + std::to_string(k) : "") + ext;
        }
        taken.insert(UpperCase(name));
        names.push_back(std::move(name));
    }
    return names;
}

bool PutFormatted(const FilePut& put, size_t n, size_t blockLines, unsigned threads,
                  const std::function<void(size_t, size_t, std::string&)>& format) {
    blockLines = std::max<size_t>(blockLines, 1);
    const size_t blocks = (n + blockLines - 1) / blockLines;
    const size_t batch = std::max<size_t>(threads, 1u);
    // A batch of blocks is formatted side by side.
    auto make = [&](size_t first, std::vector<std::string>& parts) {
        const size_t count = std::min(batch, blocks - first);
        parts.resize(count);
        ParallelFor(count, threads, [&](size_t k) {
            const size_t b = (first + k) * blockLines;
            parts[k].clear();
            format(b, std::min(n, b + blockLines), parts[k]);
        });
    };
    auto write = [&](const std::vector<std::string>& parts) {
        for (const auto& p : parts) {
            if (!p.empty() && !put(p)) return false;
        }
        return true;
    };
    std::vector<std::string> cur, next;
    if (blocks > 0) make(0, cur);
    for (size_t first = 0; first < blocks; first += batch) {
        const bool more = first + batch < blocks;
        if (threads <= 1 || !more) {
            if (!write(cur)) return false;
            if (more) make(first + batch, cur);
            continue;
        }
        // On several threads the next batch is formatted while this one is written.
        std::exception_ptr failed;
        std::thread maker([&] {
            try {
                make(first + batch, next);
            } catch (...) {
                failed = std::current_exception();
            }
        });
        const bool ok = write(cur);
        maker.join();
        if (failed) std::rethrow_exception(failed);
        if (!ok) return false;
        std::swap(cur, next);
    }
    return true;
}

size_t BlockLines(const VTabMemFile& table, size_t bytesPerChar) {
    const size_t line = static_cast<size_t>(std::max(table.LineLen, 0)) + 2;
    return std::max<size_t>(256, (size_t{1} << 20) / (line * std::max<size_t>(bytesPerChar, 1)));
}

bool SaveResult(const VTabMemFile& table, std::string_view file, bool html, bool mergeKeys) {
    // Written in parts of about a megabyte, formatted side by side on the table's threads,
    // so that a large result never stands in memory twice (as its lines and as the file's
    // text, or its HTML).
    const unsigned threads = table.ThreadsToUse();
    const size_t n = table.Lines.Count();
    return WriteFileStream(file, [&](const FilePut& put) {
        if (!html) {
            return PutFormatted(put, n, BlockLines(table, 1), threads,
                                [&](size_t b, size_t e, std::string& out) {
                                    for (size_t i = b; i < e; ++i) {
                                        out.append(table.Lines[i]);
                                        out += "\r\n";
                                    }
                                });
        }
        std::string head;
        for (const auto& l : table.HtmlHead()) {
            head += l;
            head += "\r\n";
        }
        if (!put(head)) return false;
        // An HTML row is several times the length of its line.
        const bool ok = PutFormatted(put, n, BlockLines(table, 4), threads,
                                     [&](size_t b, size_t e, std::string& out) {
                                         table.HtmlRows(mergeKeys, b, e, out, "\r\n");
                                     });
        return ok && put(VTabMemFile::HtmlFoot() + "\r\n");
    });
}

}  // namespace korvat
