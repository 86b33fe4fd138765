// shs in a pipe beside base64: each program run as a process of its own on the same 22,528
// bytes (the largest text shs encrypts), its output thrown away; the median wall time of many
// runs, taken in turns so that both see the same machine, and their ratio. Also `--version`
// of each, which is start-up alone. Prints figures; asserts nothing.
//
//   bench_startup [SHS]   (SHS: another shs to measure, such as an older build)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 301;
constexpr std::size_t kTextBytes = 22528;

struct TCommand {
  std::vector<std::string> args;
  std::string input;  // the file on standard input; none for /dev/null
};

struct TTimes {
  double wall = 0;  // ms from start to end
  double cpu = 0;   // ms of processor time, user and system: what a busy machine changes least
};

// Runs the command once, its output to `output` (or /dev/null).
TTimes RunOnce(const TCommand& command, const char* output = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, command.input.empty() ? "/dev/null" : command.input.c_str(),
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (const std::string& arg : command.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " + command.args[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(command.args[0] + " failed");
  auto ms = [](const timeval& t) {
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_usec);
  };
  return {std::chrono::duration<double, std::milli>(end - start).count(),
          ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Compare(const char* name, const TCommand& ours, const TCommand& theirs) {
  std::vector<double> oursWall, theirsWall, oursCpu, theirsCpu;
  for (int i = 0; i < 5; ++i) RunOnce(ours), RunOnce(theirs);  // warm the caches
  for (int i = 0; i < kRuns; ++i) {
    const TTimes a = RunOnce(ours), b = RunOnce(theirs);
    oursWall.push_back(a.wall), oursCpu.push_back(a.cpu);
    theirsWall.push_back(b.wall), theirsCpu.push_back(b.cpu);
  }
  const double wallA = Median(oursWall), wallB = Median(theirsWall);
  const double cpuA = Median(oursCpu), cpuB = Median(theirsCpu);
  std::printf(
      "%-10s wall: shs %6.3f ms, base64 %6.3f ms, ratio %.2fx   cpu: shs %6.3f ms, base64 %6.3f ms, ratio "
      "%.2fx\n",
      name, wallA, wallB, wallA / wallB, cpuA, cpuB, cpuA / cpuB);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  char folderTemplate[] = "/tmp/shs-startup-XXXXXX";
  const char* folderMade = mkdtemp(folderTemplate);
  if (!folderMade) return 1;
  const std::string folder = folderMade;
  const std::string text = folder + "/text", phrase = folder + "/phrase", block = folder + "/block",
                    encoded = folder + "/encoded";
  // Printable text, as a mail would carry it.
  std::mt19937 random(22528);
  std::string bytes(kTextBytes, ' ');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = i % 64 == 63 ? '\n' : static_cast<char>(std::uniform_int_distribution<int>(32, 126)(random));
  WriteFile(text, bytes);
  WriteFile(phrase,
            "stra\xC3\x9F"
            "enbahn und caf\xC3\xA9\n");

  const std::string shs = argc > 1 ? argv[1] : SHS_PROGRAM, base64 = "/usr/bin/base64";
  RunOnce({{shs, "encrypt", text, "--phrase-file", phrase}, ""}, block.c_str());
  RunOnce({{base64, text}, ""}, encoded.c_str());

  std::printf("shs (%s) against base64 on the same %zu bytes, medians of %d runs each\n", shs.c_str(),
              kTextBytes, kRuns);
  Compare("encrypt", {{shs, "encrypt", text, "--phrase-file", phrase}, ""}, {{base64, text}, ""});
  Compare("decrypt", {{shs, "decrypt", block, "--phrase-file", phrase}, ""}, {{base64, "-d", encoded}, ""});
  Compare("--version", {{shs, "--version"}, ""}, {{base64, "--version"}, ""});
  for (const std::string& path : {text, phrase, block, encoded}) std::remove(path.c_str());
  rmdir(folder.c_str());
  return 0;
}
