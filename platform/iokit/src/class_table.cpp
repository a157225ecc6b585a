// The declared classes and their superclass chains.
#include "class_table.h"

namespace kzr::iokit {

bool ClassTable::Declare(StringId className, StringId superclassName) {
  if (superclassName == kNoString || superclassName == kEmptyString) {
    superclassOf_.erase(className);
    return true;
  }
  // Walks up from the new superclass. With B declared under A, Declare(A, B) visits B, then A, and
  // is refused; a class named as its own superclass is caught at the first step.
  if (IsKindOf(superclassName, className)) return false;
  superclassOf_[className] = superclassName;
  return true;
}

bool ClassTable::IsKindOf(StringId className, StringId ancestor) const {
  // Starts at the class itself, so each class is its own kind. The loop ends only because Declare
  // refuses cycles.
  for (StringId current = className; current != kNoString; current = SuperclassOf(current)) {
    if (current == ancestor) return true;
  }
  return false;
}

void ClassTable::Clear() {
  superclassOf_.clear();
}

StringId ClassTable::SuperclassOf(StringId className) const {
  auto found = superclassOf_.find(className);
  return found == superclassOf_.end() ? kNoString : found->second;
}

}  // namespace kzr::iokit
