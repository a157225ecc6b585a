// Reading every accelerator's statistics through MatchingServices and the nodes' Properties, and
// marking the one the module's PerformanceStatistics gives.
#include "statistics/accelerator_statistics.h"

namespace kzr::ioreg {
namespace {

// Collects the statistics in two steps: a loop over the services copies the statistics Dictionary
// out of each node's properties, then the module's own answer is compared by value with those
// copies. A nil service or one without such a Dictionary adds nothing, so the result can be
// shorter than the list of services.
const ReceivedValue* StatisticsIn(const ReceivedValue& properties) {
  for (const auto& [key, value] : properties.pairs) {
    if (key.kind == ReceivedValue::Kind::kString && key.text == "PerformanceStatistics" &&
        value.kind == ReceivedValue::Kind::kDictionary) {
      return &value;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<AcceleratorStatistics> ReadAcceleratorStatistics(RegistryReader& reader) {
  std::vector<AcceleratorStatistics> accelerators;
  NodeCursor services(reader.host(), reader.MatchingServices("IOAccelerator"));
  while (!services.Done()) {
    const host::ObjectRef service = services.Next();
    if (!service) continue;
    const ReceivedValue properties = reader.Properties(service);
    if (const ReceivedValue* statistics = StatisticsIn(properties)) {
      // The pointer leads into properties, which ends with this pass of the loop, so the
      // Dictionary is copied.
      accelerators.push_back({reader.Text(service, "Path").value_or("(nil)"), *statistics});
    }
  }
  const ReceivedValue given = reader.PerformanceStatistics();
  for (AcceleratorStatistics& accelerator : accelerators) {
    // A nil answer marks none, and the break keeps the mark to one accelerator when several hold
    // equal statistics.
    if (given.kind != ReceivedValue::Kind::kNil && SameValue(accelerator.statistics, given)) {
      accelerator.hostCodeReceives = true;
      break;
    }
  }
  return accelerators;
}

}  // namespace kzr::ioreg
