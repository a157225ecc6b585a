// CFData: a copy of a run of bytes; and, for the control side, data that reports a length it
// does not hold. Empty data made from a bytes address has an address of its own, empty data made
// from none has none, so that callers meet both.
#include <CFStandIn.h>

#include <algorithm>
#include <vector>

#include "calls.h"
#include "fresh_copy.h"
#include "object.h"
#include "type_ids.h"

struct __CFData : kzr::cf::Object {
  static const kzr::cf::TypeClass kClass;

  __CFData(const UInt8* first, size_t count, CFIndex reported, bool addressed)
      : bytes(first, first + count), length(reported), hasAddress(addressed || count > 0) {}
  void Finalize() { std::vector<UInt8>().swap(bytes); }
  // The bytes' address: null only for empty data made without one.
  const UInt8* Address() const {
    static const UInt8 kNoBytes[1] = {};
    if (!hasAddress) return nullptr;
    return bytes.empty() ? kNoBytes : bytes.data();
  }

  std::vector<UInt8> bytes;
  const CFIndex length;   // the length reported, which is bytes.size() but for control-made data
  const bool hasAddress;  // false only for empty data made from no address
};

namespace {

bool DataEqual(const kzr::cf::Object* a, const kzr::cf::Object* b) {
  const auto* first = static_cast<const __CFData*>(a);
  const auto* second = static_cast<const __CFData*>(b);
  return first->length == second->length && first->bytes == second->bytes;
}

CFHashCode HashData(const kzr::cf::Object* object) {
  const auto* data = static_cast<const __CFData*>(object);
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < std::min<size_t>(data->bytes.size(), 80); ++i) hash = (hash ^ data->bytes[i]) * 16777619u;
  return hash ^ static_cast<uint32_t>(data->length);
}

}  // namespace

const kzr::cf::TypeClass __CFData::kClass =
    kzr::cf::MakeTypeClass<__CFData>(kzr::cf::kDataTypeID, "CFData", DataEqual, HashData);

namespace kzr::cf {

CFDataRef CreateDataReportingLength(CFIndex reportedLength) {
  static const UInt8 kZeros[16] = {};
  if (reportedLength < 0) return nullptr;
  return NewObject<__CFData>(0, kZeros, sizeof kZeros, reportedLength, true);
}

CFDataRef CopyDataAfresh(CFDataRef data) {
  const __CFData* live = Use<__CFData>(data, "CreateFreshCopy");
  if (!live) return nullptr;
  return NewObject<__CFData>(0, live->bytes.data(), live->bytes.size(), live->length, live->hasAddress);
}

}  // namespace kzr::cf

extern "C" {

KZR_CF_GET_TYPE_ID_FUNCTION(CFDataGetTypeID, kzr::cf::kDataTypeID)

// Returns a new data object the caller owns with a copy of the bytes; NULL for a negative
// length or missing bytes. Empty data has a bytes address when `bytes` is not NULL.
CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length) {
  KZR_CF_FAILABLE_CALL(nullptr);
  if (length < 0 || (!bytes && length > 0)) return nullptr;
  return kzr::cf::NewObject<__CFData>(0, bytes, static_cast<size_t>(length), length, bytes != nullptr);
}

CFIndex CFDataGetLength(CFDataRef data) {
  KZR_CF_CALL();
  const __CFData* live = kzr::cf::Use<__CFData>(data, __func__);
  return live ? live->length : 0;
}

// Returns the data's own bytes (valid while it lives); NULL for empty data made without bytes.
const UInt8* CFDataGetBytePtr(CFDataRef data) {
  KZR_CF_FAILABLE_CALL(nullptr);
  const __CFData* live = kzr::cf::Use<__CFData>(data, __func__);
  return live ? live->Address() : nullptr;
}

}  // extern "C"
