// The objects' unwind information given to this process's unwinder, so that a C++ exception
// thrown on either side unwinds through the Darwin frames to their handlers and cleanups: every
// CIE and FDE of each __eh_frame rewritten for the image (absolute pointers to the functions, the
// personality routine and the LSDAs where they now lie, ESP and EBP renumbered) into one
// .eh_frame that libgcc registers. A Mac's unwinder reads the same FDEs where the compact unwind
// entries, which these objects give beside them, send it to DWARF.
#ifndef KZR_HOST_MACHO_UNWIND_FRAMES_H
#define KZR_HOST_MACHO_UNWIND_FRAMES_H

#include <vector>

#include "macho/object_reader.h"

namespace kzr::host::macho {

// Converts and registers the frames of every object; symbols bound and pointer sections filled.
// The registered frames stay for the life of the process, as the image does. Throws
// std::runtime_error naming the object for a record or pointer encoding it cannot carry over.
void RegisterUnwindFrames(const std::vector<MachObject>& objects);

}  // namespace kzr::host::macho

#endif
