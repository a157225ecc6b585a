// The definition tables of the host class DarwinDriveStatisticsKZR: sixteen methods, the property
// "Handle" (the iterator word, read and written by the host itself) and 4 bytes of instance data.
#include "drivestats/drive_statistics_members.h"
#include "frame/plugin_definitions.h"

namespace {

// The tables tie the names host code uses to the native functions behind them, and the class
// definition at the end gathers them for the host. A method entry pairs a function with the
// declaration the host sees, while "Handle" needs no function. The macro builds both halves of a
// key entry from one name, so they cannot drift apart: kIOBlockStorageDriverStatisticsReadsKey
// gives GetkIOBlockStorageDriverStatisticsReadsKey and the text
// "kIOBlockStorageDriverStatisticsReadsKey as CFStringKZR".
#define KZR_STATISTICS_KEY_METHOD(name) \
  {TableEntry(Get##name), nullptr, #name " as CFStringKZR", kClassMemberFlags, {}}

// "Close" shares its function with the class destructor; this works because that function zeroes
// the iterator word, so the destructor finds nothing left to release after a Close.
REALmethodDefinition DarwinDriveStatisticsMethods[] = {
    {TableEntry(DarwinDriveStatisticsDestructor), nullptr, "Close", kClassMemberFlags, {}},
    {TableEntry(DarwinDriveStatisticsNext), nullptr, "NextDrive as CFDictionaryKZR", kClassMemberFlags, {}},
    {TableEntry(DarwinDriveStatisticsReset), nullptr, "Reset", kClassMemberFlags, {}},
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsKey),
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsBytesReadKey),
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsBytesWrittenKey),
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsReadErrorsKey),
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsWriteErrorsKey),
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsLatentReadTimeKey),
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsLatentWriteTimeKey),
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsReadsKey),
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsWritesKey),
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsReadRetriesKey),
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsWriteRetriesKey),
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsTotalReadTimeKey),
    KZR_STATISTICS_KEY_METHOD(kIOBlockStorageDriverStatisticsTotalWriteTimeKey),
};

#undef KZR_STATISTICS_KEY_METHOD

REALproperty DarwinDriveStatisticsProperties[] = {
    {nullptr, "Handle", "Integer", kPropertyFlags, kStandardAccessor, kStandardAccessor, 0, {}},
};

}  // namespace

// The 4 bytes must stay equal to the size of io_iterator_t. The method count follows its table
// (384 / 24 = 16), but propertyCount is written by hand and must change with the property table.
REALclassDefinition DarwinDriveStatisticsClass = {
    .version = 13,
    .name = "DarwinDriveStatisticsKZR",
    .dataSize = 4,
    .constructor = DarwinDriveStatisticsConstructor,
    .destructor = DarwinDriveStatisticsDestructor,
    .properties = DarwinDriveStatisticsProperties,
    .propertyCount = 1,
    .methods = DarwinDriveStatisticsMethods,
    .methodCount = sizeof DarwinDriveStatisticsMethods / sizeof DarwinDriveStatisticsMethods[0],
    .flags = kClassFlags,
};
