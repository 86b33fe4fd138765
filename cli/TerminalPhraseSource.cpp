#include "TerminalPhraseSource.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>

namespace shs::cli {
namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the signal handlers need. Only one prompt is open at a time.
int g_ttyFd = -1;
termios g_saved{};
termios g_quiet{};
struct sigaction g_previous[NSIG];

void RestoreTerminal() { ::tcsetattr(g_ttyFd, TCSAFLUSH, &g_saved); }

// An ending signal: give the terminal its echo back, then let the signal do what it would
// have done without us (its previous disposition, usually ending the process).
void OnEndingSignal(int signal) {
  const int savedErrno = errno;
  RestoreTerminal();
  ::sigaction(signal, &g_previous[signal], nullptr);
  ::raise(signal);  // blocked while this handler runs; delivered when it returns
  errno = savedErrno;
}

// Ctrl+Z: echo back on while stopped, off again after SIGCONT.
void OnStop(int signal) {
  const int savedErrno = errno;
  RestoreTerminal();
  struct sigaction ours {};
  ::sigaction(signal, &g_previous[signal], &ours);
  sigset_t unblock;
  ::sigemptyset(&unblock);
  ::sigaddset(&unblock, signal);
  ::raise(signal);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);  // the process stops here until SIGCONT
  ::sigaction(signal, &ours, nullptr);
  ::tcsetattr(g_ttyFd, TCSAFLUSH, &g_quiet);
  errno = savedErrno;
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, &g_previous[signal]);
  if (g_previous[signal].sa_handler == SIG_IGN) ::sigaction(signal, &g_previous[signal], nullptr);
}

void Uninstall(int signal) { ::sigaction(signal, &g_previous[signal], nullptr); }

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// One line from the terminal, read a byte at a time straight into guarded memory, or nullopt at
// end of input before a line end. The rest of a line longer than kMaxPhraseLineBytes is read and
// dropped.
std::optional<TSecretBytes> ReadLine(int fd) {
  TSecretBytes current(1);
  current.Resize(1);
  char& ch = current[0];  // the byte being read lives in guarded memory too
  TSecretBytes kept(kMaxPhraseLineBytes);
  for (;;) {
    const ssize_t got = ::read(fd, &ch, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (kept.Empty()) return std::nullopt;
      break;
    }
    if (ch == '\n') break;
    if (kept.Size() < kept.Room()) kept.Append(ch);
  }
  if (!kept.Empty() && kept[kept.Size() - 1] == '\r') kept.Resize(kept.Size() - 1);
  return kept;
}

int OpenTerminal() { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }

}  // namespace

bool TTerminalPhraseSource::CanAsk() {
  const int fd = OpenTerminal();
  if (fd < 0) return false;
  termios settings{};
  const bool isTerminal = ::tcgetattr(fd, &settings) == 0;
  ::close(fd);
  return isTerminal;
}

std::optional<TSecretBytes> TTerminalPhraseSource::Ask(std::string_view prompt) {
  const int fd = OpenTerminal();
  if (fd < 0) return std::nullopt;
  if (::tcgetattr(fd, &g_saved) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  g_ttyFd = fd;
  g_quiet = g_saved;
  g_quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK);
  g_quiet.c_lflag |= ECHONL | ICANON;

  // The handlers go in before echo goes off, so no signal can leave it off.
  for (int signal : kEndingSignals) Install(signal, OnEndingSignal);
  Install(SIGTSTP, OnStop);
  std::optional<TSecretBytes> line;
  if (::tcsetattr(fd, TCSAFLUSH, &g_quiet) == 0) {
    WriteAll(fd, std::string(prompt) + " ");
    line = ReadLine(fd);
    if (!line) WriteAll(fd, "\n");  // end of input leaves the cursor after the prompt
    RestoreTerminal();
  }
  Uninstall(SIGTSTP);
  for (int signal : kEndingSignals) Uninstall(signal);
  g_ttyFd = -1;
  ::close(fd);
  return line;
}

}  // namespace shs::cli
