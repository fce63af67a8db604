#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

/// Why a link may not be opened.
enum class UrlRefusal {
  None,  ///< it may be opened
  Empty,
  TooLong,           ///< longer than UrlPolicy::kMaxLength
  BadCharacter,      ///< a space, a control character or a byte outside printable ASCII
  NotAbsolute,       ///< no scheme: a relative link or a bare host name
  SchemeNotAllowed,  ///< a scheme other than http, https and market
  NoHost,            ///< no "//" authority, or an empty host
  BadHost,           ///< a host with characters a host name cannot have, user info, or a bad port
};

/// The check every link passes before it leaves the game for the system opener.
///
/// Allowed: absolute `http`, `https` and app store `market` links (schemes in any case)
/// with a host, made only of printable ASCII (anything else must be percent-encoded).
/// Paths, queries and fragments are not judged further: characters a shell would read,
/// like `&`, `;`, `$` or `|`, are harmless because the link is handed over as one
/// argument, never through a shell; and since an allowed link starts with its scheme it
/// can never be mistaken for an option of the opener.
class UrlPolicy {
 public:
  static constexpr std::size_t kMaxLength = 2048;  ///< (bytes)

  [[nodiscard]] static UrlRefusal Check(std::string_view url);
  /// Check, with a "[Device]" log line naming the link and the reason when it is refused.
  [[nodiscard]] static bool Allows(std::string_view url);
  /// The reason in words, for log lines.
  static std::string_view Describe(UrlRefusal refusal);
};

}  // namespace platform
