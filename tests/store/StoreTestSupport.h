/*
 * Gives the store tests scoped control of the disk, the log and the environment, plus small
 * helpers for files and their companions. The three classes make their change in the constructor
 * and undo it in the destructor, so a test that returns early still cleans up. The log sink and
 * the environment belong to the whole process, so nested scopes must end in reverse order.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/data/TextFile.h"

namespace store_test {

namespace fs = std::filesystem;

/// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, and the counter separates folders
    // within one: process 4242 gets parking-store-4242-0, then parking-store-4242-1.
    path_ =
        fs::temp_directory_path() / ("parking-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // A test may have made a folder read-only; give write access back so it can go.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      // Runs before the iterator steps on, because the step is what opens this folder to go down
      // into it.
      if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    // The walk visits only what lies below path_, so the top folder needs its own call.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

/// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    previous_ = platform::Log::SetSink([this](platform::LogLevel level, std::string_view line) {
      // The line is only a view, so its text is copied to outlive the call.
      if (level == platform::LogLevel::Error) errors_.emplace_back(line);
    });
  }
  ~LogCapture() { platform::Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  platform::Log::Sink previous_;
  std::vector<std::string> errors_;
};

/// Sets or clears an environment variable and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied before the change below, since setenv may invalidate the pointer getenv returned. An
    // empty old_ means the variable was unset, which differs from set to "".
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const fs::path& path) { return platform::TextFile::Read(path).text; }

inline fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
  fs::path result = path;
  // Appends without a separator: progress.db and -wal give progress.db-wal, where the / operator
  // would name a child.
  result += suffix;
  return result;
}

}  // namespace store_test
