// Writing the planes' counts as one JSON object.
#include "json/plane_counts_writer.h"

namespace kzr::ioreg {

void WritePlaneCountsJson(const std::vector<PlaneCount>& counts, JsonWriter& json) {
  json.BeginObject();
  for (const PlaneCount& count : counts) {
    json.Key(count.plane);
    json.Integer(static_cast<int64_t>(count.entries));
  }
  json.EndObject();
}

}  // namespace kzr::ioreg
