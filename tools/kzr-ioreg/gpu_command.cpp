// The gpu command: every accelerator (MatchingServices("IOAccelerator"), in its order) whose
// Properties hold a "PerformanceStatistics" Dictionary, each with its path and its counters, one
// `"key" = value` line each sorted by key; the one whose statistics the module's
// PerformanceStatistics gives host code is marked. JSON: an array of {"path", "hostCodeReceives",
// "statistics"} with the statistics in the JSON value form. None (no accelerator publishes them)
// is a line saying so on stderr, or [], and exit code 3.
#include "commands.h"
#include "json_writer.h"
#include "value_json_writer.h"
#include "value_text_writer.h"

namespace kzr::ioreg {
namespace {

constexpr const char* kGivenMark = "  (PerformanceStatistics gives host code these)";

struct Accelerator {
  std::string path;
  ReceivedValue statistics;
  bool given = false;
};

const ReceivedValue* StatisticsIn(const ReceivedValue& properties) {
  for (const auto& [key, value] : properties.pairs) {
    if (key.kind == ReceivedValue::Kind::kString && key.text == "PerformanceStatistics" &&
        value.kind == ReceivedValue::Kind::kDictionary) {
      return &value;
    }
  }
  return nullptr;
}

// The accelerators with statistics, the first whose statistics are those host code receives marked.
std::vector<Accelerator> ReadAccelerators(RegistryReader& reader) {
  std::vector<Accelerator> accelerators;
  NodeCursor services(reader.host(), reader.MatchingServices("IOAccelerator"));
  while (!services.Done()) {
    const host::ObjectRef service = services.Next();
    if (!service) continue;
    const ReceivedValue properties = reader.Properties(service);
    if (const ReceivedValue* statistics = StatisticsIn(properties)) {
      accelerators.push_back({reader.Text(service, "Path").value_or("(nil)"), *statistics});
    }
  }
  const ReceivedValue given = reader.PerformanceStatistics();
  for (Accelerator& accelerator : accelerators) {
    if (given.kind != ReceivedValue::Kind::kNil && SameValue(accelerator.statistics, given)) {
      accelerator.given = true;
      break;
    }
  }
  return accelerators;
}

void WriteJson(const std::vector<Accelerator>& accelerators, std::ostream& out) {
  JsonWriter json(out);
  json.BeginArray();
  for (const Accelerator& accelerator : accelerators) {
    json.BeginObject();
    json.Key("path");
    json.String(accelerator.path);
    json.Key("hostCodeReceives");
    json.Boolean(accelerator.given);
    json.Key("statistics");
    WriteValueJson(accelerator.statistics, json);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

int RunGpu(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  const std::vector<Accelerator> accelerators = ReadAccelerators(reader);
  if (options.json) {
    WriteJson(accelerators, out);
  } else if (accelerators.empty()) {
    err << "kzr-ioreg: no accelerator publishes PerformanceStatistics\n";
  } else {
    for (size_t i = 0; i < accelerators.size(); ++i) {
      out << (i ? "\n" : "") << accelerators[i].path << (accelerators[i].given ? kGivenMark : "") << "\n";
      WritePropertyLines(accelerators[i].statistics, "  ", out);
    }
  }
  return accelerators.empty() ? kExitNotFound : kExitSuccess;
}

}  // namespace kzr::ioreg
