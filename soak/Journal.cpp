/*
 * Turns store writes into journal lines and back. BeginLine and DoneLine produce the text;
 * ParseJournal cuts it into lines and words, and ReadWrite undoes what ValueText wrote. At most
 * one unit is open at a time and a done line must name it; the first line that breaks this ends
 * the read with an error.
 */
#include "soak/Journal.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string ValueText(const platform::StoreEntry& write) {
  if (!write.isFloat) return std::to_string(write.intValue);
  char text[64];
  // The hexadecimal form loses no digits, so strtof gives back the same finite value: 1.5 is
  // written as "f0x1.8p+0".
  std::snprintf(text, sizeof text, "f%a", static_cast<double>(write.floatValue));
  return text;
}

bool ReadNumber(std::string_view text, long long& number) {
  if (text.empty()) return false;
  const std::string copy(text);
  char* end = nullptr;
  number = std::strtoll(copy.c_str(), &end, 10);
  // The whole text must be used up: strtoll alone would take "12x" as 12.
  return end == copy.c_str() + copy.size();
}

bool ReadWrite(std::string_view text, platform::StoreEntry& write) {
  // Splits at the last '=', as no value contains one: "a=b=3" gives the key "a=b".
  const std::size_t equals = text.rfind('=');
  if (equals == std::string_view::npos || equals == 0) return false;
  write.key = std::string(text.substr(0, equals));
  const std::string value(text.substr(equals + 1));
  if (!value.empty() && value[0] == 'f') {
    char* end = nullptr;
    write.isFloat = true;
    write.intValue = 0;
    write.floatValue = std::strtof(value.c_str() + 1, &end);
    return end == value.c_str() + value.size() && value.size() > 1;
  }
  long long number = 0;
  if (!ReadNumber(value, number)) return false;
  write.isFloat = false;
  write.intValue = static_cast<int32_t>(number);
  write.floatValue = 0;
  // Rejects numbers that do not fit 32 bits, since narrowing changes them: 3000000000 no longer
  // compares equal.
  return number == write.intValue;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    // A space at the front means an empty word, so repeated spaces are skipped.
    if (space != 0) words.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return words;
}

}  // namespace

std::string BeginLine(long long number, const std::vector<platform::StoreEntry>& writes) {
  std::string line = "begin " + std::to_string(number);
  for (const platform::StoreEntry& write : writes) line += " " + write.key + "=" + ValueText(write);
  return line + "\n";
}

std::string DoneLine(long long number) { return "done " + std::to_string(number) + "\n"; }

JournalRead ParseJournal(std::string_view text) {
  JournalRead read;
  // Refers into the result, so a unit still open when the text ends is already reported as in
  // flight.
  std::optional<JournalUnit>& open = read.journal.inFlight;
  int lineNumber = 0;
  for (std::size_t newline; (newline = text.find('\n')) != std::string_view::npos; text.remove_prefix(newline + 1)) {
    ++lineNumber;
    const std::vector<std::string_view> words = Words(text.substr(0, newline));
    long long number = 0;
    const auto fail = [&](const std::string& why) {
      read.error = "journal line " + std::to_string(lineNumber) + ": " + why;
      return std::move(read);
    };
    if (words.size() < 2 || !ReadNumber(words[1], number)) return fail("no unit number");
    if (words[0] == "begin") {
      if (open)
        return fail("unit " + std::to_string(number) + " begins before unit " + std::to_string(open->number) +
                    " is done");
      JournalUnit unit{number, {}};
      for (std::size_t i = 2; i < words.size(); ++i) {
        platform::StoreEntry write{};
        if (!ReadWrite(words[i], write)) return fail("cannot read the write \"" + std::string(words[i]) + "\"");
        unit.writes.push_back(std::move(write));
      }
      open = std::move(unit);
    } else if (words[0] == "done" && words.size() == 2) {
      if (!open || open->number != number) return fail("unit " + std::to_string(number) + " is done without beginning");
      read.journal.done.push_back(std::move(*open));
      // Moving out of an optional leaves it engaged; without the reset the next begin would be
      // refused.
      open.reset();
    } else {
      return fail("neither begin nor done");
    }
  }
  return read;
}
