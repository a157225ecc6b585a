// The instructions that callgrind counted, by the object file (executable or shared library)
// that executed them: the self cost of every function, summed per object.
#ifndef KZR_BENCH_REPORT_CALLGRIND_OBJECTS_H
#define KZR_BENCH_REPORT_CALLGRIND_OBJECTS_H

#include <cstdint>
#include <istream>
#include <map>
#include <string>

namespace kzr::bench {

// Reads a callgrind output file (the first event, Ir); objects by their file name. The cost
// lines that follow a "calls=" line are a callee's inclusive cost and are not counted.
std::map<std::string, uint64_t> InstructionsByObject(std::istream& callgrindOutput);

}  // namespace kzr::bench

#endif
