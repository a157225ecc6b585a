// Call frame instructions of Darwin's i386 __eh_frame in the numbering this process's unwinder
// reads: Darwin numbers ESP 5 and EBP 4 in its unwind information, the other way round from the
// i386 DWARF numbering that libgcc's unwinder follows (ESP 4, EBP 5).
#ifndef KZR_HOST_MACHO_CFA_INSTRUCTIONS_H
#define KZR_HOST_MACHO_CFA_INSTRUCTIONS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kzr::host::macho {

// The same instructions with ESP and EBP renumbered, appended to `out`. Throws std::runtime_error
// naming `where` for an instruction it cannot carry over: DW_CFA_set_loc (an address in the
// object's encoding) and the DWARF expressions, or one that runs past the end.
void AppendRenumberedInstructions(std::string_view instructions, std::vector<uint8_t>& out, const std::string& where);

// LEB128, as the call frame information writes numbers.
uint64_t ReadUnsignedLeb(std::string_view bytes, size_t& at, const std::string& where);
void AppendUnsignedLeb(uint64_t value, std::vector<uint8_t>& out);

}  // namespace kzr::host::macho

#endif
