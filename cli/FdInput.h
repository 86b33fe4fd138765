// Standard input as a stream that tells its end from its failure. The standard streams set
// eof and fail alike on a read error; this buffer reads with the system call and throws
// std::system_error on an error, which the stream turns into badbit (or passes on when
// badbit is in its exception mask). A regular file tells how many bytes are left in it
// (in_avail), so a reader can refuse one too large before reading it.
#pragma once

#include <array>
#include <streambuf>

namespace shs::cli {

class TFdInputBuffer : public std::streambuf {
 public:
  explicit TFdInputBuffer(int fd) : fFd(fd) {}

 protected:
  int_type underflow() override;
  // The bytes left in a regular file from the current position; 0 (not known) for anything
  // else.
  std::streamsize showmanyc() override;

 private:
  int fFd;
  std::array<char, 65536> fBuffer{};
};

}  // namespace shs::cli
