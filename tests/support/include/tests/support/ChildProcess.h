// Running a step of a test in a child process of its own: one that might wait forever (an
// alarm ends it), or that changes what the test process must keep (its user, its mounts).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <functional>
#include <string>

namespace shs::test_support {

// The child has only the thread that called: what other threads held locked at that moment
// stays locked there, so a test whose process runs threads of its own (a file dialog's, say)
// keeps the child to plain system calls and to the code under test.
// Runs `act` in a child process and gives what it returned, or a text in angle brackets when
// the child did not finish on its own: "<stopped by signal 14>" when it was still running
// after `seconds` (the alarm's signal), "<no child process>" when none could be made.
inline std::string InChildProcess(const std::function<std::string()>& act, unsigned seconds = 30) {
  int channel[2];
  if (::pipe(channel) != 0) return "<no pipe>";
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return "<no child process>";
  }
  if (child == 0) {
    ::close(channel[0]);
    ::alarm(seconds);
    std::string result;
    try {
      result = act();
    } catch (const std::exception& e) {
      result = std::string("<exception: ") + e.what() + ">";
    }
    for (std::size_t done = 0; done < result.size();) {
      const ssize_t put = ::write(channel[1], result.data() + done, result.size() - done);
      if (put <= 0) ::_exit(1);
      done += static_cast<std::size_t>(put);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string result;
  char chunk[256];
  for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) > 0;)
    result.append(chunk, static_cast<std::size_t>(got));
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return "<lost the child process>";
  }
  if (WIFSIGNALED(status)) return "<stopped by signal " + std::to_string(WTERMSIG(status)) + ">";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<the child process failed>";
  return result;
}

}  // namespace shs::test_support
