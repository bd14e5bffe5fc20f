// A mutex that remembers a failure: when an exception leaves a section held
// through its Guard, the mutex is marked poisoned for good, and callers
// treat the state it guards as unusable from then on. It also knows which
// thread holds it, so code that may run on the holding thread (a host
// callback, the audio render) can refuse instead of locking it twice.
#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace corvalen::ios {

class PoisonableMutex {
 public:
  // Holds the mutex for its lifetime (unless constructed by try_lock and
  // not owning); marks it poisoned when destroyed by an exception.
  class Guard {
   public:
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Guard(Guard&& other) noexcept
        : mutex_(std::exchange(other.mutex_, nullptr)), uncaught_(other.uncaught_) {}
    Guard& operator=(Guard&&) = delete;
    ~Guard() {
      if (mutex_ == nullptr) return;
      if (std::uncaught_exceptions() > uncaught_) mutex_->poisoned_.store(true);
      mutex_->owner_.store(std::thread::id{});
      mutex_->mutex_.unlock();
    }
    bool owns_lock() const noexcept { return mutex_ != nullptr; }
    explicit operator bool() const noexcept { return owns_lock(); }

   private:
    friend class PoisonableMutex;
    explicit Guard(PoisonableMutex* held) noexcept : mutex_(held), uncaught_(std::uncaught_exceptions()) {
      if (mutex_ != nullptr) mutex_->owner_.store(std::this_thread::get_id());
    }
    PoisonableMutex* mutex_;
    int uncaught_;
  };

  // Blocks until held. The caller checks poisoned() itself.
  Guard lock() {
    mutex_.lock();
    return Guard(this);
  }
  // One attempt, never waiting; an empty guard when busy or already held by
  // the calling thread. Allocates nothing.
  Guard try_lock() noexcept {
    if (held_by_this_thread() || !mutex_.try_lock()) return Guard(nullptr);
    return Guard(this);
  }
  bool poisoned() const noexcept { return poisoned_.load(); }
  bool held_by_this_thread() const noexcept { return owner_.load() == std::this_thread::get_id(); }

 private:
  std::mutex mutex_;
  std::atomic<bool> poisoned_{false};
  std::atomic<std::thread::id> owner_{};
};

}  // namespace corvalen::ios
