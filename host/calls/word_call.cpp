// The generic cdecl caller: one function-pointer type per word count and result register,
// generated from an index sequence, so that the compiler pushes the words and reads the result
// exactly as the i386 calling convention says.
#include "calls/word_call.h"

#include <array>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace kzr::host {
namespace {

// Calls a function whose argument count is known only at run time by picking a caller built for
// that count. Dispatch indexes a table by word count, CallN stores the result in the matching
// field, and CallAs makes the typed call. This alias ignores its index, so expanding it over N
// indexes yields N uint32_t parameters.
template <size_t>
using Word = uint32_t;

template <typename Result, size_t... I>
Result CallAs(void* function, const uint32_t* words, std::index_sequence<I...>) {
  using Function = Result (*)(Word<I>...);
  return reinterpret_cast<Function>(function)(words[I]...);
}

template <typename Result, size_t N>
WordCallResult CallN(void* function, const uint32_t* words) {
  WordCallResult out;
  if constexpr (std::is_same_v<Result, void>) {
    // A void call has no value to store, so both result fields stay zero.
    CallAs<void>(function, words, std::make_index_sequence<N>());
  } else if constexpr (std::is_floating_point_v<Result>) {
    out.real = CallAs<Result>(function, words, std::make_index_sequence<N>());
  } else {
    // A uint32_t result is widened with zeros, leaving the upper half of the bits clear.
    out.bits = CallAs<Result>(function, words, std::make_index_sequence<N>());
  }
  return out;
}

using Caller = WordCallResult (*)(void*, const uint32_t*);

template <typename Result, size_t... N>
constexpr std::array<Caller, sizeof...(N)> CallerTable(std::index_sequence<N...>) {
  return {&CallN<Result, N>...};
}

template <typename Result>
WordCallResult Dispatch(void* function, const CallWords& words) {
  // One more than the limit, because a call with no words needs an entry too: indexes 0 to 16.
  static constexpr auto kCallers = CallerTable<Result>(std::make_index_sequence<kMostCallWords + 1>());
  return kCallers[words.size()](function, words.data());
}

}  // namespace

WordCallResult CallWithWords(void* function, const CallWords& words, ResultRegister result) {
  // Must come before Dispatch: CallWords counts past 16 without keeping the words, so a count of
  // 17 would index beyond the table.
  if (words.size() > kMostCallWords) throw std::invalid_argument("too many argument words");
  switch (result) {
    case ResultRegister::kNone: return Dispatch<void>(function, words);
    case ResultRegister::kEax: return Dispatch<uint32_t>(function, words);
    case ResultRegister::kEdxEax: return Dispatch<uint64_t>(function, words);
    case ResultRegister::kSt0Double: return Dispatch<double>(function, words);
    case ResultRegister::kSt0Single: return Dispatch<float>(function, words);
  }
  return {};
}

}  // namespace kzr::host
