// The object core every CF type builds on: the header that each object starts with (its class,
// retain count and flags), the per-type class table (type ID, name, finalize, equal, hash), and
// the internal retain, release and lookup that the public calls and the containers share.
#ifndef KZR_CF_OBJECT_H
#define KZR_CF_OBJECT_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace kzr::cf {

struct Object;

// What all objects of one kind share. `finalize` drops what an object holds (its retains and
// storage) when the last release comes; `destroy` frees the memory when the object leaves the
// quarantine. `equal` (both objects of this class) and `hash` may be null: identity then.
struct TypeClass {
  CFTypeID typeID;
  const char* name;
  void (*finalize)(Object* object);
  void (*destroy)(Object* object);
  bool (*equal)(const Object* a, const Object* b);
  CFHashCode (*hash)(const Object* object);
};

enum ObjectFlag : uint8_t {
  kStaticObject = 1,   // never freed, not counted live
  kMutableObject = 2,  // open to the CF calls that change objects
  kFreedObject = 4,    // released for the last time; kept in the quarantine
};

// The header at the start of every object; each type's struct derives from it, so a CF
// reference is the address of its Object. Objects made with `new` live in the stand-in's object
// blocks (object_blocks.h), where the books find them.
struct Object {
  const TypeClass* type = nullptr;  // null only while the object is being made
  int32_t retainCount = 1;
  uint8_t flags = 0;

  bool Is(ObjectFlag flag) const { return (flags & flag) != 0; }

  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block, size_t size) noexcept;
};

// The class table of `T`, whose finalize drops the object's content and whose destroy deletes
// it as a `T`.
template <typename T>
constexpr TypeClass MakeTypeClass(CFTypeID typeID, const char* name, bool (*equal)(const Object*, const Object*),
                                  CFHashCode (*hash)(const Object*)) {
  return TypeClass{typeID,
                   name,
                   [](Object* object) { static_cast<T*>(object)->Finalize(); },
                   [](Object* object) { delete static_cast<T*>(object); },
                   equal,
                   hash};
}

// Enters a newly made object with one retain into the books; it counts as live unless `flags`
// make it static.
void NoteCreated(Object* object, uint8_t flags);

// Misuse reports, each naming the public call in which it happened and the pointer concerned.
void ReportMisuse(const char* function, const void* ref, const char* format, ...) __attribute__((format(printf, 3, 4)));
void ReportWrongType(const Object* object, const TypeClass& expected, const char* function);
void ReportImmutable(const Object* object, const char* function);

// Returns a new `T` with one retain that the caller owns (a static one is never freed), or null
// when memory runs out.
template <typename T, typename... Args>
T* NewObject(uint8_t flags, Args&&... args) {
  T* object = new (std::nothrow) T(std::forward<Args>(args)...);
  if (!object) return nullptr;
  static_cast<Object*>(object)->type = &T::kClass;
  NoteCreated(object, flags);
  return object;
}

// The live object behind `ref`, or null after reporting, in the name of `function`, a NULL
// reference, a pointer that is no object or an object already freed.
Object* Resolve(CFTypeRef ref, const char* function);

// The live object of class `T` behind `ref`, or null after reporting why not.
template <typename T>
T* Use(CFTypeRef ref, const char* function) {
  Object* object = Resolve(ref, function);
  if (!object) return nullptr;
  if (object->type != &T::kClass) {
    ReportWrongType(object, T::kClass, function);
    return nullptr;
  }
  return static_cast<T*>(object);
}

// As Use, and the object must be mutable; an immutable one is reported and gives null.
template <typename T>
T* UseMutable(CFTypeRef ref, const char* function) {
  T* object = Use<T>(ref, function);
  if (object && !object->Is(kMutableObject)) {
    ReportImmutable(object, function);
    return nullptr;
  }
  return object;
}

// Adds one retain to `object` (statics count theirs too, so that over-releases show).
void Retain(Object* object);
// Drops one retain; the last one finalizes the object and moves it to the quarantine. What that
// frees in turn is finalized after it, never from inside it, so nesting takes no stack.
void Release(Object* object, const char* function);

bool Equal(const Object* a, const Object* b);
CFHashCode Hash(const Object* object);

}  // namespace kzr::cf

#endif
