// Faults in the pages of a large new buffer on a thread of its own, ahead of the code that
// fills it: the kernel's zeroing of fresh pages, a large part of decoding a big picture, then
// runs beside the decode on another processor instead of inside it.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

class SeitenVorab {
  public:
    // Starts only for buffers of 8 MiB and more, and only where a second processor may run it.
    SeitenVorab(void* anfang, std::size_t bytes);
    // Stops where it is and waits for the thread.
    ~SeitenVorab();
    SeitenVorab(const SeitenVorab&) = delete;
    SeitenVorab& operator=(const SeitenVorab&) = delete;

  private:
    std::atomic<bool> halt_{false};
    std::thread faden_;
};
