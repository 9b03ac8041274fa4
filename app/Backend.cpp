// The executable's backend choice. Depends on engine/backend. Main thread.
#include "app/Backend.h"

namespace app {

std::unique_ptr<engine::Backend> ChooseBackend(const Options& options) {
  return engine::CreateBackend({.headless = options.headless,
                                .offscreenRendering = !options.screenshot.empty(),
                                // The scripted player owns the game's input; the window still closes.
                                .scriptedInput = options.autoplay,
                                .width = options.windowWidth,
                                .height = options.windowHeight});
}

}  // namespace app
