// The instance data of a DarwinDriveStatisticsKZR object: one word, the I/O Kit iterator over the
// block-storage drivers that the instance owns, or 0 when it has none. Host code reads and assigns
// the same word as "Handle", so the methods use whatever number it holds as their iterator.
#ifndef KZR_PLUGIN_DRIVESTATS_DRIVE_STATISTICS_DATA_H
#define KZR_PLUGIN_DRIVESTATS_DRIVE_STATISTICS_DATA_H

#include <IOKit/IOKitLib.h>

#include "frame/host_abi.h"
#include "frame/plugin_definitions.h"

static_assert(sizeof(io_iterator_t) == 4, "the iterator word is 32 bits");

inline io_iterator_t* IteratorWord(REALobject instance) {
  return InstanceData<io_iterator_t>(instance, DarwinDriveStatisticsClass);
}

#endif
