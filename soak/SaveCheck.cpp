/*
 * Compares a save with what a journal of writes allows. StateOf and ApplyUnit build the states;
 * both checks replay the done units in order onto a copy of the state before, then consider the
 * unit in flight. CheckWrites wants the exact contents, key by key, while CheckPurchases looks at
 * coins and cars alone, judging each unit against the state its predecessors left.
 */
#include "soak/SaveCheck.h"

#include <bit>
#include <cmath>
#include <cstdlib>

#include "progression/ProgressKeys.h"

namespace {

bool SameValue(const platform::StoreEntry& a, const platform::StoreEntry& b) {
  // The type is part of the value: an int 1 and a float 1.0 differ.
  if (a.isFloat != b.isFloat) return false;
  if (!a.isFloat) return a.intValue == b.intValue;
  // The save keeps a NaN without its payload.
  if (std::isnan(a.floatValue) && std::isnan(b.floatValue)) return true;
  // Comparing bits tells 0.0f from -0.0f, which == would call equal.
  return std::bit_cast<uint32_t>(a.floatValue) == std::bit_cast<uint32_t>(b.floatValue);
}

std::string ValueText(const SaveState& state, std::string_view key) {
  const auto found = state.find(key);
  if (found == state.end()) return "absent";
  const platform::StoreEntry& entry = found->second;
  return entry.isFloat ? std::to_string(entry.floatValue) : std::to_string(entry.intValue);
}

int32_t IntIn(const SaveState& state, std::string_view key, int32_t defaultValue) {
  const auto found = state.find(key);
  // A float under the key is treated like a missing one and gives the default.
  return found == state.end() || found->second.isFloat ? defaultValue : found->second.intValue;
}

/// The first key whose value differs between the two states, or empty when they are equal.
std::string FirstDifference(const SaveState& a, const SaveState& b) {
  for (const auto& [key, entry] : a) {
    const auto other = b.find(key);
    if (other == b.end() || !SameValue(entry, other->second)) return key;
  }
  // Shared keys were compared above, so this pass only looks for keys that a lacks.
  for (const auto& [key, entry] : b) {
    if (a.find(key) == a.end()) return key;
  }
  return {};
}

constexpr std::string_view kCoins = ProgressKeys::Coins.name;

std::string Unit(long long number) { return "unit " + std::to_string(number); }

}  // namespace

SaveState StateOf(const std::vector<platform::StoreEntry>& entries) {
  SaveState state;
  for (const platform::StoreEntry& entry : entries) state[entry.key] = entry;
  return state;
}

void ApplyUnit(SaveState& state, const JournalUnit& unit) {
  for (const platform::StoreEntry& write : unit.writes) state[write.key] = write;
}

PurchaseShape ShapeOf(const SaveState& before, const JournalUnit& unit) {
  // The whole unit goes onto a copy first, so its net effect counts: with 500 coins, a unit
  // writing 300 and then 600 does not lower them.
  SaveState after = before;
  ApplyUnit(after, unit);
  PurchaseShape shape;
  shape.lowersCoins =
      IntIn(after, kCoins, ProgressKeys::Coins.defaultValue) < IntIn(before, kCoins, ProgressKeys::Coins.defaultValue);
  for (const platform::StoreEntry& write : unit.writes) {
    const std::string_view key = write.key;
    if (!key.starts_with(ProgressKeys::CarPurchasedPrefix)) continue;
    const bool ownedBefore = IntIn(before, key, ProgressKeys::CarPurchasedDefault) == ProgressKeys::kOwned;
    const bool ownedAfter = IntIn(after, key, ProgressKeys::CarPurchasedDefault) == ProgressKeys::kOwned;
    // Only a change from not owned to owned is a purchase; rewriting an owned car or locking it
    // again is not. For "CarPurchased3" the digits after the prefix give 3. If a unit gains
    // several cars, the last one written is kept.
    if (!ownedBefore && ownedAfter) {
      shape.boughtCar = std::atoi(std::string(key.substr(ProgressKeys::CarPurchasedPrefix.size())).c_str());
    }
  }
  return shape;
}

std::string CheckPurchases(const SaveState& before, const Journal& journal, const SaveState& file, int& purchasesSeen) {
  SaveState state = before;
  for (const JournalUnit& unit : journal.done) {
    const PurchaseShape shape = ShapeOf(state, unit);
    if (shape.lowersCoins && shape.boughtCar < 0) {
      return Unit(unit.number) + " lowers the coins from " + ValueText(state, kCoins) + " without buying a car";
    }
    if (shape.lowersCoins) ++purchasesSeen;
    // Applied after the unit is judged, so the next one is measured against the coins and cars
    // this one left.
    ApplyUnit(state, unit);
  }
  if (!journal.inFlight) return {};
  const JournalUnit& unit = *journal.inFlight;
  const PurchaseShape shape = ShapeOf(state, unit);
  if (!shape.lowersCoins) return {};
  if (shape.boughtCar < 0) {
    return Unit(unit.number) + " (in flight) lowers the coins from " + ValueText(state, kCoins) +
           " without buying a car";
  }
  const std::string car = ProgressKeys::CarPurchased(shape.boughtCar);
  const bool carOwned = IntIn(file, car, ProgressKeys::CarPurchasedDefault) == ProgressKeys::kOwned;
  // state now holds the done units without the one in flight. Say it has 5000 coins and the unit
  // writes 3000 and car 2: a file with 5000 and the car locked, or 3000 and the car owned, passes;
  // 3000 with the car locked, or 5000 with it owned, is half a purchase.
  const bool coinsTaken = IntIn(file, kCoins, 0) < IntIn(state, kCoins, 0);
  if (coinsTaken && !carOwned) {
    return "half a purchase: the file shows coins " + ValueText(file, kCoins) + " (were " + ValueText(state, kCoins) +
           ") and " + car + " not owned; " + Unit(unit.number) + " was in flight";
  }
  if (!coinsTaken && carOwned) {
    return "half a purchase: the file shows " + car + " owned and the coins untouched at " + ValueText(file, kCoins) +
           "; " + Unit(unit.number) + " was in flight";
  }
  return {};
}

std::string CheckWrites(const SaveState& before, const Journal& journal, const SaveState& file) {
  SaveState expected = before;
  for (const JournalUnit& unit : journal.done) ApplyUnit(expected, unit);
  // Tried first without the unit in flight; a match means none of it reached the file, which is
  // allowed.
  const std::string missing = FirstDifference(expected, file);
  if (missing.empty()) return {};
  // Used in the message only; 0 stands for no done unit.
  const long long last = journal.done.empty() ? 0 : journal.done.back().number;
  if (journal.inFlight) {
    SaveState all = expected;
    ApplyUnit(all, *journal.inFlight);
    // Each comparison names its own key, and the message needs both. If the unit turns A and B
    // from 1 to 2 and the file has A at 2 and B at 1, A contradicts "none of it" and B contradicts
    // "all of it".
    const std::string notAll = FirstDifference(all, file);
    if (notAll.empty()) return {};
    return "the file holds neither none nor all of " + Unit(journal.inFlight->number) + " (in flight): \"" + missing +
           "\" is " + ValueText(file, missing) + " where none of it gives " + ValueText(expected, missing) + ", \"" +
           notAll + "\" is " + ValueText(file, notAll) + " where all of it gives " + ValueText(all, notAll);
  }
  return "the file does not hold the done units (to " + Unit(last) + "): \"" + missing + "\" is " +
         ValueText(file, missing) + ", expected " + ValueText(expected, missing);
}
