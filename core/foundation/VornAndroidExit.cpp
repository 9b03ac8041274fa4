// VornAndroidExit. Main thread only.
#include "core/foundation/VornAndroidExit.h"

#include "engine/input/Input.h"
#include "engine/services/Services.h"

namespace vorn {

// Polls once per frame and asks for a quit only when the platform is Android and Escape went down
// in that frame.
void VornAndroidExit::Update() {
  engine::IApplication& application = engine::Services::Application();
  if (application.Platform() == engine::RuntimePlatform::Android && engine::Input::GetKeyDown(engine::KeyCode::Escape))
    application.Quit();
}

}  // namespace vorn
