// While it lives, the calling thread (and the threads it starts) may run on one processor only:
// work that is shared among the processors is then done in one part.
#pragma once

#include <sched.h>

#include <stdexcept>

class EinProzessor {
  public:
    EinProzessor() {
        if (sched_getaffinity(0, sizeof alle_, &alle_) != 0) throw std::runtime_error("sched_getaffinity");
        cpu_set_t einer;
        CPU_ZERO(&einer);
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &alle_)) {
                CPU_SET(i, &einer);
                break;
            }
        if (sched_setaffinity(0, sizeof einer, &einer) != 0) throw std::runtime_error("sched_setaffinity");
    }
    ~EinProzessor() { sched_setaffinity(0, sizeof alle_, &alle_); }
    EinProzessor(const EinProzessor&) = delete;
    EinProzessor& operator=(const EinProzessor&) = delete;

  private:
    cpu_set_t alle_;
};
