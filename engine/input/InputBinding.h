// InputBinding: one binding of an action-map file (a control path for an action, or a
// composite and its parts), also used as a mask that keeps only matching bindings active.
// Depends on the standard library. A value type: any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Paths and names in action-map files compare ignoring ASCII case (EqualsIgnoreCase).
#include "engine/core/TextCompare.h"

namespace engine {

struct InputBinding {
  std::string name;          // composite name ("2D Vector") or part name ("up")
  std::string id;            // identifier from the file (any text)
  std::string path;          // control path, or the composite type ("2DVector(mode=1)")
  std::string interactions;  // e.g. "Press(behavior=2)"; empty = the action's
  std::string processors;    // kept as text; no processor is applied
  std::string groups;        // binding groups separated by ';' ("Keyboard&Mouse;Touch")
  std::string action;        // name or id of the action within its map
  bool isComposite = false;  // a composite head; its parts follow it
  bool isPartOfComposite = false;

  // A mask that keeps the bindings of one group (a control scheme's binding group).
  [[nodiscard]] static InputBinding MaskByGroup(std::string group);
  // The groups as a list.
  [[nodiscard]] std::vector<std::string> GroupList() const;
  // True when this binding passes the mask: it is in one of the mask's groups (when the mask
  // names groups) and has the mask's path (when the mask names one), ignoring case.
  [[nodiscard]] bool MatchesMask(const InputBinding& mask) const;
};

}  // namespace engine
