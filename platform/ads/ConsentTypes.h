#pragma once

#include <string>
#include <vector>

namespace platform {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

/// "Unknown", "NotRequired", "Required", "Obtained".
inline const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
    case ConsentStatus::Unknown:
      break;
  }
  return "Unknown";
}

/// Where the consent service pretends the device is, on test devices only.
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  /// Hashed device identifiers ("SIMULATOR" for an emulator or a desktop) on which the
  /// debug settings apply; elsewhere they are ignored.
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings consentDebugSettings;
};

/// Why a consent step failed.
struct FormError {
  int errorCode = 0;
  std::string message;
};

}  // namespace platform
