/*
 * Closes a panel by deactivating its object; the close button is optional.
 */
#include "level/Popups.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void Popups::Start() {
  if (crossButton) crossButton->onClick.AddListener([this] { HidePanel(); });
}

void Popups::HidePanel() { gameObject().SetActive(false); }
