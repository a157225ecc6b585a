// The object core: finding the live object behind a reference, retain and release with the
// static objects' own rule, and equality and hashing through the class table.
#include <climits>
#include <cstdint>
#include <vector>

#include "books.h"
#include "object_blocks.h"

namespace kzr::cf {
namespace {

// Objects whose last retain went while another object was being finalized. The outermost
// release finalizes them one after the other, so that freeing a value nested to any depth takes
// no more stack than freeing a flat one.
struct Finalizing {
  std::vector<Object*> waiting;
  bool running = false;
};

Finalizing& TheFinalizing() {
  static auto* finalizing = new Finalizing();  // never freed: objects may die in static destructors
  return *finalizing;
}

// Finalizes `object` and everything whose last retain goes meanwhile, each moved to the quarantine.
void FinalizeAll(Object* object) {
  Finalizing& finalizing = TheFinalizing();
  finalizing.waiting.push_back(object);
  if (finalizing.running) return;
  finalizing.running = true;
  while (!finalizing.waiting.empty()) {
    Object* next = finalizing.waiting.back();
    finalizing.waiting.pop_back();
    next->type->finalize(next);
    Bury(next);
  }
  finalizing.running = false;
}

}  // namespace

void* Object::operator new(size_t size, const std::nothrow_t&) noexcept { return NewObjectBlock(size); }

void Object::operator delete(void* block, size_t size) noexcept { FreeObjectBlock(block, size); }

Object* Resolve(CFTypeRef ref, const char* function) {
  if (!ref) {
    ReportMisuse(function, ref, "NULL reference");
    return nullptr;
  }
  Object* object = gLeanBooks ? static_cast<Object*>(const_cast<void*>(ref)) : FindKnown(ref);
  if (!object) {
    ReportMisuse(function, ref, "not an object (never made, or freed and forgotten)");
    return nullptr;
  }
  if (object->Is(kFreedObject)) {
    ReportMisuse(function, ref, "use of a %s already freed", object->type->name);
    return nullptr;
  }
  return object;
}

void Retain(Object* object) {
  if (object->retainCount < INT32_MAX) ++object->retainCount;
}

void Release(Object* object, const char* function) {
  if (object->Is(kStaticObject)) {
    if (object->retainCount <= 1) {
      ReportMisuse(function, object, "static %s released more often than retained", object->type->name);
      return;
    }
    --object->retainCount;
    return;
  }
  if (--object->retainCount > 0) return;
  object->flags |= kFreedObject;
  FinalizeAll(object);
}

bool Equal(const Object* a, const Object* b) {
  if (a == b) return true;
  if (a->type != b->type || !a->type->equal) return false;
  return a->type->equal(a, b);
}

CFHashCode Hash(const Object* object) {
  if (object->type->hash) return object->type->hash(object);
  return static_cast<CFHashCode>(reinterpret_cast<uintptr_t>(object));
}

}  // namespace kzr::cf
