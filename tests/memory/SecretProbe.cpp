// Does one thing with secrets, named by its argument, for the checks that run it as a process
// of its own (under a memory checker, or with a small memory-lock limit):
//   within   writes and reads every byte of a secret, as the engine does: no checker complains
//   overrun  writes one byte past a secret's room: a checker reports the write
//   stale    reads a secret through a pointer kept after it went back: a checker reports the read
//   locked   under a 64 KiB memory-lock limit, takes the secrets a decryption takes and exits 0
//            only when every one of them lies in locked memory
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/Phrase.h"
#include "engine/Secret.h"
#include "engine/internal/PhraseForms.h"
#include "tests/support/ProcessMemory.h"

namespace {

constexpr std::size_t kRoom = 40;

void Fill(shs::TSecretBytes& secret) {
  secret.Resize(secret.Room());
  for (std::size_t i = 0; i < secret.Size(); ++i) secret[i] = static_cast<char>('a' + i % 26);
}

int Within() {
  shs::TSecretBytes neighbour(kRoom);
  shs::TSecretBytes secret(kRoom);
  Fill(neighbour);
  Fill(secret);
  int sum = 0;
  for (char c : secret.View()) sum += c;
  return sum == 0 ? 1 : 0;
}

int Overrun() {
  shs::TSecretBytes secret(kRoom);
  shs::TSecretBytes neighbour(kRoom);
  Fill(secret);
  Fill(neighbour);
  volatile char* past = secret.Data() + kRoom;
  *past = 'X';
  return neighbour[0] == 'X' ? 3 : 0;
}

int Stale() {
  const volatile char* stale = nullptr;
  {
    shs::TSecretBytes key(32);
    Fill(key);
    stale = key.Data();
  }
  std::printf("read back: %d\n", stale[0]);
  return 0;
}

// Root may lock without a limit: it gives up that right first, so that the limit holds.
void LoseTheRightToLockWithoutALimit() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return;
  data[0].effective &= ~(1u << CAP_IPC_LOCK);
  if (::syscall(SYS_capset, &header, data) != 0) std::perror("capset");
}

int Locked() {
  LoseTheRightToLockWithoutALimit();
  const rlimit limit{64 * 1024, 64 * 1024};
  if (::setrlimit(RLIMIT_MEMLOCK, &limit) != 0) {
    std::perror("setrlimit");
    return 2;
  }
  // As a decryption with a phrase from standard input: the input buffer, the phrase line, the
  // phrase, its forms and the key.
  std::vector<shs::TSecretBytes> secrets;
  secrets.emplace_back(4096);
  secrets.emplace_back(4096);
  secrets.emplace_back(std::string_view("correct horse battery staple"));
  secrets.push_back(shs::PhraseCapitals(shs::TTypedPhrase(secrets.back().View())));
  secrets.emplace_back(32);
  const shs::TSecretChars chars(std::u32string_view(U"CORRECT HORSE BATTERY STAPLE"));
  int unlocked = 0;
  auto check = [&unlocked](const void* at, const char* what) {
    const auto mapping = shs::test_support::MappingOf(at);
    if (!mapping || mapping->lockedKiB == 0) {
      std::printf("not locked: %s\n", what);
      ++unlocked;
    }
  };
  for (const shs::TSecretBytes& secret : secrets) check(secret.Data(), "secret bytes");
  check(chars.Data(), "secret characters");
  std::printf("VmLck: %zu kB\n", shs::test_support::StatusKiB("VmLck").value_or(0));
  return unlocked == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc > 1 ? argv[1] : "";
  if (what == "within") return Within();
  if (what == "overrun") return Overrun();
  if (what == "stale") return Stale();
  if (what == "locked") return Locked();
  std::fprintf(stderr, "usage: secret_probe within|overrun|stale|locked\n");
  return 2;
}
