// The thirteen methods that name a block-storage driver's statistics keys: each hands out a new
// "CFStringKZR" wrapper around the library's constant string of the key, the same string on every
// call. They take the instance but need nothing from it, so they work on a closed one too.
#include "convert/cf_object_wrappers.h"
#include "drivestats/drive_statistics_members.h"

extern "C" {

// Each returns a wrapper the caller owns, or nil; the constant string is never released.
#define KZR_STATISTICS_KEY(name, text) \
  REALobject Get##name(REALobject) { return NewCFObjectWrapper("CFStringKZR", CFSTR(text)); }

KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsKey, "Statistics")
KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsBytesReadKey, "Bytes (Read)")
KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsBytesWrittenKey, "Bytes (Write)")
KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsReadErrorsKey, "Errors (Read)")
KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsWriteErrorsKey, "Errors (Write)")
KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsLatentReadTimeKey, "Latency Time (Read)")
KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsLatentWriteTimeKey, "Latency Time (Write)")
KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsReadsKey, "Operations (Read)")
KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsWritesKey, "Operations (Write)")
KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsReadRetriesKey, "Retries (Read)")
KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsWriteRetriesKey, "Retries (Write)")
KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsTotalReadTimeKey, "Total Time (Read)")
KZR_STATISTICS_KEY(kIOBlockStorageDriverStatisticsTotalWriteTimeKey, "Total Time (Write)")

#undef KZR_STATISTICS_KEY
}
