// Comparing property lists member by member.
#include "comparison/value_comparison.h"

#include <algorithm>
#include <utility>

#include "reader/cf_elements.h"

namespace kzr::ioreg {
namespace {

using Kind = ReceivedValue::Kind;
using Path = std::vector<KeyStep>;

// Above this many cells the alignment of two arrays is by position alone (an array of that size
// is a table, not a list that grows and shrinks).
constexpr size_t kMostAlignmentCells = 1u << 20;

// The order of keys: by their text, then their kind and number (keys are Strings in practice).
bool KeyBefore(const ReceivedValue& a, const ReceivedValue& b) {
  if (a.text != b.text) return a.text < b.text;
  if (a.kind != b.kind) return a.kind < b.kind;
  return a.integer < b.integer;
}

Path With(const Path& path, KeyStep step) {
  Path longer = path;
  longer.push_back(step);
  return longer;
}

// The set that a wrapper holds; null for anything else.
CFTypeRef SetOf(const ReceivedValue& value) {
  if (value.kind != Kind::kWrapper || !value.reference) return nullptr;
  return CFGetTypeID(value.reference.get()) == CFSetGetTypeID() ? value.reference.get() : nullptr;
}

class Comparison {
 public:
  explicit Comparison(Precision precision) : precision_(precision) {}

  void Values(const Path& path, const ReceivedValue& before, const ReceivedValue& after) {
    if (SameValue(before, after, precision_)) return;
    if (before.kind == Kind::kDictionary && after.kind == Kind::kDictionary) return Pairs(path, before, after);
    if (before.kind == Kind::kArray && after.kind == Kind::kArray) return Items(path, before, after);
    if (SetOf(before) && SetOf(after)) return Members(path, before, after);
    changes_.push_back({ValueChange::Kind::kChanged, path, &before, &after});
  }

  // The members of two Dictionaries (a value of another kind has none), in the order of their keys.
  void Pairs(const Path& path, const ReceivedValue& before, const ReceivedValue& after) {
    std::vector<const ReceivedPair*> keys;
    for (const ReceivedPair& pair : before.pairs) keys.push_back(&pair);
    for (const ReceivedPair& pair : after.pairs) {
      if (!PairUnder(before, pair.first)) keys.push_back(&pair);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const ReceivedPair* a, const ReceivedPair* b) { return KeyBefore(a->first, b->first); });
    for (const ReceivedPair* pair : keys) {
      const ReceivedPair* was = PairUnder(before, pair->first);
      const ReceivedPair* now = PairUnder(after, pair->first);
      const Path keyed = With(path, {&pair->first});
      if (was == nullptr) {
        changes_.push_back({ValueChange::Kind::kAdded, keyed, nullptr, &now->second});
      } else if (now == nullptr) {
        changes_.push_back({ValueChange::Kind::kRemoved, keyed, &was->second, nullptr});
      } else {
        Values(keyed, was->second, now->second);
      }
    }
  }

  std::vector<ValueChange> Take() { return std::move(changes_); }

 private:
  const ReceivedPair* PairUnder(const ReceivedValue& dictionary, const ReceivedValue& key) const {
    for (const ReceivedPair& pair : dictionary.pairs) {
      if (SameValue(pair.first, key, precision_)) return &pair;
    }
    return nullptr;
  }

  // Elements of two arrays: the equal ones aligned, and between two aligned pairs the elements
  // left over paired by position (changed), the rest removed or added.
  void Items(const Path& path, const ReceivedValue& before, const ReceivedValue& after) {
    const std::vector<std::pair<size_t, size_t>> equal = EqualElements(before.items, after.items);
    size_t i = 0, j = 0;
    for (size_t run = 0; run <= equal.size(); ++run) {
      const size_t iEnd = run < equal.size() ? equal[run].first : before.items.size();
      const size_t jEnd = run < equal.size() ? equal[run].second : after.items.size();
      for (; i < iEnd && j < jEnd; ++i, ++j) Values(With(path, {nullptr, j}), before.items[i], after.items[j]);
      for (; i < iEnd; ++i) changes_.push_back({ValueChange::Kind::kRemoved, With(path, {nullptr, i}), &before.items[i], nullptr});
      for (; j < jEnd; ++j) changes_.push_back({ValueChange::Kind::kAdded, With(path, {nullptr, j}), nullptr, &after.items[j]});
      i = iEnd + 1, j = jEnd + 1;
    }
  }

  // The positions of a longest run of equal elements common to both, in order; by position alone
  // where the arrays are too large to align.
  std::vector<std::pair<size_t, size_t>> EqualElements(const std::vector<ReceivedValue>& a, const std::vector<ReceivedValue>& b) const {
    const size_t n = a.size(), m = b.size();
    std::vector<std::pair<size_t, size_t>> equal;
    if (n * m > kMostAlignmentCells || n == 0 || m == 0) {
      for (size_t k = 0; k < std::min(n, m); ++k) {
        if (SameValue(a[k], b[k], precision_)) equal.emplace_back(k, k);
      }
      return equal;
    }
    // longest[i][j]: the longest common run of a[i..] and b[j..].
    std::vector<std::vector<size_t>> longest(n + 1, std::vector<size_t>(m + 1, 0));
    for (size_t i = n; i-- > 0;) {
      for (size_t j = m; j-- > 0;) {
        longest[i][j] = SameValue(a[i], b[j], precision_) ? longest[i + 1][j + 1] + 1 : std::max(longest[i + 1][j], longest[i][j + 1]);
      }
    }
    for (size_t i = 0, j = 0; i < n && j < m;) {
      if (SameValue(a[i], b[j], precision_) && longest[i][j] == longest[i + 1][j + 1] + 1) {
        equal.emplace_back(i++, j++);
      } else if (longest[i + 1][j] >= longest[i][j + 1]) {
        ++i;
      } else {
        ++j;
      }
    }
    return equal;
  }

  // The members of two sets: those only in A removed, those only in B added.
  void Members(const Path& path, const ReceivedValue& before, const ReceivedValue& after) {
    const std::vector<const void*> was = ElementsOf(SetOf(before)), now = ElementsOf(SetOf(after));
    const auto holds = [](const std::vector<const void*>& members, const void* member) {
      return std::any_of(members.begin(), members.end(), [&](const void* other) { return CFEqual(other, member); });
    };
    for (const void* member : was) {
      if (!holds(now, member)) changes_.push_back({ValueChange::Kind::kRemoved, path, &before, nullptr, member});
    }
    for (const void* member : now) {
      if (!holds(was, member)) changes_.push_back({ValueChange::Kind::kAdded, path, nullptr, &after, member});
    }
  }

  Precision precision_;
  std::vector<ValueChange> changes_;
};

}  // namespace

std::vector<ValueChange> CompareProperties(const ReceivedValue& before, const ReceivedValue& after, Precision precision) {
  Comparison comparison(precision);
  comparison.Pairs({}, before, after);
  return comparison.Take();
}

}  // namespace kzr::ioreg
