// The gpu command: the module's PerformanceStatistics, one `"key" = value` line per counter sorted
// by key, or the Dictionary in the JSON value form; nil (no accelerator publishes them) is a line
// saying so on stderr, or null, and exit code 3.
#include "commands.h"
#include "json_writer.h"
#include "value_json_writer.h"
#include "value_text_writer.h"

namespace kzr::ioreg {

int RunGpu(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  const ReceivedValue statistics = reader.PerformanceStatistics();
  const bool none = statistics.kind == ReceivedValue::Kind::kNil;
  if (options.json) {
    JsonWriter json(out);
    WriteValueJson(statistics, json);
  } else if (none) {
    err << "kzr-ioreg: PerformanceStatistics gave nil: no accelerator publishes any\n";
  } else {
    WritePropertyLines(statistics, "", out);
  }
  return none ? kExitNotFound : kExitSuccess;
}

}  // namespace kzr::ioreg
