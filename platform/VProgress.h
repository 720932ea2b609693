// How long work tells how far it has come and learns that the user wants it stopped: the
// engine reports steps through this small interface, a window shows them with a cancel
// button, korvat-cli and the tests pass none or a plain one.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace korvat {

// What a job returns when it stopped because it was asked to: nothing of it was kept.
inline constexpr int kJobCancelled = -1;

class VProgress {
  public:
    virtual ~VProgress() = default;

    // A new stage of the job: what it does (CP1251) and how many steps it has (0: unknown).
    // what is an engine text marked for the windows' translation; when it names something
    // (a file), it holds "%1" and name is what stands there, shown as it is.
    virtual void Begin(const std::string& what, int64_t total, const std::string& name = {}) {
        (void)what;
        (void)name;
        total_ = total;
        done_ = 0;
    }
    // done of the stage's steps. Called on the job's own thread, as often as the job
    // likes: a window shows it a few times a second at most.
    virtual void Step(int64_t done) { done_ = done; }
    // A stage that must not stop half way (tables being replaced): no cancel meanwhile.
    virtual void SetCancellable(bool can) { cancellable_ = can; }

    // Asked by the job between its steps, on any of its threads.
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // The user's request (the cancel button); a stage that cannot stop ignores it.
    void Cancel() {
        if (cancellable_) cancelled_.store(true, std::memory_order_relaxed);
    }

    int64_t Total() const { return total_; }
    int64_t Done() const { return done_; }
    bool Cancellable() const { return cancellable_; }

  private:
    std::atomic<bool> cancelled_{false};
    bool cancellable_ = true;
    int64_t total_ = 0, done_ = 0;
};

// Steps of a job that takes no progress: every call is a no-op, nothing is ever cancelled.
inline bool StepAndGoOn(VProgress* p, int64_t done) {
    if (!p) return true;
    p->Step(done);
    return !p->Cancelled();
}

}  // namespace korvat
