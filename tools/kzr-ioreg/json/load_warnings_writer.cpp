// Writing the load warnings as a JSON list.
#include "json/load_warnings_writer.h"

#include "json/writer.h"

namespace kzr::ioreg {

// Writes the load warnings as one JSON object listing each file with its text. The empty case
// returns before a JsonWriter exists, so the stream then receives nothing at all.
void WriteLoadWarningsJson(const std::vector<LoadWarning>& warnings, std::ostream& err) {
  if (warnings.empty()) return;
  JsonWriter json(err);
  json.BeginObject();
  json.Key("warnings");
  json.BeginArray();
  for (const LoadWarning& warning : warnings) {
    json.BeginObject();
    json.Key("file");
    json.String(warning.file);
    json.Key("warning");
    json.String(warning.text);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

}  // namespace kzr::ioreg
