// The stand-in's books: which pointers are known objects (those in the object blocks and the
// static ones), the live count, the quarantine of freed objects, and the misuse reports; with
// the control calls that read them.
#include "books.h"

#include <CFStandIn.h>

#include <standin/address_map.h>

#include <cstdarg>
#include <cstdio>
#include <deque>

#include "object_blocks.h"

namespace kzr::cf {
namespace {

constexpr size_t kKeptReports = 1000;

struct Books {
  standin::AddressSet statics;  // objects that are not in the object blocks
  std::deque<Object*> quarantine;
  size_t quarantineLimit = 1000000;
  size_t live = 0;
  size_t misuseCount = 0;
  std::vector<std::string> reports;
};

// Made on first use (a plain pointer test, cheap on every call) and never destroyed, so that
// objects released during exit still find it.
Books* gBooks = nullptr;

[[gnu::noinline]] Books* NewBooks() { return new Books; }

Books& TheBooks() { return *(gBooks != nullptr ? gBooks : (gBooks = NewBooks())); }

void EvictBeyondLimit(Books& books) {
  while (books.quarantine.size() > books.quarantineLimit) {
    Object* oldest = books.quarantine.front();
    books.quarantine.pop_front();
    oldest->type->destroy(oldest);
  }
}

}  // namespace

void NoteCreated(Object* object, uint8_t flags) {
  object->flags = flags;
  Books& books = TheBooks();
  if (!IsObjectBlock(object)) books.statics.Insert(object);
  if (!object->Is(kStaticObject)) ++books.live;
}

Object* FindKnown(const void* ref) {
  const bool known = IsObjectBlock(ref) || TheBooks().statics.Contains(ref);
  return known ? static_cast<Object*>(const_cast<void*>(ref)) : nullptr;
}

void Bury(Object* object) {
  Books& books = TheBooks();
  --books.live;
  books.quarantine.push_back(object);
  EvictBeyondLimit(books);
}

void ReportMisuse(const char* function, const void* ref, const char* format, ...) {
  Books& books = TheBooks();
  ++books.misuseCount;
  if (books.reports.size() >= kKeptReports) return;
  char problem[256];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(problem, sizeof problem, format, arguments);
  va_end(arguments);
  char line[320];
  snprintf(line, sizeof line, "%s(%p): %s", function, ref, problem);
  books.reports.emplace_back(line);
}

void ReportWrongType(const Object* object, const TypeClass& expected, const char* function) {
  ReportMisuse(function, object, "a %s where a %s belongs", object->type->name, expected.name);
}

void ReportImmutable(const Object* object, const char* function) {
  ReportMisuse(function, object, "change to an immutable %s", object->type->name);
}

size_t LiveObjectCount() { return TheBooks().live; }

bool IsLiveObject(CFTypeRef ref) {
  const Object* object = ref ? FindKnown(ref) : nullptr;
  return object && object->type && !object->Is(kFreedObject);
}

size_t MisuseCount() { return TheBooks().misuseCount; }

std::vector<std::string> MisuseReports() { return TheBooks().reports; }

void ClearMisuseReports() {
  Books& books = TheBooks();
  books.reports.clear();
  books.misuseCount = 0;
}

void SetQuarantineLimit(size_t objects) {
  Books& books = TheBooks();
  books.quarantineLimit = objects;
  EvictBeyondLimit(books);
}

}  // namespace kzr::cf
