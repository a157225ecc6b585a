// Members whose behaviour has not been built yet: each gives its neutral result (nil, 0, nothing)
// and touches nothing. Each function leaves this file when its behaviour lands.
#include "drivestats/drive_statistics_members.h"

extern "C" {
void DarwinDriveStatisticsConstructor(REALobject) {}
void DarwinDriveStatisticsDestructor(REALobject) {}
REALobject DarwinDriveStatisticsNext(REALobject) { return nullptr; }
void DarwinDriveStatisticsReset(REALobject) {}
#define KZR_PENDING_KEY(name) \
  REALobject Get##name(REALobject) { return nullptr; }
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsKey)
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsBytesReadKey)
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsBytesWrittenKey)
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsReadErrorsKey)
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsWriteErrorsKey)
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsLatentReadTimeKey)
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsLatentWriteTimeKey)
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsReadsKey)
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsWritesKey)
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsReadRetriesKey)
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsWriteRetriesKey)
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsTotalReadTimeKey)
KZR_PENDING_KEY(kIOBlockStorageDriverStatisticsTotalWriteTimeKey)
#undef KZR_PENDING_KEY
}
