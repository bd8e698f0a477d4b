#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::FILE* OpenRegularFile(const std::string& path, std::string* error) {
  auto fail = [&](const char* why) -> std::FILE* {
    if (error) *error = "open " + path + ": " + why;
    return nullptr;
  };
  // Non-blocking, so a FIFO without a writer opens at once instead of waiting;
  // the type is then checked on the open file itself, leaving no gap to swap it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return fail(std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = ENOENT;
    return fail("not a regular file");
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    int err = errno;
    ::close(fd);
    return fail(std::strerror(err));
  }
  return f;
}

}  // namespace platform
