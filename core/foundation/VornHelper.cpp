// VornHelper's UI hit test. Main thread only.
#include "core/foundation/VornHelper.h"

#include <stdexcept>

#include "engine/core/Object.h"

namespace vorn {

bool VornHelper::IsOverUi(const ITouchPositionSource& input) {
  engine::ui::EventSystem* eventSystem = engine::ui::EventSystem::current();
  if (eventSystem == nullptr)
    throw engine::MissingReferenceError("IsOverUi needs an enabled EventSystem in the loaded scenes; add one first");
  // Both shared statics are reset before the raycast, so LastEventData and LastResults describe
  // this test alone and no earlier hit can make the final check true. The event system check comes
  // first, so a throw leaves the previous test's data in place.
  _eventData = engine::ui::PointerEventData();
  _eventData.position = input.TouchPosition();
  _results = {};
  eventSystem->RaycastAll(_eventData, _results);
  return !_results.empty();
}

bool VornHelper::IsOverUi() {
  if (_touchSource == nullptr)
    throw std::logic_error(
        "IsOverUi() has no touch source: the game registers one with VornHelper::SetTouchPositionSource, or pass it");
  return IsOverUi(*_touchSource);
}

}  // namespace vorn
