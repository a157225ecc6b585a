// The module method MatchingServices(servicename): every service whose class (or a superclass)
// is the name given, as nodes seen in the "IOService" plane, in the order I/O Kit gives them.
#include "frame/host_calls.h"
#include "registry/module_members.h"
#include "registry/plane_names.h"
#include "registry/registry_node.h"
#include "registry/registry_strings.h"
#include "registry/service_matching.h"
#include "text/rb_text.h"

namespace {

// Inserts a node for each service of class `className` into `services`, each seen in `plane`;
// inserts nothing when the matching fails. Every handle obtained here is released here.
void InsertMatchingServices(REALarray services, const char* className, REALstring plane) {
  io_iterator_t iterator = NewMatchingServicesIterator(className);
  if (iterator == IO_OBJECT_NULL) return;
  InsertNodesFromIterator(services, iterator, plane);
  IOObjectRelease(iterator);
}

}  // namespace

// Returns a new array the caller owns (empty when nothing matches), or nil without host arrays.
// The plane string is given up before the reader of the class name.
REALarray GetMatchingServices(REALstring servicename) {
  REALarray services = REALCreateObjectArray(-1);
  if (services == nullptr) return nullptr;
  REALstring plane = NewPlaneString(kServicePlane);
  rbText className(servicename);
  InsertMatchingServices(services, className.GetUTF8(), plane);
  REALUnlockString(plane);
  return services;
}
