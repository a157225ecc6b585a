// Reading the elements of CF arrays and sets.
#include "reader/cf_elements.h"

namespace kzr::ioreg {

// Copies the element pointers into a vector sized by the collection's count, without retaining
// them; whatever is not a set is taken for an array.
std::vector<const void*> ElementsOf(CFTypeRef collection) {
  if (CFGetTypeID(collection) == CFSetGetTypeID()) {
    std::vector<const void*> members(static_cast<size_t>(CFSetGetCount(static_cast<CFSetRef>(collection))));
    // CFSetGetValues takes no length, so the buffer must already hold the full count.
    CFSetGetValues(static_cast<CFSetRef>(collection), members.data());
    return members;
  }
  const auto array = static_cast<CFArrayRef>(collection);
  std::vector<const void*> elements(static_cast<size_t>(CFArrayGetCount(array)));
  for (size_t index = 0; index < elements.size(); ++index) elements[index] = CFArrayGetValueAtIndex(array, static_cast<CFIndex>(index));
  return elements;
}

}  // namespace kzr::ioreg
