// Walking the drivers with DarwinDriveStatisticsKZR and reading their counters through the
// sibling wrappers it hands out.
#include "statistics/drive_statistics.h"

#include <stdexcept>

#include "walk/tree_walk.h"

namespace kzr::ioreg {
namespace {

// Reads the drives by moving through two sequences in step: NextDrive gives the dictionaries that
// hold the counters, and the cursor over MatchingServices gives the nodes for path and BSD name.
// The two are paired by position, which relies on both listing the drivers in the same order. The
// key objects are fetched once before the loop and used for every driver, so counter i of a drive
// belongs to key text i of the report.
constexpr const char* kStatisticsKeyMethod = "kIOBlockStorageDriverStatisticsKey";

// The key methods of the twelve counters, in the order the class declares them.
constexpr const char* kCounterKeyMethods[] = {
    "kIOBlockStorageDriverStatisticsBytesReadKey",      "kIOBlockStorageDriverStatisticsBytesWrittenKey",
    "kIOBlockStorageDriverStatisticsReadErrorsKey",     "kIOBlockStorageDriverStatisticsWriteErrorsKey",
    "kIOBlockStorageDriverStatisticsLatentReadTimeKey", "kIOBlockStorageDriverStatisticsLatentWriteTimeKey",
    "kIOBlockStorageDriverStatisticsReadsKey",          "kIOBlockStorageDriverStatisticsWritesKey",
    "kIOBlockStorageDriverStatisticsReadRetriesKey",    "kIOBlockStorageDriverStatisticsWriteRetriesKey",
    "kIOBlockStorageDriverStatisticsTotalReadTimeKey",  "kIOBlockStorageDriverStatisticsTotalWriteTimeKey",
};

// A value of another kind becomes a nil reference, so callers need to test only the reference;
// this is also how the NextDrive loop ends.
host::ObjectRef ObjectOf(const host::Value& value) {
  return value.kind() == host::Value::Kind::kObject ? value.object() : host::ObjectRef();
}

// Notes the first String "BSD Name" among the properties of the nodes it is shown.
class BsdNameSink : public TreeSink {
 public:
  explicit BsdNameSink(RegistryReader& reader) : reader_(reader) {}

  void Enter(const host::ObjectRef& node, const TreePlace&) override {
    // Enter has no result with which to end the walk, so once a name is found the later nodes are
    // passed over without reading their properties.
    if (found_ || !node) return;
    for (const auto& [key, value] : reader_.Properties(node).pairs) {
      if (key.kind == ReceivedValue::Kind::kString && key.text == "BSD Name" && value.kind == ReceivedValue::Kind::kString) {
        found_ = value.text;
        return;
      }
    }
  }
  void BeginChildren() override {}
  void EndChildren() override {}
  void Leave() override {}

  const std::optional<std::string>& found() const { return found_; }

 private:
  RegistryReader& reader_;
  std::optional<std::string> found_;
};

// The path and BSD name of the driver's service node (released here); none for nil.
void ReadPlace(RegistryReader& reader, host::ObjectRef service, DriveStatistics& drive) {
  if (!service) return;
  // The path must be read before the walk, which is given the reference by std::move.
  drive.path = reader.Text(service, "Path");
  BsdNameSink sink(reader);
  WalkTree(reader, std::move(service), std::nullopt, sink);
  drive.bsdName = sink.found();
}

// The counters of one driver's dictionary wrapper, through its "Statistics" dictionary.
std::vector<ReceivedValue> ReadCounters(RegistryReader& reader, const host::ObjectRef& driver,
                                        const host::ObjectRef& statisticsKey, const std::vector<host::ObjectRef>& counterKeys) {
  const host::ObjectRef statistics = ObjectOf(reader.Call(driver, "Value", {host::Value::Object(statisticsKey)}));
  std::vector<ReceivedValue> counters(counterKeys.size());
  // Without a statistics dictionary of the expected class, the counters stay as default values,
  // one for each key, so the length matches the key list either way.
  if (!statistics || reader.host().ClassName(statistics) != "CFDictionaryKZR") return counters;
  for (size_t i = 0; i < counterKeys.size(); ++i) {
    counters[i] = ReceiveValue(reader.host(), reader.Call(statistics, "Value", {host::Value::Object(counterKeys[i])}));
  }
  return counters;
}

}  // namespace

DriveReport ReadDriveStatistics(RegistryReader& reader) {
  const host::ObjectRef walk = reader.NewInstance("DarwinDriveStatisticsKZR");
  if (!walk) throw std::runtime_error("the plug-in registered no class DarwinDriveStatisticsKZR");
  DriveReport report;
  const host::ObjectRef statisticsKey = ObjectOf(reader.Call(walk, kStatisticsKeyMethod));
  std::vector<host::ObjectRef> counterKeys;
  for (const char* method : kCounterKeyMethods) {
    counterKeys.push_back(ObjectOf(reader.Call(walk, method)));
    // Where a key method gives no object, its method name serves as the text. The nil reference
    // stays in counterKeys, which keeps both lists aligned.
    report.counterKeys.push_back(counterKeys.back() ? StringText(reader.Call(counterKeys.back(), "StringValue")) : method);
  }
  NodeCursor services(reader.host(), reader.MatchingServices("IOBlockStorageDriver"));
  while (const host::ObjectRef driver = ObjectOf(reader.Call(walk, "NextDrive"))) {
    DriveStatistics drive;
    drive.counters = ReadCounters(reader, driver, statisticsKey, counterKeys);
    // When the services run out first, the drive is still reported with its counters, but without
    // path and BSD name.
    if (!services.Done()) ReadPlace(reader, services.Next(), drive);
    report.drives.push_back(std::move(drive));
  }
  reader.Call(walk, "Close");
  return report;
}

}  // namespace kzr::ioreg
