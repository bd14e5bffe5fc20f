// A mutex that remembers a failure: when an exception leaves a section it
// guards, the mutex is marked poisoned for good, and every later holder can
// tell that the data behind it may be half-changed.
#pragma once

#include <atomic>
#include <exception>
#include <mutex>

namespace corvalen::ios {

class PoisonMutex {
 public:
  class Guard {
   public:
    explicit Guard(PoisonMutex& owner) : owner_(owner), lock_(owner.mutex_) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
      if (std::uncaught_exceptions() > exceptions_) owner_.poisoned_.store(true);
    }

   private:
    PoisonMutex& owner_;
    std::lock_guard<std::mutex> lock_;
    int exceptions_ = std::uncaught_exceptions();
  };

  bool poisoned() const { return poisoned_.load(); }

 private:
  std::mutex mutex_;
  std::atomic<bool> poisoned_{false};
};

}  // namespace corvalen::ios
