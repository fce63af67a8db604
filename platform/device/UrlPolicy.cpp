/*
 * Decides whether a link may go to the system opener. Check works from the cheapest test to the
 * most detailed and returns the first reason it meets: length, bytes, scheme, then host and port.
 * Later steps lean on earlier ones, so their order matters. Allows adds the log line, where the
 * link is escaped and shortened because a refused one can hold any bytes at any length.
 */
#include "platform/device/UrlPolicy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/Log.h"

namespace platform {
namespace {

// Plain ranges keep the answer independent of the C locale.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for a negative char other than EOF.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

/// A scheme is a letter, then letters, digits, '+', '-' or '.'.
bool IsScheme(std::string_view text) {
  if (text.empty() || !IsAsciiLetter(text.front())) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return IsAsciiLetter(c) || IsDigit(c) || c == '+' || c == '-' || c == '.'; });
}

bool IsHostName(std::string_view host) {
  // The host must not be empty, because front() reads its first character; CheckAuthority tests
  // that first. IPv4 addresses pass here too, as digits and dots.
  if (host.front() == '.' || host.front() == '-' || host.find("..") != std::string_view::npos) return false;
  return std::all_of(host.begin(), host.end(),
                     [](char c) { return IsAsciiLetter(c) || IsDigit(c) || c == '-' || c == '.' || c == '_'; });
}

bool IsIpv6Literal(std::string_view host) {
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  const std::string_view inside = host.substr(1, host.size() - 2);
  return std::all_of(inside.begin(), inside.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
}

bool IsPort(std::string_view port) {
  // Five digits at most keeps stoi from overflowing: "99999" still converts and is then refused as
  // above 65535.
  if (port.empty() || port.size() > 5) return false;
  if (!std::all_of(port.begin(), port.end(), IsDigit)) return false;
  return std::stoi(std::string(port)) <= 65535;
}

UrlRefusal CheckAuthority(std::string_view authority) {
  if (authority.find('@') != std::string_view::npos) return UrlRefusal::BadHost;  // user info hides the real host
  std::string_view host = authority;
  // The port follows the last ':' that is not inside an IPv6 literal.
  const std::size_t colon = authority.rfind(':');
  // In "[::1]" a ']' follows the last colon, so there is no port. In "[::1]:8080" none does, so
  // the host is "[::1]" and the port 8080.
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    host = authority.substr(0, colon);
    // A colon with nothing after it, as in "example.com:", counts as a bad port.
    if (!IsPort(authority.substr(colon + 1))) return UrlRefusal::BadHost;
  }
  // ":80" ends here with a valid port but no host.
  if (host.empty()) return UrlRefusal::NoHost;
  return IsHostName(host) || IsIpv6Literal(host) ? UrlRefusal::None : UrlRefusal::BadHost;
}

/// The link as it can safely stand in a log line: cut short, unprintable bytes as \xNN.
std::string Printable(std::string_view url) {
  constexpr std::size_t kShown = 200;
  std::string out;
  // The cut counts bytes of the link, not of the output: an escaped byte takes four characters, so
  // 200 bytes can become 800.
  for (char c : url.substr(0, kShown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      out += c;
    } else {
      constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
      out += "\\x";
      // High half first, then low: a line feed becomes \x0a and cannot break the log line in two.
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0f];
    }
  }
  if (url.size() > kShown) out += "...";
  return out;
}

}  // namespace

UrlRefusal UrlPolicy::Check(std::string_view url) {
  if (url.empty()) return UrlRefusal::Empty;
  // Tested before the loop, so an overlong link is not scanned.
  if (url.size() > kMaxLength) return UrlRefusal::TooLong;
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared as unsigned, since a byte such as 0xe9 would be negative in a signed char. 0x7f is
    // the DEL control character.
    if (byte <= 0x20 || byte >= 0x7f) return UrlRefusal::BadCharacter;
  }
  const std::size_t colon = url.find(':');
  // "example.com/a" has no colon and ends here, but "localhost:8080" reads as a link with the
  // scheme "localhost" and is refused below for its scheme.
  if (colon == std::string_view::npos || !IsScheme(url.substr(0, colon))) return UrlRefusal::NotAbsolute;
  const std::string_view scheme = url.substr(0, colon);
  if (!EqualsIgnoringCase(scheme, "https") && !EqualsIgnoringCase(scheme, "http") &&
      !EqualsIgnoringCase(scheme, "market")) {
    return UrlRefusal::SchemeNotAllowed;
  }
  std::string_view rest = url.substr(colon + 1);
  // "https:example.com" names its scheme but has no authority, so it counts as having no host.
  if (!rest.starts_with("//")) return UrlRefusal::NoHost;
  rest.remove_prefix(2);
  return CheckAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

bool UrlPolicy::Allows(std::string_view url) {
  const UrlRefusal refusal = Check(url);
  if (refusal == UrlRefusal::None) return true;
  Log::Warning("[Device] refused to open the link \"" + Printable(url) + "\": " + std::string(Describe(refusal)));
  return false;
}

std::string_view UrlPolicy::Describe(UrlRefusal refusal) {
  // Without a default, compilers can warn when a new refusal has no words; the return after the
  // switch covers values outside the enum.
  switch (refusal) {
    case UrlRefusal::None:
      return "allowed";
    case UrlRefusal::Empty:
      return "the link is empty";
    case UrlRefusal::TooLong:
      return "the link is too long";
    case UrlRefusal::BadCharacter:
      return "it holds a space, a control character or a non-ASCII byte (percent-encode them)";
    case UrlRefusal::NotAbsolute:
      return "it is not an absolute link (start it with https://)";
    case UrlRefusal::SchemeNotAllowed:
      return "only http, https and market links are opened";
    case UrlRefusal::NoHost:
      return "it names no host";
    case UrlRefusal::BadHost:
      return "its host or port is malformed, or it carries user info";
  }
  return "unknown";
}

}  // namespace platform
