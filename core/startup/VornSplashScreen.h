// VornSplashScreen: the splash scene's view: shows the loader's status texts, tells start-up
// that the splash is up, fills the game's logo over a few seconds and can cycle a spinner.
// Depends on VornLoader's status list, VornGameSettings and engine/ui. Main thread only.
//
// Building it in the splash scene (content builder): under a Canvas (UiObject::Create, with
// Canvas on the root), make
//   - "Background": a full-screen Image (anchors 0..1) -> `background`; it takes the splash
//     colour of the settings asset at start (the camera behind shows the same colour);
//   - "Logo": an Image of type Filled (fillMethod Horizontal, fillAmount 0) -> `logoImage`,
//     and set `logoAnimate` = true to fill it;
//   - "Status": a Text (centred, Cyrillic-capable default font) -> `textLoaded`; it shows
//     "Загрузка...", "Проверка обновлений..." and the other status lines;
//   - optionally "Spinner": an Image -> `spinnerProgress` with sprites in `spriteProgress`
//     (no code starts the spinner; call StartCoroutine(view.AnimationSpinner()) to run it).
// Add VornSplashScreen to any object of the scene and assign the references before the
// first frame (they are read from Start on). Leaving any of them empty is allowed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace vorn {

class VornSplashScreen : public engine::Behaviour {
 public:
  // Designer values.
  float logoDelay = 2;  // seconds before the logo starts to fill
  engine::Ref<engine::ui::Image> logoImage;
  bool logoAnimate = false;                  // whether the logo fill runs at all
  bool isDebugLog = true;                    // whether the view writes its log lines
  float speedLoadLogo = 0.05f;               // seconds between two fill steps
  engine::Ref<engine::ui::Text> textLoaded;  // where the status texts appear
  engine::Ref<engine::ui::Image> spinnerProgress;
  std::vector<std::shared_ptr<engine::ui::Sprite>> spriteProgress;  // the spinner's pictures
  float speedUpdateSpinner = 0.01f;                                 // seconds between two spinner pictures
  engine::Ref<engine::ui::Image> background;                        // takes the splash colour at start

  // The status listener: the status text becomes `message` (nothing without textLoaded).
  void UpdateStateLoaded(const std::string& message);
  // Marks the splash as loaded and starts the logo fill when logoAnimate is set.
  void InitSplashScreen();
  // Waits logoDelay, fills the logo by 0.01 every speedLoadLogo seconds up to 1, waits 1.5 s
  // and logs "Logo loaded".
  engine::Routine AnimationLogoGame();
  // Shows the pictures of spriteProgress in turn while the object is active; ends at once
  // without pictures.
  engine::Routine AnimationSpinner();
  // Writes "[VornSplashScreen]: " + message to the informational log when isDebugLog is set.
  void Log(std::string_view message) const;

  // Registers the status listener, marks the splash as loaded, starts the logo.
  void Start() override;
  void OnDestroy() override;
};

}  // namespace vorn
