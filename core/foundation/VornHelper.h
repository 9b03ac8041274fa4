// VornHelper: whether the current touch lies over any UI element. The touch position comes
// from an ITouchPositionSource — passed in, or registered by the game with
// SetTouchPositionSource (in its OnEnable, cleared with null in its OnDisable, so the pointer
// is never kept past its owner). Depends on engine/ui EventSystem. Main thread only.
#pragma once

#include <vector>

#include "core/foundation/ITouchPositionSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace vorn {

class VornHelper {
 public:
  // Registers the source IsOverUi() reads; null unregisters. Not owned.
  static void SetTouchPositionSource(const ITouchPositionSource* source) { _touchSource = source; }
  // The registered source, or null.
  [[nodiscard]] static const ITouchPositionSource* TouchPositionSource() { return _touchSource; }

  // True when a UI raycast at the input's touch position hits at least one element. Without
  // a current event system this is a MissingReferenceError.
  [[nodiscard]] static bool IsOverUi(const ITouchPositionSource& input);
  // IsOverUi with the registered source; a logic error when none is registered.
  [[nodiscard]] static bool IsOverUi();

  // The pointer data and hits of the last test (replaced at every call).
  [[nodiscard]] static const engine::ui::PointerEventData& LastEventData() { return _eventData; }
  [[nodiscard]] static const std::vector<engine::ui::RaycastResult>& LastResults() { return _results; }

 private:
  inline static const ITouchPositionSource* _touchSource = nullptr;
  inline static engine::ui::PointerEventData _eventData;
  inline static std::vector<engine::ui::RaycastResult> _results;
};

}  // namespace vorn
