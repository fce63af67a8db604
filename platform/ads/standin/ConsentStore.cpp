#include "platform/ads/standin/ConsentStore.h"

#include <fstream>
#include <system_error>

#include "platform/Log.h"
#include "platform/data/JsonText.h"
#include "platform/data/TextFile.h"

namespace platform {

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
  std::filesystem::remove(file_, error);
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
  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << nlohmann::json{{"consented", *answer_}}.dump() << '\n';
    out.flush();
    if (!out) {
      Log::Error("[Ads] the consent answer could not be written to " + name + "; it is kept for this run only");
      return;
    }
  }
  std::filesystem::rename(temporary, file_, error);
  if (error) {
    Log::Error("[Ads] the consent answer could not be written to " + name + " (" + error.message() +
               "); it is kept for this run only");
    std::filesystem::remove(temporary, error);
  }
}

}  // namespace platform
