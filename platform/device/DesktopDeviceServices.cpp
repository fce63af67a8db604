/*
 * Serves the game's device requests on a Linux desktop. The memory size is read once, at
 * construction, and links go to an external program started as a child process. Each child's id
 * stays in openers_ until waitpid has collected it, so finished openers do not pile up as zombies.
 */
#include "platform/device/DesktopDeviceServices.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/Log.h"
#include "platform/device/UrlPolicy.h"

extern char** environ;

namespace platform {
namespace {

// What the game assumes when the system does not say: enough for full textures.
constexpr int kUnknownMemoryMB = 4096;

long long MemoryFromSysconf() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, so the byte count does not overflow where long has 32 bits:
  // 4194304 pages of 4096 bytes give 16384 MB.
  return static_cast<long long>(pages) * pageSize / (1024 * 1024);
}

long long MemoryFromProcMeminfo() {
  std::ifstream file("/proc/meminfo");
  std::string line;
  while (std::getline(file, line)) {
    if (!line.starts_with("MemTotal:")) continue;
    // "MemTotal:" is nine characters long; the stream skips the blanks after it and stops before
    // the unit. 16384000 kB gives 16000 MB.
    std::istringstream fields(line.substr(9));
    long long kilobytes = 0;
    if (fields >> kilobytes && kilobytes > 0) return kilobytes / 1024;
  }
  return 0;
}

}  // namespace

DesktopDeviceServices::DesktopDeviceServices(DesktopDeviceOptions options)
    : applicationIdentifier_(std::move(options.applicationIdentifier)),
      urlOpener_(std::move(options.urlOpener)),
      memoryMB_(ReadSystemMemoryMB()) {
  SetQuitHandler(std::move(options.onQuit));
  if (memoryMB_ <= 0) {
    Log::Warning("[Device] could not read the system memory size; assuming " + std::to_string(kUnknownMemoryMB) +
                 " MB");
    memoryMB_ = kUnknownMemoryMB;
  }
}

// Openers still running are not waited for, so closing the game does not hang on a browser.
DesktopDeviceServices::~DesktopDeviceServices() { CollectFinishedOpeners(); }

int DesktopDeviceServices::ReadSystemMemoryMB() {
  long long megabytes = MemoryFromSysconf();
  if (megabytes <= 0) megabytes = MemoryFromProcMeminfo();
  // Capped before the cast, since a larger value would not fit in an int.
  if (megabytes > 0x7fffffff) megabytes = 0x7fffffff;
  return static_cast<int>(megabytes);
}

bool DesktopDeviceServices::OpenURL(std::string_view url) {
  CollectFinishedOpeners();
  if (!UrlPolicy::Allows(url)) return false;
  std::string program = urlOpener_;
  std::string link(url);
  // The call needs writable, null-terminated strings, which a string_view does not promise; hence
  // the two local copies.
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t child = 0;
  // The error comes back as the return value, not in errno. Success means only that a process was
  // started.
  const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Error("[Device] could not start '" + urlOpener_ + "' to open a link: " + std::strerror(error) +
               "; install xdg-utils to open links from the game");
    return false;
  }
  openers_.push_back(child);
  return true;
}

void DesktopDeviceServices::Quit() {
  quitRequested_ = true;
  CallQuitHandler();
}

void DesktopDeviceServices::CollectFinishedOpeners() {
  std::erase_if(openers_, [](pid_t child) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    // 0 means the child still runs and its id is kept. ECHILD means there is nothing left to
    // collect, so keeping the id would only repeat the failed call.
    return done == child || (done < 0 && errno == ECHILD);
  });
}

}  // namespace platform
