#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace platform {
class StoreBatch;
}

/// The coin wallet. It holds nothing itself: the balance is the saved key "coins", and it
/// is the only code that touches that key. An attached instance has no behaviour.
///
/// Neither operation raises `TopBar::onCoinsUpdate`; callers that change the balance on
/// screen raise it themselves.
class CashManager : public platform::Component {
 public:
  /// The balance: "coins", 0 when absent.
  static std::int32_t CheckCoins();
  /// "coins" := balance + coinsAmount, wrapping in 32-bit signed arithmetic.
  static void AddCoins(std::int32_t coinsAmount);
  /// "coins" := balance - coinsAmount. Takes coins away despite its name; it does not
  /// check the balance, so callers test `CheckCoins` first.
  static void CreditCoins(std::int32_t coinsAmount);
  /// The same, into a batch the caller applies with the other writes of one change.
  static void CreditCoins(std::int32_t coinsAmount, platform::StoreBatch& purchase);
};
