#include "platform/store/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

SaveLock SaveLock::TryTake(const std::filesystem::path& file) {
  SaveLock lock;
  lock.file_ = file;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file left by an earlier run in a folder that has since become read-only can
  // still be locked through a read-only descriptor.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    lock.reason_ = std::string("cannot open the lock file ") + file.string() + ": " + std::strerror(errno);
    return lock;
  }
  // flock, not fcntl: an fcntl lock belongs to the process, so a second open of the save in
  // the same process would quietly share it, and closing any descriptor of the file drops it.
  int rc = 0;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      lock.status_ = Status::HeldElsewhere;
    } else {
      lock.reason_ = std::string("cannot lock ") + file.string() + ": " + std::strerror(error);
    }
    return lock;
  }
  lock.fd_ = fd;
  lock.status_ = Status::Held;
  return lock;
}

SaveLock::~SaveLock() { Release(); }

SaveLock::SaveLock(SaveLock&& other) noexcept
    : file_(std::move(other.file_)),
      fd_(std::exchange(other.fd_, -1)),
      status_(std::exchange(other.status_, Status::CannotLock)),
      reason_(std::move(other.reason_)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
  if (this != &other) {
    Release();
    file_ = std::move(other.file_);
    fd_ = std::exchange(other.fd_, -1);
    status_ = std::exchange(other.status_, Status::CannotLock);
    reason_ = std::move(other.reason_);
  }
  return *this;
}

void SaveLock::Release() {
  // Closing the only descriptor of the open file releases the lock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
