// Checks of a snapshot model: unique entry IDs and planes without cycles.
#include "model_checks.h"

#include "snapshot_error.h"

#include <unordered_map>
#include <utility>

namespace kzr::snapshot {

namespace {

// Checks a finished model without changing it and raises at the first problem, with Describe
// naming the entries. CheckUniqueIds remembers the first entry seen for each ID. CheckAcyclic
// walks each plane by itself, so two entries may stand in opposite order in two planes; the planes
// share one state vector, which CheckPlane resets.
std::string Describe(const RegistryModel& model, EntryIndex entry) {
  return "\"" + model.entries[entry].name + "\" (ID " + std::to_string(model.entries[entry].id) + ")";
}

// Open entries are on the current path and Done ones are fully walked. Meeting a Done entry again
// is no cycle, just a child with several parents.
enum class Visit : uint8_t { New, Open, Done };

// Depth-first walk of one plane without recursion; raises on an edge back to an open entry.
void CheckPlane(const RegistryModel& model, PlaneIndex plane, std::vector<Visit>& state) {
  state.assign(model.entries.size(), Visit::New);
  std::vector<std::pair<EntryIndex, size_t>> path;  // entry and the next child to look at
  // Starting from every entry, not just the root, also finds loops that the root does not reach.
  for (EntryIndex start = 0; start < model.entries.size(); ++start) {
    if (state[start] != Visit::New) continue;
    state[start] = Visit::Open;
    path.emplace_back(start, 0);
    while (!path.empty()) {
      auto& [entry, next] = path.back();
      const PlanePlace* place = model.FindPlace(entry, plane);
      if (!place || next == place->children.size()) {
        state[entry] = Visit::Done;
        path.pop_back();
        continue;
      }
      // `next` moves on before the child is pushed: the push may reallocate `path` and invalidate
      // `entry` and `next`, and the walk must later resume at the following sibling.
      const EntryIndex child = place->children[next++];
      // With A above B and B above A, A and B are both Open when B's child A comes up, so this
      // raises.
      if (state[child] == Visit::Open) {
        throw SnapshotError("entries form a cycle in plane " + model.planes[plane] + ": " + Describe(model, child) +
                            " is its own ancestor");
      }
      if (state[child] == Visit::New) {
        state[child] = Visit::Open;
        path.emplace_back(child, 0);
      }
    }
  }
}

}  // namespace

void CheckUniqueIds(const RegistryModel& model) {
  std::unordered_map<uint64_t, EntryIndex> seen;
  seen.reserve(model.entries.size());
  for (EntryIndex entry = 0; entry < model.entries.size(); ++entry) {
    if (model.entries[entry].id == 0) continue;
    const auto [slot, added] = seen.try_emplace(model.entries[entry].id, entry);
    if (!added) {
      throw SnapshotError("two entries have ID " + std::to_string(model.entries[entry].id) + ": " +
                          Describe(model, slot->second) + " and " + Describe(model, entry));
    }
  }
}

void CheckAcyclic(const RegistryModel& model) {
  std::vector<Visit> state;
  for (PlaneIndex plane = 0; plane < model.planes.size(); ++plane) CheckPlane(model, plane, state);
}

}  // namespace kzr::snapshot
