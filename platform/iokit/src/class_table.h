// The declared classes: each class name with its superclass, for matching a service by its
// class or any superclass. Declarations never form a cycle, so every chain ends.
#ifndef KZR_IOKIT_CLASS_TABLE_H
#define KZR_IOKIT_CLASS_TABLE_H

#include <unordered_map>

#include "string_pool.h"

namespace kzr::iokit {

class ClassTable {
 public:
  // Declares (or with kNoString or kEmptyString removes) the superclass of `className`;
  // false, changing nothing, when `className` would become its own ancestor.
  bool Declare(StringId className, StringId superclassName);
  // Whether `className` is `ancestor` or inherits from it.
  bool IsKindOf(StringId className, StringId ancestor) const;
  void Clear();

 private:
  StringId SuperclassOf(StringId className) const;

  std::unordered_map<StringId, StringId> superclassOf_;
};

}  // namespace kzr::iokit

#endif
