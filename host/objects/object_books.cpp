// Host objects: a 24-byte header, the decoy words of the class's gap, zero-filled instance data
// and guard words in one block of the objects' pool, which tells a block of its own from any other
// address with no table of every object (each class kept alive while it has instances), and a
// quarantine of destroyed blocks so that a late lock or unlock is recognised as one instead of
// landing on a new object (unless a test asks for addresses to be reused).
#include "objects/object_books.h"

#include <standin/block_pool.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "abi/object_layout.h"
#include "host_state.h"
#include "lean_books.h"
#include "misuse.h"
#include "quarantine.h"

namespace kzr::host {
namespace {

constexpr uint32_t kLargestInstanceData = 1u << 28;
constexpr uint32_t kLargestDataOffset = 1u << 12;

size_t BlockSize(const ObjectHeader* header) { return kObjectHeaderSize + header->tailSize; }

void FreeBlock(ObjectHeader* header);

struct ObjectBook {
  // Every object's block, live, quarantined or kept for reuse; a block's first word is its class.
  standin::BlockPool blocks;
  size_t liveCount = 0;
  // The object found live last: host calls ask about the same object several times in a row.
  // It is forgotten when that object is destroyed, the only way an object stops being live.
  const HostObject* lastFoundLive = nullptr;
  Quarantine<ObjectHeader> quarantine{&FreeBlock};
  uint32_t nextSerial = 1;
  bool reuseAddresses = false;
  std::unordered_map<size_t, std::vector<void*>> reusable;  // block size -> blocks of destroyed objects
};

// Made on first use (a plain pointer test, cheap on every call) and never freed: objects may
// die in static destructors.
ObjectBook* gBook = nullptr;

[[gnu::noinline]] ObjectBook* NewBook() { return new ObjectBook(); }

ObjectBook& Book() { return *(gBook != nullptr ? gBook : (gBook = NewBook())); }

void FreeBlock(ObjectHeader* header) { Book().blocks.Free(header, BlockSize(header)); }

ObjectHeader* Header(const HostObject* object) {
  return reinterpret_cast<ObjectHeader*>(const_cast<HostObject*>(object));
}

// Whether `object` is live: the object found live last, else a look in the books. Inlined into
// the books' own questions about an object. With lean books any object but nil is taken for
// live, as a real host takes it.
inline bool IsLive(const HostObject* object) {
  if (KeepsLeanBooks()) return object != nullptr;
  ObjectBook& book = Book();
  if (object == book.lastFoundLive && object != nullptr) return true;
  if (!book.blocks.Holds(object) || Header(object)->magic != kLiveObjectMagic) return false;
  book.lastFoundLive = object;
  return true;
}

// A zero-filled block of `size` bytes: the latest one a destroyed object of that size left while
// addresses are reused, else a new one.
void* NewBlock(size_t size) {
  ObjectBook& book = Book();
  if (!book.reuseAddresses) return book.blocks.New(size);
  auto kept = book.reusable.find(size);
  if (kept == book.reusable.end() || kept->second.empty()) return book.blocks.New(size);
  void* block = kept->second.back();
  kept->second.pop_back();
  std::memset(block, 0, size);
  return block;
}

// Keeps the destroyed block out of reuse for a while (the oldest past the limit freed), or for
// the next object of its size while addresses are reused; frees it at once with lean books.
void Retire(ObjectHeader* header) {
  ObjectBook& book = Book();
  header->magic = kDeadObjectMagic;
  if (book.reuseAddresses) {
    book.reusable[BlockSize(header)].push_back(header);
    return;
  }
  if (KeepsLeanBooks()) {
    FreeBlock(header);
    return;
  }
  if (book.quarantine.Keeps()) std::memset(header + 1, 0xDD, header->tailSize);
  book.quarantine.Add(header);
}

// The words between an object's header and its instance data, and how many a class has.
uint32_t* DecoyWords(ObjectHeader* header) { return reinterpret_cast<uint32_t*>(header + 1); }
uint32_t DecoyWordCount(const HostClass& hostClass) { return (hostClass.dataOffset - kObjectHeaderSize) / 4; }

// The words right after an object's instance data (unaligned when its size is not a multiple of 4).
char* GuardWords(ObjectHeader* header) {
  return reinterpret_cast<char*>(header) + header->hostClass->dataOffset + header->hostClass->dataSize;
}

void FillDecoyAndGuardWords(ObjectHeader* header, const HostClass& hostClass) {
  for (uint32_t i = 0; i < DecoyWordCount(hostClass); ++i) DecoyWords(header)[i] = kDecoyWord + i;
  for (uint32_t i = 0; i < kGuardWordCount; ++i) {
    const uint32_t word = kGuardWord + i;
    std::memcpy(GuardWords(header) + 4 * i, &word, sizeof word);
  }
}

bool GuardWordsKept(ObjectHeader* header) {
  for (uint32_t i = 0; i < kGuardWordCount; ++i) {
    uint32_t word;
    std::memcpy(&word, GuardWords(header) + 4 * i, sizeof word);
    if (word != kGuardWord + i) return false;
  }
  return true;
}

// Reports an object whose decoy words were written (someone took its instance data to start
// elsewhere than the class's offset) or whose guard words were (someone wrote past its end).
void CheckDecoyAndGuardWords(HostObject* object, const char* caller) {
  ObjectHeader* header = Header(object);
  for (uint32_t i = 0; i < DecoyWordCount(*header->hostClass); ++i) {
    if (DecoyWords(header)[i] != kDecoyWord + i) {
      ReportHostMisuse(caller, object, "had a word written between its header and its instance data");
      return;
    }
  }
  if (!GuardWordsKept(header)) ReportHostMisuse(caller, object, "had a word written past its instance data");
}

// The active host's count of "REALLoadObjectMethod" lookups on the object of that serial goes
// with the object, so that the counts do not pile up over a long run.
void ForgetMethodLookups(uint32_t serial) {
  if (HostState* state = ActiveHostState()) state->methodLookups.erase(serial);
}

// Runs the destructor of an object whose last lock is gone, then retires its block; the class
// goes with its last instance unless the host still has it.
void DestroyObject(HostObject* object, const char* caller) {
  ObjectHeader* header = Header(object);
  header->dying = 1;
  HostClass* hostClass = header->hostClass;
  if (hostClass->destructor != nullptr) hostClass->destructor(object);
  CheckDecoyAndGuardWords(object, caller);
  --Book().liveCount;
  if (Book().lastFoundLive == object) Book().lastFoundLive = nullptr;
  if (!hostClass->methods.empty()) ForgetMethodLookups(header->serial);
  Retire(header);
  if (--hostClass->liveInstances == 0) hostClass->keptForInstances.reset();
}

}  // namespace

HostObject* CreateObject(const std::shared_ptr<HostClass>& hostClass) {
  if (!hostClass || hostClass->dataSize > kLargestInstanceData || hostClass->dataOffset < kObjectHeaderSize ||
      hostClass->dataOffset % 4 != 0 || hostClass->dataOffset > kLargestDataOffset) {
    return nullptr;
  }
  const uint32_t tailSize = hostClass->dataOffset - kObjectHeaderSize + hostClass->dataSize + 4 * kGuardWordCount;
  void* block = NewBlock(kObjectHeaderSize + tailSize);
  if (block == nullptr) return nullptr;
  auto* header = static_cast<ObjectHeader*>(block);
  *header = ObjectHeader{hostClass.get(), 1, kLiveObjectMagic, tailSize, Book().nextSerial++, 0};
  FillDecoyAndGuardWords(header, *hostClass);
  auto* object = static_cast<HostObject*>(block);
  ++Book().liveCount;
  if (hostClass->liveInstances++ == 0) hostClass->keptForInstances = hostClass;
  if (hostClass->constructor != nullptr) hostClass->constructor(object);
  return object;
}

bool IsLiveObject(const HostObject* object) { return IsLive(object); }

bool CheckLiveObject(const HostObject* object, const char* caller) {
  if (IsLive(object)) return true;
  if (object == nullptr) return false;
  if (!Book().quarantine.Holds(object)) {
    ReportHostMisuse(caller, object, "is not a host object");
    return false;
  }
  std::string what = "is an object already destroyed (the " + std::to_string(Header(object)->serial) + ". made)";
  ReportHostMisuse(caller, object, what.c_str());
  return false;
}

void AddObjectLock(HostObject* object, const char* caller) {
  if (!CheckLiveObject(object, caller)) return;
  if (Header(object)->dying) {
    ReportHostMisuse(caller, object, "is an object being destroyed");
    return;
  }
  ++Header(object)->lockCount;
}

// Destroys the object with its last lock.
void DropObjectLock(HostObject* object, const char* caller) {
  if (!CheckLiveObject(object, caller)) return;
  ObjectHeader* header = Header(object);
  if (header->dying) {
    ReportHostMisuse(caller, object, "is an object being destroyed");
    return;
  }
  if (--header->lockCount == 0) DestroyObject(object, caller);
}

HostClass* ClassOf(const HostObject* object) { return IsLive(object) ? Header(object)->hostClass : nullptr; }

char* InstanceData(HostObject* object) {
  return IsLive(object) ? reinterpret_cast<char*>(object) + Header(object)->hostClass->dataOffset : nullptr;
}

int32_t ObjectLockCount(const HostObject* object) { return IsLiveObject(object) ? Header(object)->lockCount : 0; }

uint32_t ObjectSerial(const HostObject* object) { return IsLiveObject(object) ? Header(object)->serial : 0; }

size_t LiveObjectCount() { return Book().liveCount; }

void SetObjectAddressReuse(bool reuse) {
  ObjectBook& book = Book();
  book.reuseAddresses = reuse;
  if (reuse) return;
  for (auto& [size, blocks] : book.reusable) {
    for (void* block : blocks) book.blocks.Free(block, size);
  }
  book.reusable.clear();
}

void SetObjectQuarantineLimit(size_t objects) { Book().quarantine.SetLimit(objects); }

}  // namespace kzr::host
