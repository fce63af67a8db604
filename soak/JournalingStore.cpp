/*
 * Brackets each forwarded write with two journal lines. The begin line must go out before the
 * wrapped store is touched, and the done line only after its call returns; a begin without its
 * done therefore marks a write that may or may not have reached the store.
 */
#include "soak/JournalingStore.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/StoreBatch.h"
#include "soak/Journal.h"

JournalingStore::JournalingStore(std::unique_ptr<platform::KeyValueStore> store, int fd)
    : store_(std::move(store)), fd_(fd) {}

void JournalingStore::SetInt(std::string_view key, int32_t value) {
  Begin({{std::string(key), false, value, 0.0f}});
  store_->SetInt(key, value);
  Done();
}

void JournalingStore::SetFloat(std::string_view key, float value) {
  Begin({{std::string(key), true, 0, value}});
  store_->SetFloat(key, value);
  Done();
}

void JournalingStore::Apply(const platform::StoreBatch& batch) {
  Begin(batch.Writes());
  store_->Apply(batch);
  Done();
}

void JournalingStore::Begin(const std::vector<platform::StoreEntry>& writes) {
  // Numbers start at 1. Done reuses the current count, so each Begin needs its Done before the
  // next Begin.
  ++units_;
  WriteLine(BeginLine(units_, writes));
}

void JournalingStore::Done() { WriteLine(DoneLine(units_)); }

void JournalingStore::WriteLine(const std::string& line) {
  // A line up to PIPE_BUF bytes reaches a pipe whole; the loop covers longer ones.
  std::size_t written = 0;
  while (written < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nobody reads the journal any more
    written += static_cast<std::size_t>(n);
  }
}
