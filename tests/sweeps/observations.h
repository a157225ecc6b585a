// What host code saw in one run of the sweeps' scenario, place by place, so that a run with a
// missing entry or a failing call can be held against a sound run. A place names a call and
// what it was made on ("service/0/2 Name", "service/0 Properties{String \"model\"}"); the text
// says what came back:
//   nil · count 3 (list lengths and counters) · a scalar as host_value_text.h writes it ·
//   node · Dictionary · array · <CFDictionaryKZR> of 3 (a wrapper and what it holds) ·
//   MemoryBlock / Date / FolderItem as host_value_text.h writes them
// and "<place> raised" holds the exceptions the call raised, one "Class: message" a line.
// Containers are flattened: a Dictionary's pairs under "{key}", an array's elements under "[i]",
// its length under "#".
#ifndef KZR_TESTS_SWEEPS_OBSERVATIONS_H
#define KZR_TESTS_SWEEPS_OBSERVATIONS_H

#include <CoreFoundation/CoreFoundation.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "api/host.h"

namespace sweeps {

using kzr::host::Host;
using kzr::host::ObjectRef;
using kzr::host::Value;

using Observations = std::unordered_map<std::string, std::string>;

class Observer {
 public:
  explicit Observer(Host& host) : host_(host) {}

  Host& host() { return host_; }
  // Makes one call as host code does and records under "<place> raised" what it raised.
  Value Call(const std::string& place, const std::function<Value()>& call);
  void Record(const std::string& place, const std::string& text) { seen_[place] = text; }
  // Records a call's result: a scalar, or a host value with its containers flattened.
  void RecordResult(const std::string& place, const Value& result);
  void RecordCount(const std::string& place, int64_t count) { Record(place, "count " + std::to_string(count)); }
  const Observations& seen() const { return seen_; }

 private:
  void RecordObject(const std::string& place, const ObjectRef& value);

  Host& host_;
  Observations seen_;
};

// The object of a call's result, or nil for any other result.
ObjectRef ObjectOf(const Value& result);

// The text of `string` with "?" for each unit outside ASCII, read by calls that never fail, so
// that reading it takes no fault meant for the plug-in; "" for anything but a CFString.
std::string AsciiText(CFTypeRef string);

}  // namespace sweeps

#endif
