#include "results/SaveRes.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/VProgress.h"
#include "table/VTabMemFile.h"

namespace korvat {

std::string ProposedFileName(std::string_view dataPath, bool html) {
    // The folder is removed before the dot is sought, so a dot in a folder name cannot cut the
    // name. Only the last dot counts: dir/rain.v2.dat gives rain.v2.txt.
    const size_t slash = dataPath.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? dataPath : dataPath.substr(slash + 1));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + (html ? ".htm" : ".txt");
}

bool PutFormatted(const FilePut& put, size_t n, size_t blockLines, unsigned threads,
                  const std::function<void(size_t, size_t, std::string&)>& format,
                  const std::function<bool(size_t)>& done) {
    blockLines = std::max<size_t>(blockLines, 1);
    const size_t blocks = (n + blockLines - 1) / blockLines;
    auto make = [&](size_t k, std::string& out) {
        out.clear();
        format(k * blockLines, std::min(n, (k + 1) * blockLines), out);
    };
    auto goOn = [&](size_t k) { return !done || done(std::min(n, (k + 1) * blockLines)); };
    if (threads <= 1 || blocks <= 1) {
        std::string part;
        for (size_t k = 0; k < blocks; ++k) {
            make(k, part);
            if (!part.empty() && !put(part)) return false;
            if (!goOn(k)) return false;
        }
        return true;
    }
    // The threads format the blocks ahead of the writer, at most window blocks ahead; the
    // calling thread writes them in order as they are ready. Block k uses slot k % window,
    // which the block window places before it has given up by then.
    const size_t window = 2 * static_cast<size_t>(threads);
    std::vector<std::string> slot(window);
    std::vector<char> ready(window, 0);
    std::mutex m;
    std::condition_variable readyCv, freeCv;
    size_t next = 0, written = 0;
    bool stop = false;
    std::exception_ptr failed;
    auto work = [&] {
        for (;;) {
            size_t k;
            {
                std::unique_lock<std::mutex> lock(m);
                freeCv.wait(lock,
                            [&] { return stop || next >= blocks || next < written + window; });
                if (stop || next >= blocks) return;
                k = next++;
            }
            try {
                make(k, slot[k % window]);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(m);
                if (!failed) failed = std::current_exception();
                stop = true;
                readyCv.notify_all();
                freeCv.notify_all();
                return;
            }
            const std::lock_guard<std::mutex> lock(m);
            ready[k % window] = 1;
            readyCv.notify_one();  // only the writer waits for it
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads && t < blocks; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the threads running share the work
        }
    }
    bool ok = true;
    if (pool.empty()) {
        // No thread to be had: formatted and written here, block by block.
        std::string part;
        for (size_t k = 0; k < blocks && ok; ++k) {
            make(k, part);
            ok = (part.empty() || put(part)) && goOn(k);
        }
        return ok;
    }
    for (size_t k = 0; k < blocks && ok; ++k) {
        {
            std::unique_lock<std::mutex> lock(m);
            readyCv.wait(lock, [&] { return stop || ready[k % window] != 0; });
            if (!ready[k % window]) break;  // a block failed
        }
        const std::string& part = slot[k % window];
        ok = (part.empty() || put(part)) && goOn(k);
        const std::lock_guard<std::mutex> lock(m);
        ready[k % window] = 0;
        written = k + 1;
        freeCv.notify_one();  // one slot free: one more block may be made
    }
    {
        const std::lock_guard<std::mutex> lock(m);
        stop = true;
        freeCv.notify_all();
    }
    for (auto& th : pool) th.join();
    if (failed) std::rethrow_exception(failed);
    return ok;
}

size_t BlockLines(const VTabMemFile& table, size_t bytesPerChar) {
    const size_t line = static_cast<size_t>(std::max(table.LineLen, 0)) + 2;
    return std::max<size_t>(64, (size_t{1} << 20) / (line * std::max<size_t>(bytesPerChar, 1)));
}

std::string WritingName(std::string_view file) {
    const size_t slash = file.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? file : file.substr(slash + 1));
}

bool SaveResult(const VTabMemFile& table, std::string_view file, bool html, bool mergeKeys,
                AtomicFileSet* set, VProgress* progress) {
    // Written in parts of about a megabyte, formatted side by side on the table's
    // threads, so that a large result never stands in memory twice (as its lines and as the file's
    // text, or its HTML). Progress is asked once a part: a stop leaves the temporary file, never
    // the target.
    const unsigned threads = table.ThreadsToUse();
    const size_t n = table.Lines.Count();
    if (progress) progress->Begin(W(kWritingText), static_cast<int64_t>(n), WritingName(file));
    const auto done = [progress](size_t lines) {
        return StepAndGoOn(progress, static_cast<int64_t>(lines));
    };
    const auto produce = [&](const FilePut& put) {
        if (!html) {
            return PutFormatted(
                put, n, BlockLines(table, 1), threads,
                [&](size_t b, size_t e, std::string& out) {
                    for (size_t i = b; i < e; ++i) {
                        table.Lines.AppendLine(i, out);
                        out += "\r\n";
                    }
                },
                done);
        }
        std::string head;
        for (const auto& l : table.HtmlHead()) {
            head += l;
            head += "\r\n";
        }
        if (!put(head)) return false;
        // An HTML row is several times the length of its line.
        const bool ok = PutFormatted(
            put, n, BlockLines(table, 4), threads,
            [&](size_t b, size_t e, std::string& out) {
                table.HtmlRows(mergeKeys, b, e, out, "\r\n");
            },
            done);
        return ok && StepAndGoOn(progress, static_cast<int64_t>(n)) &&
               put(VTabMemFile::HtmlFoot() + "\r\n");
    };
    return WriteFileStream(file, produce, set);
}

}  // namespace korvat
