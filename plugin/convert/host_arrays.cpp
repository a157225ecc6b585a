// CFArrays as host arrays of objects, one element per CF element, each converted in turn. An
// element whose index lies beyond the array the host made raises "OutOfBoundsException" and is
// dropped; the conversion goes on with the next.
#include <cstdint>

#include "convert/cf_type_conversion.h"
#include "convert/container_nesting.h"
#include "convert/value_conversions.h"
#include "frame/host_calls.h"
#include "frame/host_exceptions.h"
#include "frame/old_host_storage.h"

namespace {

// Stores `element` (nil allowed) at `index` with a lock of the array's own: straight into the
// element table of hosts below 2017.0 that show one, through the host's set procedure otherwise
// and where the host takes no lock for the table (it lacks "REALLockObject").
void StoreElement(REALarray array, int32_t index, REALobject element) {
  const int32_t upperBound = REALGetArrayUBound(array);
  if (upperBound < index) {
    RaiseOutOfBoundsException(index, 0, int64_t{upperBound} + 1, "index", "");
    return;
  }
  auto* table = static_cast<REALobject*>(OldHostStorage(array));
  if (table != nullptr && (element == nullptr || REALLockObject(element))) {
    REALUnlockObject(table[index]);
    table[index] = element;
    return;
  }
  if (ArraySetProc set = REALGetArraySetProc(array)) set(array, element, index);
}

}  // namespace

// Returns a new array the caller owns, or nil when the host makes none or the array lies beyond
// the nesting bound. Each element's own lock is given up once the array holds one.
REALobject ArrayToHost(CFTypeRef value) {
  ContainerNesting nesting;
  if (nesting.TooDeep()) return nullptr;
  const auto array = static_cast<CFArrayRef>(value);
  const CFIndex count = CFArrayGetCount(array);
  REALarray result = REALCreateObjectArray(count - 1);
  if (result == nullptr) return nullptr;
  for (CFIndex index = 0; index < count; ++index) {
    REALobject element = GetCFTypeAsVariant(CFArrayGetValueAtIndex(array, index));
    StoreElement(result, index, element);
    REALUnlockObject(element);
  }
  return result;
}
