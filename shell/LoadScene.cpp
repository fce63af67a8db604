#include "shell/LoadScene.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageTweens.h"

void LoadScene::Start() {
  StartRoutine(InitModules());
  // Nothing waits for the bar: it only has to look busy while the services come up, and
  // it keeps filling while the menu loads.
  if (loadingBar) (void)platform::TweenFillAmount(engine(), *loadingBar, 1, kBarFillSeconds, platform::Ease::Linear);
}

platform::Routine LoadScene::InitModules() {
  if (googleADController) googleADController->SetActive(true);
  co_await platform::WaitForSecondsRealtime{kAdsLeadSeconds};
  if (deviceQualityObj) deviceQualityObj->SetActive(true);
  co_await platform::WaitForSecondsRealtime{kSettleSeconds};
  LoadNextScene();
}

void LoadScene::LoadNextScene() { (void)engine().LoadSceneAsync(engine().activeScene().buildIndex() + 1); }
