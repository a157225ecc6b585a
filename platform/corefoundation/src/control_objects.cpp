// Objects that only the control side makes: contentless objects of the types known by type ID
// alone and of any type ID the stand-in does not implement, each type ID with a class of its own.
#include <CFStandIn.h>

#include <map>

#include "object.h"
#include "type_ids.h"

namespace {

struct ObjectOfType : kzr::cf::Object {
  static const kzr::cf::TypeClass kClass;  // the pattern of the class that each type ID gets
  void Finalize() {}
};

const kzr::cf::TypeClass ObjectOfType::kClass =
    kzr::cf::MakeTypeClass<ObjectOfType>(kzr::cf::kNoTypeID, "object of a foreign type", nullptr, nullptr);

// The class of type ID `typeID`, made on first use; classes live for good.
const kzr::cf::TypeClass& ClassOfType(CFTypeID typeID) {
  static auto* classes = new std::map<CFTypeID, kzr::cf::TypeClass>;
  auto [slot, isNew] = classes->try_emplace(typeID, ObjectOfType::kClass);
  if (isNew) {
    slot->second.typeID = typeID;
    if (const char* name = kzr::cf::ContentlessTypeName(typeID)) slot->second.name = name;
  }
  return slot->second;
}

}  // namespace

namespace kzr::cf {

CFTypeRef CreateObjectOfType(CFTypeID typeID) {
  if (typeID >= kNullTypeID && typeID < kFirstUnusedTypeID) return nullptr;
  ObjectOfType* object = NewObject<ObjectOfType>(0);
  if (object) object->type = &ClassOfType(typeID);
  return object;
}

}  // namespace kzr::cf
