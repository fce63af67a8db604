#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

/// The engine log: plain lines, application-wide.
///
/// Game diagnostics (info and warnings) obey the off switch that production ads flip;
/// errors about the player's data always get through, so a lost save is never silent.
/// Lines go to a sink (stderr by default); tests install a sink that collects them.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  /// The application-wide off switch for info and warning lines.
  static void SetEnabled(bool enabled);
  static bool Enabled();

  /// Replaces the sink; an empty sink restores stderr. Returns the previous sink.
  static Sink SetSink(Sink sink);

 private:
  static std::mutex& Mutex();
};

}  // namespace platform
