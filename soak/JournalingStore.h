#pragma once

#include <memory>

#include "platform/KeyValueStore.h"

/// A store that writes down every write it forwards, so a process killed at any moment
/// leaves a record of what it had finished: before each SetInt, SetFloat or Apply a line
/// "begin <n> <key>=<value>..." goes to the file descriptor, and "done <n>" after the call
/// returns (see Journal.h). Each line is one write(2), unbuffered, so a kill loses nothing
/// already written down.
class JournalingStore final : public platform::KeyValueStore {
 public:
  /// Forwards to `store`; writes the journal to `fd`, which it does not own.
  JournalingStore(std::unique_ptr<platform::KeyValueStore> store, int fd);

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override {
    return store_->GetInt(key, defaultValue);
  }
  void SetInt(std::string_view key, int32_t value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
    return store_->GetFloat(key, defaultValue);
  }
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) const override { return store_->HasKey(key); }
  void Apply(const platform::StoreBatch& batch) override;
  void Flush() override { store_->Flush(); }
  std::vector<platform::StoreEntry> Entries() const override { return store_->Entries(); }
  bool IsPersistent() const override { return store_->IsPersistent(); }

 private:
  void Begin(const std::vector<platform::StoreEntry>& writes);
  void Done();
  void WriteLine(const std::string& line);

  std::unique_ptr<platform::KeyValueStore> store_;
  int fd_;
  long long units_ = 0;
};
