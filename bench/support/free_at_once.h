// The stand-ins keep freed objects in quarantines so that tests catch a late release; real
// Core Foundation and a real host free at once. Benchmarks turn the quarantines off (as the
// fuzzers do), so that the books do not grow with every object a walk makes and lets go.
#ifndef KZR_BENCH_SUPPORT_FREE_AT_ONCE_H
#define KZR_BENCH_SUPPORT_FREE_AT_ONCE_H

namespace kzr::bench {

void FreeAtOnceAsTheRealPlatformDoes();

}  // namespace kzr::bench

#endif
