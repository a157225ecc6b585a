// The interceptors: one forwarding function per intercepted entry, generated from its
// signature, which logs the call, throws what is queued and else calls the host's entry; the
// global method that "REALLoadGlobalMethod" finds is handed out in such a form too.
#include "whitebox/entry_interception.h"

#include <cstring>
#include <deque>
#include <map>

#include "entries/entry_tables.h"
#include "frame/host_abi.h"

namespace kzr::whitebox {
namespace {

// Throws wait here under the entry's name, one queue for each. The state is global because the
// plug-in gets bare function pointers, which cannot carry an object.
std::map<std::string, std::deque<std::function<void()>>> gQueuedThrows;
std::vector<std::string> gCalls;
std::map<std::string, void*> gHostEntries;  // as the resolver gave them when the plug-in asked

// The names are arrays with static storage because a string literal cannot be a template argument.
// Each array makes its own instantiation of Intercept, even where two signatures are alike.
constexpr char kBuildString[] = "REALBuildString";
constexpr char kBuildStringWithEncoding[] = "REALBuildStringWithEncoding";
constexpr char kConvertString[] = "REALConvertString";
constexpr char kRaiseException[] = "RuntimeRaiseException";
constexpr char kUnlockString[] = "REALUnlockString";
constexpr char kDisposeStringData[] = "PluginDisposeStringData";
constexpr char kLoadGlobalMethod[] = "REALLoadGlobalMethod";
constexpr char kGetTrueFolderItem[] = "GetTrueFolderItem";
constexpr char kNewMemoryBlock[] = "newMemoryBlock";
constexpr char kMemoryBlockGetPtr[] = "memoryBlockGetPtr";

// The call is logged before anything is thrown, so a call that throws is in the log as well.
void LogAndThrowIfQueued(const char* name) {
  gCalls.emplace_back(name);
  auto queued = gQueuedThrows.find(name);
  if (queued == gQueuedThrows.end() || queued->second.empty()) return;
  // The thrower is moved out and its place removed before it runs: it normally leaves by an
  // exception, so a removal after the call would be skipped and the same throw would come again.
  std::function<void()> thrower = std::move(queued->second.front());
  queued->second.pop_front();
  thrower();
}

// Result and Args must match the host entry's real signature, since the pointer went through void*
// and the compiler cannot check it.
template <const char* Name, typename Result, typename... Args>
Result Intercept(Args... args) {
  LogAndThrowIfQueued(Name);
  // The entry is looked up on each call, so the one resolved last is used. It must have been
  // stored before the interceptor is called.
  auto hostEntry = reinterpret_cast<Result (*)(Args...)>(gHostEntries[Name]);
  return hostEntry(args...);
}

// Hands out the intercepted form of the host's global method "GetTrueFolderItem" in its place.
void* InterceptLoadGlobalMethod(const char* module, const char* declaration) {
  void* method = Intercept<kLoadGlobalMethod, void*, const char*, const char*>(module, declaration);
  // 18 is the length of "GetTrueFolderItem(" with its parenthesis, which keeps longer method names
  // that start the same from matching.
  if (method == nullptr || declaration == nullptr || std::strncmp(declaration, "GetTrueFolderItem(", 18) != 0) {
    return method;
  }
  // Stored under the method's name, the pointer is found by Intercept just as a resolved entry is.
  gHostEntries[kGetTrueFolderItem] = method;
  return reinterpret_cast<void*>(&Intercept<kGetTrueFolderItem, REALobject, REALstring, int32_t>);
}

// "GetTrueFolderItem" has no row because it is not resolved by name; InterceptLoadGlobalMethod
// swaps it in when the plug-in loads it.
const std::map<std::string, void*> kInterceptors = {
    {kBuildString, reinterpret_cast<void*>(&Intercept<kBuildString, REALstring, const void*, int32_t>)},
    {kBuildStringWithEncoding,
     reinterpret_cast<void*>(&Intercept<kBuildStringWithEncoding, REALstring, const void*, int32_t, uint32_t>)},
    {kConvertString, reinterpret_cast<void*>(&Intercept<kConvertString, REALstring, REALstring, uint32_t>)},
    {kRaiseException, reinterpret_cast<void*>(&Intercept<kRaiseException, void, REALobject>)},
    {kUnlockString, reinterpret_cast<void*>(&Intercept<kUnlockString, void, REALstring>)},
    {kDisposeStringData, reinterpret_cast<void*>(&Intercept<kDisposeStringData, void, REALstringData*>)},
    {kLoadGlobalMethod, reinterpret_cast<void*>(&InterceptLoadGlobalMethod)},
    {kNewMemoryBlock, reinterpret_cast<void*>(&Intercept<kNewMemoryBlock, REALobject, int32_t>)},
    {kMemoryBlockGetPtr, reinterpret_cast<void*>(&Intercept<kMemoryBlockGetPtr, void*, REALobject>)},
};

}  // namespace

void* ResolveThroughInterceptors(const char* name) {
  void* hostEntry = host::ResolveHostEntry(name);
  // A missing entry stays missing even when an interceptor exists for it, so the plug-in still
  // sees what an older host lacks.
  if (hostEntry == nullptr) return nullptr;
  auto interceptor = kInterceptors.find(name);
  if (interceptor == kInterceptors.end()) return hostEntry;
  gHostEntries[name] = hostEntry;
  return interceptor->second;
}

// A thrower that returns normally lets the call go on to the host. A name that no interceptor
// carries just stays queued until the reset.
void ThrowOnNextCall(const std::string& entry, std::function<void()> thrower) {
  gQueuedThrows[entry].push_back(std::move(thrower));
}

// This is the live log and not a copy: later calls add to it and a clear empties it.
const std::vector<std::string>& InterceptedCalls() { return gCalls; }

void ClearInterceptedCalls() { gCalls.clear(); }

// Interceptors handed out earlier have no host entry behind them after this, so the plug-in must
// resolve its entries again before it calls them.
void ResetInterception() {
  gQueuedThrows.clear();
  gCalls.clear();
  gHostEntries.clear();
}

}  // namespace kzr::whitebox
