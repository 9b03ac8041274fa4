// VornSplashScreen: status listener registration, the splash-loaded flag and the logo and
// spinner routines. Depends on VornLoader, VornGameSettings, engine/core Log and Routine.
// Main thread only.
#include "core/startup/VornSplashScreen.h"

#include "core/settings/VornGameSettings.h"
#include "core/startup/VornLoader.h"
#include "engine/core/Log.h"

namespace vorn {

void VornSplashScreen::UpdateStateLoaded(const std::string& message) {
  if (engine::ui::Text* text = textLoaded.Get()) text->SetText(message);
}

void VornSplashScreen::InitSplashScreen() {
  if (VornGameSettings* settings = VornGameSettings::Instance()) settings->SetSplashScreenLoaded(true);
  if (logoAnimate) StartCoroutine(AnimationLogoGame());
}

void VornSplashScreen::Start() {
  if (VornLoader::UpdateStateLoaderFuncList) {
    // The loader's list outlives this view (the splash scene is unloaded before the loader
    // clears it), so the listener holds the view weakly and goes quiet once it is destroyed.
    VornLoader::UpdateStateLoaderFuncList->push_back(
        [self = engine::Ref<VornSplashScreen>(this)](const std::string& message) {
          if (VornSplashScreen* view = self.Get()) view->UpdateStateLoaded(message);
        });
  }
  VornGameSettings* settings = VornGameSettings::Instance();
  if (settings != nullptr) settings->SetSplashScreenLoaded(true);
  if (engine::ui::Image* image = background.Get();
      image != nullptr && settings != nullptr && settings->vornGameSettingsSo != nullptr) {
    image->SetColor(settings->SplashScreenColor());
  }
  if (logoAnimate) StartCoroutine(AnimationLogoGame());
}

void VornSplashScreen::OnDestroy() { StopAllCoroutines(); }

engine::Routine VornSplashScreen::AnimationLogoGame() {
  co_yield engine::WaitForSeconds{logoDelay};
  // A view without a logo still waits and logs; the fill itself needs the image.
  while (logoImage && logoImage->fillAmount() < 1.0f) {
    logoImage->SetFillAmount(logoImage->fillAmount() + 0.01f);
    co_yield engine::WaitForSeconds{speedLoadLogo};
  }
  co_yield engine::WaitForSeconds{1.5f};
  Log("Logo loaded");
}

engine::Routine VornSplashScreen::AnimationSpinner() {
  size_t index = 0;
  while (gameObject().ActiveInHierarchy()) {
    if (spriteProgress.empty()) co_return;
    // Modulo the current count: the list may change between two pictures.
    index %= spriteProgress.size();
    if (engine::ui::Image* spinner = spinnerProgress.Get()) spinner->SetSprite(spriteProgress[index]);
    index = (index + 1) % spriteProgress.size();
    co_yield engine::WaitForSeconds{speedUpdateSpinner};
  }
}

void VornSplashScreen::Log(std::string_view message) const {
  if (isDebugLog) engine::Log::Info(std::string("[VornSplashScreen]: ").append(message));
}

}  // namespace vorn
