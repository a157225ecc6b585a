// The examples' twins. Each follows its example line by line; the comments name the host code
// that a step stands for where the C++ does not read like it.
#include "reference/example_twins.h"

#include <sstream>

#include "reference/disk_activity.h"
#include "reference/host_code.h"

namespace kzr::reference_test {
namespace {

// The module methods called below are resolved by name on this module, while entries and
// dictionaries are used through the ObjectRef that an earlier call returned.
constexpr const char* kModule = "IORegistryKZR";

Value Call(Host& host, const ObjectRef& object, const char* method, const std::vector<Value>& arguments = {}) {
  return host.CallMethod(object, method, arguments);
}

// statistics.Lookup(key, "-").StringValue
std::string CounterText(Host& host, const ObjectRef& statistics, const char* key) {
  const std::optional<ObjectRef> value = Lookup(host, statistics, key);
  // An absent key gives an empty optional, and the dash stands in for the number.
  return value ? StringValue(host, *value) : "-";
}

// IORegistryKZR.ServiceRoot.Child(0)
ObjectRef PlatformEntry(Host& host) {
  return ObjectOf(Call(host, ObjectOf(host.CallModule(kModule, "ServiceRoot")), "Child", {Value::Integer(0)}));
}

// When Present is false the twin prints nothing and returns an empty string.
std::string CheckLoaded(Host& host) {
  std::ostringstream out;
  if (host.CallModule(kModule, "Present").boolean()) {
    out << "KZRIORegistry is loaded on a " << Text(host.GetProperty(PlatformEntry(host), "Name")) << "\n";
  }
  return out.str();
}

// Prints one line per matching driver that publishes statistics; a driver without them is left
// out, even when its media has a name.
std::string ListDisks(Host& host) {
  std::ostringstream out;
  for (const ObjectRef& driver :
       Elements(host, host.CallModule(kModule, "MatchingServices", {Value::Text("IOBlockStorageDriver")}))) {
    std::string disk = "(no media)";
    // Child(0) is asked for after ChildCount has shown that there is a child. The placeholder name
    // stays both for a driver with no child and for a child without a "BSD Name".
    if (host.GetProperty(driver, "ChildCount").integer() > 0) {
      const ObjectRef media = ObjectOf(Call(host, driver, "Child", {Value::Integer(0)}));
      if (auto name = Lookup(host, ObjectOf(Call(host, media, "Properties")), "BSD Name")) disk = StringValue(host, *name);
    }
    const std::optional<ObjectRef> statistics = Lookup(host, ObjectOf(Call(host, driver, "Properties")), "Statistics");
    // Two separate tests: the optional is empty when the key is absent, and the object inside it
    // can itself be null.
    if (statistics && *statistics) {
      out << disk << "  read " << CounterText(host, *statistics, "Bytes (Read)") << "  written "
          << CounterText(host, *statistics, "Bytes (Write)") << "\n";
    }
  }
  return out.str();
}

// statistics.Value(key).Int64Value, 0 when the driver publishes no statistics or no such counter.
int64_t Counter(Host& host, const ObjectRef& statistics, const ObjectRef& key) {
  return Int64Value(host, ObjectOf(Call(host, statistics, "Value", {Value::Object(key)})));
}

// Takes four samples of the byte counters summed over the drives and prints the three differences
// between neighbours. The added activity goes to one driver, so if the walk meets that driver and
// the other counters stand still, the first line reads 1048576 bytes read and 262144 written.
std::string MonitorDrives(Host& host) {
  // What a disk at work reads and writes in each second between two samples.
  struct Second {
    int64_t read, written;
  };
  // Row sample - 1 is added before sample 1, 2 or 3, so the loop bound below and the number of
  // rows must change together. The second row leaves the read counter as it was and the third the
  // written one, which print as 0.
  const Second seconds[] = {{1048576, 262144}, {0, 4096}, {65536, 0}};
  std::ostringstream out;
  const ObjectRef walk = host.NewInstance("DarwinDriveStatisticsKZR");
  // The keys are fetched once as objects and serve every sample, since Value takes a key object
  // where Lookup takes text.
  const ObjectRef statisticsKey = ObjectOf(Call(host, walk, "kIOBlockStorageDriverStatisticsKey"));
  const ObjectRef readKey = ObjectOf(Call(host, walk, "kIOBlockStorageDriverStatisticsBytesReadKey"));
  const ObjectRef writeKey = ObjectOf(Call(host, walk, "kIOBlockStorageDriverStatisticsBytesWrittenKey"));
  int64_t lastRead = 0, lastWritten = 0;
  for (int sample = 0; sample <= 3; ++sample) {
    // If sample > 0 Then App.SleepCurrentThread(1000), a second in which the disk works.
    if (sample > 0) AddDiskActivity(seconds[sample - 1].read, seconds[sample - 1].written);
    // The sums start again from zero in each sample because the counters are running totals, not
    // amounts per second.
    int64_t bytesRead = 0, bytesWritten = 0;
    // The same walk serves all the samples, and the previous pass ran it until NextDrive gave
    // null, so it is reset before each pass.
    Call(host, walk, "Reset");
    for (ObjectRef drive = ObjectOf(Call(host, walk, "NextDrive")); drive; drive = ObjectOf(Call(host, walk, "NextDrive"))) {
      // Dim statistics As CFDictionaryKZR = drive.Value(statisticsKey)
      const ObjectRef statistics = ObjectOf(Call(host, drive, "Value", {Value::Object(statisticsKey)}));
      // A drive without statistics adds nothing to the sums, and the walk goes on to the next one.
      if (!statistics) continue;
      bytesRead += Counter(host, statistics, readKey);
      bytesWritten += Counter(host, statistics, writeKey);
    }
    // Sample 0 has no predecessor: it prints nothing and supplies the baseline that second 1 is
    // measured from.
    if (sample > 0) {
      out << "second " << sample << ": " << bytesRead - lastRead << " bytes read, " << bytesWritten - lastWritten
          << " bytes written\n";
    }
    // Stored after the line is printed, and for sample 0 too, so that each line covers one second
    // and not the time since the start.
    lastRead = bytesRead;
    lastWritten = bytesWritten;
  }
  Call(host, walk, "Close");
  return out.str();
}

// The path and name line is printed in every case; the model and clock-frequency lines appear when
// the platform entry has those properties.
std::string PlatformModel(Host& host) {
  const ObjectRef platform = PlatformEntry(host);
  const ObjectRef properties = ObjectOf(Call(host, platform, "Properties"));
  const std::optional<ObjectRef> model = Lookup(host, properties, "model");
  std::ostringstream out;
  out << Text(host.GetProperty(platform, "Path")) << "  " << Text(host.GetProperty(platform, "Name")) << "\n";
  if (model && *model) out << "model: " << CString(host, *model) << " (" << Size(host, *model) << " bytes)\n";
  // If properties.HasKey("clock-frequency") Then ... clock.UInt32Value(0)
  if (const std::optional<ObjectRef> clock = Lookup(host, properties, "clock-frequency"); clock && *clock) {
    out << "clock-frequency: " << LittleEndianUInt32(host, *clock, 0) << " Hz\n";
  }
  return out.str();
}

// properties.Lookup(key, 0).IntegerValue
int64_t IntegerOr0(Host& host, const ObjectRef& properties, const char* key) {
  const std::optional<ObjectRef> value = Lookup(host, properties, key);
  return value ? Int64Value(host, *value) : 0;
}

// Unsigned32(value): a number of 32 bits read unsigned, 2^32 added to a negative one.
int64_t Unsigned32(int64_t number) { return number < 0 ? number + 4294967296 : number; }

// IOUSBDevice is searched for when IOUSBHostDevice matches nothing; the two results are never
// merged. If both searches are empty, the heading reports 0 devices of class IOUSBDevice.
std::string UsbDevices(Host& host) {
  std::string usbClass = "IOUSBHostDevice";
  std::vector<ObjectRef> devices = Elements(host, host.CallModule(kModule, "MatchingServices", {Value::Text(usbClass)}));
  if (devices.empty()) {
    usbClass = "IOUSBDevice";
    devices = Elements(host, host.CallModule(kModule, "MatchingServices", {Value::Text(usbClass)}));
  }
  std::ostringstream out;
  out << devices.size() << " devices of class " << usbClass << " or a class derived from it\n";
  for (const ObjectRef& device : devices) {
    const ObjectRef properties = ObjectOf(Call(host, device, "Properties"));
    // A location with its top bit set can be read as a negative number, so locationID passes
    // through Unsigned32 before Hex: -99483648 becomes 4195483648, which is FA120000 in
    // hexadecimal. A missing property counts as 0.
    out << Hex(IntegerOr0(host, properties, "idVendor")) << ":" << Hex(IntegerOr0(host, properties, "idProduct")) << "  @"
        << Hex(Unsigned32(IntegerOr0(host, properties, "locationID"))) << "  " << Text(host.GetProperty(device, "Name"))
        << "  <" << Text(host.GetProperty(device, "IOClass")) << ">\n";
  }
  return out.str();
}

// Sub ShowTree(node As IORegistryNodeKZR, indent As String)
void ShowTree(Host& host, const ObjectRef& node, const std::string& indent, std::ostringstream& out) {
  std::string name = Text(host.GetProperty(node, "Name"));
  if (name.empty()) name = "(no name)";
  out << indent << name << "  <" << Text(host.GetProperty(node, "IOClass")) << ">";
  // If properties.HasKey("BSD Name") Then line = line + "  " + properties.Value("BSD Name")
  if (auto bsdName = Lookup(host, ObjectOf(Call(host, node, "Properties")), "BSD Name")) out << "  " << StringValue(host, *bsdName);
  out << "\n";
  // Depth first: a child's whole subtree is printed before its next sibling, two spaces deeper
  // than the parent. No visited entries are remembered, so one listed under two parents is printed
  // under both.
  for (const ObjectRef& child : Elements(host, Call(host, node, "Children"))) ShowTree(host, child, indent + "  ", out);
}

// Shows the first driver in matching order and ignores the others; without a driver the output is
// empty.
std::string DriverSubtree(Host& host) {
  const std::vector<ObjectRef> drivers =
      Elements(host, host.CallModule(kModule, "MatchingServices", {Value::Text("IOBlockStorageDriver")}));
  std::ostringstream out;
  if (!drivers.empty()) ShowTree(host, drivers[0], "", out);
  return out.str();
}

std::string AcceleratorStatistics(Host& host) {
  const ObjectRef statistics = ObjectOf(host.CallModule(kModule, "PerformanceStatistics"));
  if (!statistics) return "No accelerator publishes statistics.\n";
  std::vector<std::string> keys = KeyTexts(host, statistics);
  // A CFDictionary promises no order for its keys, so they are sorted to keep the printed lines
  // stable.
  Sort(keys);
  std::ostringstream out;
  // The keys come from this same dictionary, which is why the result of Lookup is dereferenced
  // without a test.
  for (const std::string& key : keys) out << key << " = " << StringValue(host, *Lookup(host, statistics, key)) << "\n";
  return out.str();
}

std::string UnsignedNumbers(Host& host) {
  std::ostringstream out;
  for (const ObjectRef& codec :
       Elements(host, host.CallModule(kModule, "MatchingServices", {Value::Text("IOHDACodecDevice")}))) {
    const std::optional<ObjectRef> vendor = Lookup(host, ObjectOf(Call(host, codec, "Properties")), "IOHDACodecVendorID");
    if (!vendor || !*vendor) continue;
    // The number must be made unsigned before it is split, since division and remainder of a
    // negative one would give negative halves. For example, -2138691578 becomes 2156275718;
    // divided by 65536 that gives 32902 (hexadecimal 8086) for the vendor, with remainder 10246
    // (2806) for the codec.
    const int64_t id = Unsigned32(Int64Value(host, *vendor));
    out << "IOHDACodecVendorID " << StringValue(host, *vendor) << ", read unsigned " << id << ": vendor " << Hex(id / 65536)
        << ", codec " << Hex(id % 65536) << "\n";
  }
  const ObjectRef statistics = ObjectOf(host.CallModule(kModule, "PerformanceStatistics"));
  // The conditional keeps Lookup away from a null dictionary; no statistics, no such key and a
  // null value all end in no line.
  if (const std::optional<ObjectRef> gart = statistics ? Lookup(host, statistics, "gartSizeBytes") : std::nullopt; gart && *gart) {
    out << "gartSizeBytes " << StringValue(host, *gart) << ", read unsigned " << Unsigned32(Int64Value(host, *gart)) << "\n";
  }
  return out.str();
}

// The saves the examples run over besides the bundled sample ("").
const std::string kSample;
// These names go into each ShownRun, by which the test finds both the save and the output shown
// for it, so they must match the reference's markers exactly.
const std::string kMacBookPro10_1 = "MacBookPro10,1-10.7.5-ioreg-l.txt";   // 10.7.5, ioreg -l
const std::string kMacmini6_2 = "Macmini6,2-10.8.2.ioreg";                // 10.8.2, explorer's save
const std::string kMacBookPro12_1 = "MacBookPro12,1-10.12.1-ioreg-l.txt";  // 10.12.1, ioreg -l

}  // namespace

// The list is built on the first call and lives until the program ends, so the pointers that
// TwinOf hands out stay valid. Each entry's name must equal the one in the reference's output
// marker.
const std::vector<ExampleTwin>& ExampleTwins() {
  static const std::vector<ExampleTwin> twins = {
      {"check-loaded", CheckLoaded, {kSample, kMacBookPro10_1}},
      {"unsigned-numbers", UnsignedNumbers, {kMacmini6_2}},
      {"list-disks", ListDisks, {kSample, kMacmini6_2}},
      {"monitor-drives", MonitorDrives, {kSample, kMacmini6_2}},
      {"platform-model", PlatformModel, {kSample, kMacBookPro10_1, kMacBookPro12_1}},
      {"usb-devices", UsbDevices, {kSample, kMacmini6_2}},
      {"walk-subtree", DriverSubtree, {kSample, kMacmini6_2}},
      {"accelerator-statistics", AcceleratorStatistics, {kSample, kMacmini6_2}},
  };
  return twins;
}

// Compares by text, since a string is on the left, and returns a pointer into the shared list that
// the caller must not free.
const ExampleTwin* TwinOf(const std::string& example) {
  for (const ExampleTwin& twin : ExampleTwins()) {
    if (example == twin.name) return &twin;
  }
  return nullptr;
}

// Flattens the list in order, twin by twin and save by save. The order matters to the tests: the
// first example run over a shipped save may be put in a different suite from the later ones, so
// moving a twin can move runs between suites.
std::vector<ShownRun> ExampleRuns() {
  std::vector<ShownRun> runs;
  for (const ExampleTwin& twin : ExampleTwins()) {
    for (const std::string& save : twin.saves) runs.push_back({twin.name, save});
  }
  return runs;
}

}  // namespace kzr::reference_test
