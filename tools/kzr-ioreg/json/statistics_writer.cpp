// Writing the drivers' and the accelerators' statistics as JSON arrays.
#include "json/statistics_writer.h"

#include "json/value_json_writer.h"

namespace kzr::ioreg {

// Writes the drive and accelerator reports as JSON arrays, one object per device in the order of
// the report, with single values handed on to WriteValueJson.
void WriteDrivesJson(const DriveReport& report, JsonWriter& json) {
  json.BeginArray();
  for (const DriveStatistics& drive : report.drives) {
    json.BeginObject();
    json.Key("path");
    json.Text(drive.path);
    json.Key("bsdName");
    json.Text(drive.bsdName);
    json.Key("statistics");
    json.BeginObject();
    for (size_t i = 0; i < drive.counters.size(); ++i) {
      // counters[i] belongs to report.counterKeys[i], so a nil is skipped in place and the index
      // still moves on. A drive without the counter lacks the key and shows no null.
      if (drive.counters[i].kind == ReceivedValue::Kind::kNil) continue;
      json.Key(report.counterKeys[i]);
      WriteValueJson(drive.counters[i], json);
    }
    json.EndObject();
    json.EndObject();
  }
  json.EndArray();
}

void WriteAcceleratorStatisticsJson(const std::vector<AcceleratorStatistics>& accelerators, JsonWriter& json) {
  json.BeginArray();
  for (const AcceleratorStatistics& accelerator : accelerators) {
    json.BeginObject();
    json.Key("path");
    json.String(accelerator.path);
    json.Key("hostCodeReceives");
    json.Boolean(accelerator.hostCodeReceives);
    json.Key("statistics");
    // Unlike a drive's counters, the statistics are one value here, so nil comes out as null under
    // a key that is still written.
    WriteValueJson(accelerator.statistics, json);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace kzr::ioreg
