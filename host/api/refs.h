// Owned references for host code: an ObjectRef or StringRef holds one lock on its object or
// string and gives it up when destroyed; copying takes another lock.
#ifndef KZR_HOST_API_REFS_H
#define KZR_HOST_API_REFS_H

namespace kzr::host {

struct HostObject;
struct HostString;

template <typename Pointee, void (*Lock)(Pointee*), void (*Unlock)(Pointee*)>
class OwnedRef {
 public:
  OwnedRef() = default;
  // Takes over a lock the caller owns (a result handed to host code).
  static OwnedRef Adopt(Pointee* pointee) { return OwnedRef(pointee); }
  // Takes a lock of its own on something the caller keeps.
  static OwnedRef Share(Pointee* pointee) {
    if (pointee != nullptr) Lock(pointee);
    return OwnedRef(pointee);
  }

  OwnedRef(const OwnedRef& other) : pointee_(other.pointee_) {
    if (pointee_ != nullptr) Lock(pointee_);
  }
  OwnedRef(OwnedRef&& other) noexcept : pointee_(other.pointee_) { other.pointee_ = nullptr; }
  OwnedRef& operator=(OwnedRef other) noexcept {
    Pointee* old = pointee_;
    pointee_ = other.pointee_;
    other.pointee_ = old;
    return *this;
  }
  ~OwnedRef() { reset(); }

  Pointee* get() const { return pointee_; }
  explicit operator bool() const { return pointee_ != nullptr; }
  // Hands the lock to the caller.
  Pointee* release() {
    Pointee* pointee = pointee_;
    pointee_ = nullptr;
    return pointee;
  }
  // Gives up the lock now.
  void reset() {
    if (pointee_ != nullptr) Unlock(release());
  }

 private:
  explicit OwnedRef(Pointee* pointee) : pointee_(pointee) {}
  Pointee* pointee_ = nullptr;
};

// The lock functions of host code (neither counted as entry calls nor open to faults).
void HostCodeLockObject(HostObject* object);
void HostCodeUnlockObject(HostObject* object);
void HostCodeLockString(HostString* string);
void HostCodeUnlockString(HostString* string);

using ObjectRef = OwnedRef<HostObject, HostCodeLockObject, HostCodeUnlockObject>;
using StringRef = OwnedRef<HostString, HostCodeLockString, HostCodeUnlockString>;

}  // namespace kzr::host

#endif
