/*
 * Refills the stream's buffer from the descriptor with read(2): an interrupted read is retried, an
 * error throws std::system_error, and only a read of zero bytes counts as the end.
 */
#include "cli/FdInput.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace shs::cli {

TFdInputBuffer::int_type TFdInputBuffer::underflow() {
  // Bytes are still unread, so return the next one without a new read.
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    const ssize_t got = ::read(fFd, fBuffer.Data(), fBuffer.Size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw std::system_error(errno, std::generic_category());
    if (got == 0) return traits_type::eof();
    setg(fBuffer.Data(), fBuffer.Data(), fBuffer.Data() + got);
    return traits_type::to_int_type(*gptr());
  }
}

}  // namespace shs::cli
