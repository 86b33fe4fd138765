// Standard input as a stream that tells its end from its failure. The standard streams set
// eof and fail alike on a read error; this buffer reads with the system call and throws
// std::system_error on an error, which the stream turns into badbit (or passes on when
// badbit is in its exception mask). A regular file tells how many bytes are left in it
// (in_avail), so a reader can refuse one too large before reading it.
//
// A phrase may come through standard input ("--phrase-file -"), so the bytes are read straight
// into guarded memory (Secret.h), wiped when the buffer goes; they never pass through the stack.
#pragma once

#include <cstddef>
#include <streambuf>

#include "engine/Secret.h"

namespace shs::cli {

class TFdInputBuffer : public std::streambuf {
 public:
  static constexpr std::size_t kBufferBytes = 4096;

  explicit TFdInputBuffer(int fd) : fFd(fd), fBuffer(kBufferBytes) { fBuffer.Resize(fBuffer.Room()); }

 protected:
  int_type underflow() override;
  // The bytes left in a regular file from the current position; 0 (not known) for anything
  // else.
  std::streamsize showmanyc() override;

 private:
  int fFd;
  TSecretBytes fBuffer;
};

}  // namespace shs::cli
