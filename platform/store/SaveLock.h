#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// An OS-level lock on a small file beside the save, held by one running copy of the game.
///
/// The lock goes with the open file, so a copy that crashes or is killed lets go of it at
/// once; the lock file itself is left in place (removing it would let two copies lock two
/// different files of the same name). Other processes see it; within one process, each
/// SaveLock is a separate holder too. The POSIX calls of the store live here.
class SaveLock {
 public:
  /// How taking the lock went.
  enum class Status {
    Held,           ///< this copy holds the save
    HeldElsewhere,  ///< another copy of the game holds it
    CannotLock,     ///< the lock file cannot be made or locked here (read-only folder, full disk)
  };

  SaveLock() = default;
  ~SaveLock();
  SaveLock(SaveLock&& other) noexcept;
  SaveLock& operator=(SaveLock&& other) noexcept;
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  /// Tries to lock `file` without waiting, creating it empty when missing.
  [[nodiscard]] static SaveLock TryTake(const std::filesystem::path& file);

  Status status() const { return status_; }
  bool IsHeld() const { return status_ == Status::Held; }
  const std::filesystem::path& File() const { return file_; }
  /// Why not, in plain words, when the status is CannotLock.
  const std::string& Reason() const { return reason_; }

 private:
  void Release();

  std::filesystem::path file_;
  int fd_ = -1;
  Status status_ = Status::CannotLock;
  std::string reason_;
};

}  // namespace platform
