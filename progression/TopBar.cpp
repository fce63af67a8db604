#include "progression/TopBar.h"

#include <string>

#include "platform/ui/Text.h"
#include "progression/CashManager.h"

core::Event<> TopBar::onCoinsUpdate;

void TopBar::OnEnable() {
  onCoinsUpdate.Add({this, &TopBar::UpdateCoins});
  // A screen coming back shows the balance as it is now, not as it was when it went.
  UpdateCoins();
}
void TopBar::OnDisable() { onCoinsUpdate.Remove({this, &TopBar::UpdateCoins}); }
void TopBar::Start() { UpdateCoins(); }

void TopBar::UpdateCoins() {
  if (coinsTxt) coinsTxt->text = std::to_string(CashManager::CheckCoins());
}
