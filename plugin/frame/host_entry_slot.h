// Slots for host entry points, looked up by name through the resolver on first use and kept.
// A once slot keeps its first answer, null included; a retried slot asks again on every use while
// it holds null, trying its first name, then its second.
#ifndef KZR_PLUGIN_FRAME_HOST_ENTRY_SLOT_H
#define KZR_PLUGIN_FRAME_HOST_ENTRY_SLOT_H

#include <cstdint>

#include "frame/plugin_globals.h"

void* ResolveHostEntry(const char* name);  // null without a resolver

// Slots answer for the lookup epoch they were filled in. The plug-in never starts another one;
// white-box tests do, to meet a new host in the same process as if freshly loaded.
inline uint32_t gHostEntryLookupEpoch = 0;

template <typename Proc>
class OnceEntry {
 public:
  constexpr explicit OnceEntry(const char* name) : name_(name) {}
  Proc get() {
    if (epoch_ != gHostEntryLookupEpoch) {
      epoch_ = gHostEntryLookupEpoch;
      proc_ = reinterpret_cast<Proc>(ResolveHostEntry(name_));
    }
    return proc_;
  }

 private:
  const char* name_;
  Proc proc_ = nullptr;
  uint32_t epoch_ = UINT32_MAX;  // no epoch: not looked up yet
};

template <typename Proc>
class RetriedEntry {
 public:
  constexpr explicit RetriedEntry(const char* name, const char* fallbackName = nullptr)
      : name_(name), fallback_name_(fallbackName) {}
  Proc get() {
    if (proc_ == nullptr || epoch_ != gHostEntryLookupEpoch) {
      epoch_ = gHostEntryLookupEpoch;
      proc_ = reinterpret_cast<Proc>(ResolveHostEntry(name_));
      if (proc_ == nullptr && fallback_name_ != nullptr) {
        proc_ = reinterpret_cast<Proc>(ResolveHostEntry(fallback_name_));
      }
    }
    return proc_;
  }

 private:
  const char* name_;
  const char* fallback_name_;
  Proc proc_ = nullptr;
  uint32_t epoch_ = 0;
};

#endif
