// The executable's choice of platform backend from its command line: headless with
// --headless (drawing off-screen only when a screenshot is wanted), else the desktop window.
// Main thread, before the world exists.
#pragma once

#include <memory>

#include "app/Options.h"
#include "engine/backend/Backend.h"

namespace app {

// The backend the options ask for; a missing display without --headless is an
// engine::BackendError whose message says what to do instead.
[[nodiscard]] std::unique_ptr<engine::Backend> ChooseBackend(const Options& options);

}  // namespace app
