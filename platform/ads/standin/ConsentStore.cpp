#include "platform/ads/standin/ConsentStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Log.h"
#include "platform/data/JsonText.h"
#include "platform/data/TextFile.h"

namespace platform {
namespace {

/// Writes `text` into a new file at `path` and waits until it is on the disk; the reason
/// when it could not.
std::optional<std::string> WriteToDisk(const std::filesystem::path& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::string(std::strerror(errno));
  int failure = 0;
  while (!text.empty() && failure == 0) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written >= 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
    } else if (errno != EINTR) {
      failure = errno;
    }
  }
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  // A failed close can be the first sign that the data never reached the disk.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) return std::string(std::strerror(failure));
  return std::nullopt;
}

/// Makes a rename in `folder` last through a power cut.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems cannot sync a folder; the renamed file is complete either way.
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<bool> ConsentStore::answer() {
  std::lock_guard lock(mutex_);
  LoadOnce();
  return answer_;
}

void ConsentStore::Keep(bool consented) {
  std::lock_guard lock(mutex_);
  loaded_ = true;
  answer_ = consented;
  Write();
}

void ConsentStore::Forget() {
  std::lock_guard lock(mutex_);
  loaded_ = true;
  answer_.reset();
  if (file_.empty()) return;
  std::error_code error;
  if (!std::filesystem::remove(file_, error) && error) {
    Log::Error("[Ads] the consent file " + Log::Printable(file_.string()) + " could not be removed (" +
               error.message() + "); the player is asked again in this run, but the old answer is back next run");
  }
}

void ConsentStore::LoadOnce() {
  if (loaded_) return;
  loaded_ = true;
  if (file_.empty()) return;
  std::error_code missing;
  if (!std::filesystem::exists(file_, missing)) return;
  const std::string name = Log::Printable(file_.string());
  const TextFile text = TextFile::Read(file_, 64 * 1024);
  if (!text.ok()) {
    Log::Warning("[Ads] the consent file " + name + " " + text.Words() + "; the player will be asked again");
    return;
  }
  const JsonText json = JsonText::Parse(text.text);
  if (!json.value) {
    Log::Warning("[Ads] the consent file " + name + " is " + json.error +
                 "; it is ignored and the player will be asked again");
    return;
  }
  const auto consented = json.value->find("consented");
  if (!json.value->is_object() || consented == json.value->end() || !consented->is_boolean()) {
    Log::Warning("[Ads] the consent file " + name +
                 " has no true or false \"consented\"; it is ignored and the player will be asked again");
    return;
  }
  answer_ = consented->get<bool>();
}

void ConsentStore::Write() {
  if (file_.empty()) return;
  const std::string name = Log::Printable(file_.string());
  std::error_code error;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
  // A name of this process's own: two copies of the game sharing the folder never write into
  // each other's temporary.
  std::filesystem::path temporary = file_;
  temporary += ".tmp-" + std::to_string(::getpid());
  const std::string text = nlohmann::json{{"consented", *answer_}}.dump() + '\n';
  if (const std::optional<std::string> why = WriteToDisk(temporary, text)) {
    Log::Error("[Ads] the consent answer could not be written to " + name + " (" + *why +
               "); it is kept for this run only");
    std::filesystem::remove(temporary, error);
    return;
  }
  std::filesystem::rename(temporary, file_, error);
  if (error) {
    Log::Error("[Ads] the consent answer could not be written to " + name + " (" + error.message() +
               "); it is kept for this run only");
    std::filesystem::remove(temporary, error);
    return;
  }
  SyncFolder(file_.parent_path());
}

}  // namespace platform
