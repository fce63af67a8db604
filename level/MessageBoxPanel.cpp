/*
 * Start and HidePanel pass straight through to Popups, adding nothing.
 */
#include "level/MessageBoxPanel.h"

void MessageBoxPanel::Start() { Popups::Start(); }
void MessageBoxPanel::HidePanel() { Popups::HidePanel(); }
