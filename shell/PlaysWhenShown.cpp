/*
 * Looks the bank up at each enable and stays silent when the reference yields null.
 */
#include "shell/PlaysWhenShown.h"

#include "shell/AudioManager.h"

void PlaysWhenShown::OnEnable() {
  if (AudioManager* sounds = bank.get()) sounds->Play(sound);
}
