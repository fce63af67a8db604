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
/// Lines go to a sink (stderr by default); tests install a sink that collects them. A line
/// never carries raw control bytes or broken UTF-8 to its sink: they arrive escaped.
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

  /// Writes one line to stderr the way the default sink does ("error: ", "warning: ").
  static void ToStandardError(LogLevel level, std::string_view line);

  /// `text` safe to show on a terminal inside a line: printable UTF-8 stays as it is;
  /// control bytes, invalid UTF-8, C1 controls and the bidirectional overrides are written
  /// as escapes (\n, \t, \x1b, \u202e), and a backslash as "\\", so the escape is unambiguous.
  /// Every line that echoes a value from outside (an argument, a file name) passes it
  /// through here.
  static std::string Printable(std::string_view text);

 private:
  static std::mutex& Mutex();
};

}  // namespace platform
