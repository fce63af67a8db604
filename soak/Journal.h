#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyValueStore.h"

/// One call that writes to the store (a SetInt, a SetFloat or an Apply), with every key it
/// sets in order; the file must end up with all of them or none.
struct JournalUnit {
  long long number = 0;
  std::vector<platform::StoreEntry> writes;
};

/// What a child wrote down before it died: the units whose write returned, and the one it
/// had begun and not finished, if any.
struct Journal {
  std::vector<JournalUnit> done;
  std::optional<JournalUnit> inFlight;
};

struct [[nodiscard]] JournalRead {
  Journal journal;
  std::string error;  ///< empty when the text reads as a journal
};

/// "begin <n> <key>=<value>..." as the store writes it before a unit: an int in decimal, a
/// float as "f" and its exact hexadecimal form. Keys must hold no space or newline (the
/// game's never do).
std::string BeginLine(long long number, const std::vector<platform::StoreEntry>& writes);
/// "done <n>" once the unit's write has returned.
std::string DoneLine(long long number);

/// Reads a journal. A last line without its newline is dropped: the child died writing it,
/// before the write it would announce.
JournalRead ParseJournal(std::string_view text);
