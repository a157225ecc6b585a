// The objects' unwind information given to this process's unwinder, so that a C++ exception
// thrown on either side unwinds through the Darwin frames to their handlers and cleanups: every
// CIE and FDE of each __eh_frame rewritten for the image (absolute pointers to the functions, the
// personality routine and the LSDAs where they now lie, ESP and EBP renumbered) into one
// .eh_frame that libgcc registers. A Mac's unwinder reads the same FDEs where the compact unwind
// entries, which these objects give beside them, send it to DWARF.
#ifndef KZR_HOST_MACHO_UNWIND_FRAMES_H
#define KZR_HOST_MACHO_UNWIND_FRAMES_H

#include <cstdint>
#include <vector>

#include "macho/object_reader.h"

namespace kzr::host::macho {

// The frames of every object converted into one .eh_frame (empty when no object has any);
// symbols bound and pointer sections filled. Throws std::runtime_error naming the object for a
// record, instruction or pointer encoding it cannot carry over.
std::vector<uint8_t> ConvertUnwindFrames(const std::vector<MachObject>& objects);

// Gives converted frames to this process's unwinder, for the life of the process, as the image stays.
void RegisterUnwindFrames(const std::vector<uint8_t>& frames);

}  // namespace kzr::host::macho

#endif
