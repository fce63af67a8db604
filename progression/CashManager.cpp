/*
 * Keeps the coin balance in saved progress alone: each change reads it, does wrapping 32-bit
 * arithmetic and writes the result back, at once or into the caller's batch.
 */
#include "progression/CashManager.h"

#include "progression/SavedProgress.h"

namespace {

// Two's-complement wrap without signed overflow.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  // Unsigned overflow is defined where signed is not: 2147483647 + 1 gives -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrappingSubtract(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

std::int32_t CashManager::CheckCoins() { return SavedProgress::Read(ProgressKeys::Coins); }

void CashManager::AddCoins(std::int32_t coinsAmount) {
  SavedProgress::Write(ProgressKeys::Coins, WrappingAdd(CheckCoins(), coinsAmount));
}

void CashManager::CreditCoins(std::int32_t coinsAmount) {
  // A price above the balance goes negative: 30 - 50 stores -20.
  SavedProgress::Write(ProgressKeys::Coins, WrappingSubtract(CheckCoins(), coinsAmount));
}

void CashManager::CreditCoins(std::int32_t coinsAmount, platform::StoreBatch& purchase) {
  SavedProgress::Write(ProgressKeys::Coins, WrappingSubtract(CheckCoins(), coinsAmount), purchase);
}
