// Counting the public calls and failing them on demand: one book per function name, holding its
// call count and an armed countdown. Each public function opens with one of the macros below.
#ifndef KZR_CF_CALLS_H
#define KZR_CF_CALLS_H

namespace kzr::cf {

struct CallBook {
  int calls = 0;
  int countdown = 0;  // 0: disarmed; n: the nth call from now fails
};

// The book of the named function, made on first use; it stays at the same address for good.
CallBook& BookOfCall(const char* function);
// Counts down an armed book; true when this call is the one chosen to fail. Never while the
// calls are quiet.
bool FaultFires(CallBook& book);

// Above 0 while the stand-in works for another stand-in through its own public calls (a fresh
// copy for I/O Kit): those calls are then neither counted nor failed, as if made inside.
inline int gQuietCalls = 0;

// Keeps the calls quiet for its scope.
class QuietCalls {
 public:
  QuietCalls() { ++gQuietCalls; }
  ~QuietCalls() { --gQuietCalls; }
  QuietCalls(const QuietCalls&) = delete;
  QuietCalls& operator=(const QuietCalls&) = delete;
};

}  // namespace kzr::cf

// Counts a call of the enclosing public function.
#define KZR_CF_CALL()                                                          \
  static ::kzr::cf::CallBook& kzr_call_book = ::kzr::cf::BookOfCall(__func__); \
  kzr_call_book.calls += ::kzr::cf::gQuietCalls == 0

// Counts a call of the enclosing public function and returns `failed` when a fault fires.
#define KZR_CF_FAILABLE_CALL(failed) \
  KZR_CF_CALL();                     \
  if (::kzr::cf::FaultFires(kzr_call_book)) return failed

// Defines the public `function` that answers the type ID of one kind of object.
#define KZR_CF_GET_TYPE_ID_FUNCTION(function, typeID) \
  CFTypeID function(void) {                           \
    KZR_CF_CALL();                                    \
    return typeID;                                    \
  }

#endif
