// The superclasses of the snapshot's classes, as every class chain it holds declares them (an
// explorer's save gives each entry's whole chain; a text dump only the class, unless made with -i).
#ifndef KZR_TOOLS_KZR_IOREG_IOREG_CLASS_ANCESTRY_H
#define KZR_TOOLS_KZR_IOREG_IOREG_CLASS_ANCESTRY_H

#include <snapshot/registry_model.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace kzr::ioreg {

class ClassAncestry {
 public:
  explicit ClassAncestry(const snapshot::RegistryModel& model);

  // The class and its superclasses as far as known, most derived first.
  std::vector<std::string> ChainOf(const std::string& className) const;
  // Whether `className` is `wanted` or derives from it.
  bool Conforms(const std::string& className, const std::string& wanted) const;

 private:
  std::unordered_map<std::string, std::string> superclassOf_;
};

}  // namespace kzr::ioreg

#endif
