// A guard for a test step that must not wait: should the step still run after its time, the
// test program ends with a message instead of hanging, so the test fails.
#pragma once

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace shs::test_support {

// While it lives, an alarm of `seconds` ends the program (exit status 1) with "<what> is still
// waiting" on standard error. One at a time.
class TWatchdog {
 public:
  TWatchdog(const char* what, unsigned seconds) {
    sWhat = what;
    std::signal(SIGALRM, &Bark);
    ::alarm(seconds);
  }
  ~TWatchdog() {
    ::alarm(0);
    std::signal(SIGALRM, SIG_DFL);
  }
  TWatchdog(const TWatchdog&) = delete;
  TWatchdog& operator=(const TWatchdog&) = delete;

 private:
  static void Bark(int) {
    constexpr const char kTail[] = " is still waiting: the test fails\n";
    static_cast<void>(::write(STDERR_FILENO, sWhat, std::strlen(sWhat)));
    static_cast<void>(::write(STDERR_FILENO, kTail, sizeof kTail - 1));
    ::_exit(1);
  }
  static inline const char* sWhat = "";
};

}  // namespace shs::test_support
