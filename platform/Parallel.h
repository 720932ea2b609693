// Work split over a few threads: parts handed out one by one to the threads as they come
// free, the calling thread among them. The parts must not depend on each other; what each
// part makes goes to its own place, so the result is the same for every thread count.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace korvat {

// Calls job(k) for every k in [0, parts) on at most threads threads (0 or 1: on the
// calling thread alone). An exception thrown by a part stops the handing out of further
// parts and is thrown again here once every thread has ended.
template <class Job>
void ParallelFor(size_t parts, unsigned threads, Job&& job) {
    const size_t want = std::min<size_t>(std::max(threads, 1u), parts);
    if (want <= 1) {
        for (size_t k = 0; k < parts; ++k) job(k);
        return;
    }
    std::atomic<size_t> next{0};
    std::exception_ptr failed;
    std::mutex m;
    auto work = [&] {
        for (size_t k = next.fetch_add(1); k < parts; k = next.fetch_add(1)) {
            try {
                job(k);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(m);
                if (!failed) failed = std::current_exception();
                next.store(parts);
            }
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(want - 1);
    for (size_t t = 1; t < want; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running share the work
        }
    }
    work();
    for (auto& th : pool) th.join();
    if (failed) std::rethrow_exception(failed);
}

// The edges of parts of [0, n) for splitting n items over threads: about four parts a
// thread, none smaller than minPart (one part when n is small). edge[k] .. edge[k + 1] is
// part k.
inline std::vector<size_t> PartEdges(size_t n, unsigned threads, size_t minPart) {
    size_t parts = std::max<size_t>(
        1, std::min<size_t>(size_t{std::max(threads, 1u)} * 4, n / std::max<size_t>(minPart, 1)));
    if (threads <= 1) parts = 1;
    std::vector<size_t> edge(parts + 1);
    for (size_t k = 0; k <= parts; ++k) edge[k] = n * k / parts;
    return edge;
}

}  // namespace korvat
