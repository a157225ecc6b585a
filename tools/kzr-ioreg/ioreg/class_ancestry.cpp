// Class chains from the snapshot's declarations.
#include "ioreg/class_ancestry.h"

namespace kzr::ioreg {

ClassAncestry::ClassAncestry(const snapshot::RegistryModel& model) {
  for (const std::vector<std::string>& chain : model.classChains) {
    for (size_t i = 0; i + 1 < chain.size(); ++i) superclassOf_.emplace(chain[i], chain[i + 1]);
  }
}

std::vector<std::string> ClassAncestry::ChainOf(const std::string& className) const {
  std::vector<std::string> chain{className};
  // A chain never runs longer than the classes declared (a bad snapshot may declare a loop).
  for (auto found = superclassOf_.find(className); found != superclassOf_.end() && chain.size() <= superclassOf_.size();
       found = superclassOf_.find(found->second)) {
    chain.push_back(found->second);
  }
  return chain;
}

bool ClassAncestry::Conforms(const std::string& className, const std::string& wanted) const {
  for (const std::string& name : ChainOf(className)) {
    if (name == wanted) return true;
  }
  return false;
}

}  // namespace kzr::ioreg
