#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/KeyValueStore.h"
#include "soak/Journal.h"

/// The save's keys as a map, to compare a file with what the journal says it must hold.
using SaveState = std::map<std::string, platform::StoreEntry, std::less<>>;

SaveState StateOf(const std::vector<platform::StoreEntry>& entries);
/// Applies the unit's writes in order; a later write of a key wins.
void ApplyUnit(SaveState& state, const JournalUnit& unit);

/// What a unit does to the coins and the cars, against the state before it.
struct PurchaseShape {
  bool lowersCoins = false;
  int boughtCar = -1;  ///< a "CarPurchased<n>" the unit sets from not owned to 1; -1 when none
};
PurchaseShape ShapeOf(const SaveState& before, const JournalUnit& unit);

/// Every unit that lowers the coins buys a car in the same unit, and the file shows no
/// purchase in flight half made (coins taken and the car locked, or the car and the coins).
/// Returns the failure in one line, or empty. Counts the purchases among the done units.
std::string CheckPurchases(const SaveState& before, const Journal& journal, const SaveState& file, int& purchasesSeen);

/// The file holds the state before with every done unit applied in order, and all or none of
/// the unit in flight. Returns the failure in one line, or empty.
std::string CheckWrites(const SaveState& before, const Journal& journal, const SaveState& file);
