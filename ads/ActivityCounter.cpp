/*
 * Adds nothing while no ad coordinator exists, so a screen can be shown without one.
 */
#include "ads/ActivityCounter.h"

#include "ads/GoogleAdMobController.h"

void ActivityCounter::OnEnable() {
  if (GoogleAdMobController* ads = GoogleAdMobController::Instance.get()) ads->activityCounter += 1;
}
