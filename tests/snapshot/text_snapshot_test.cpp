// A registry written in every form the loader reads (save, binary and XML `ioreg -a`, `ioreg -l`
// text) reads back as the same registry, properties included; text dumps as people share
// them (every plane in one file, one plane alone, CRLF line ends, saved from a web page, from
// older ioreg) read as the dump they show.
#include "sample_description.h"
#include "snapshot_fixture.h"

#include <snapshot/data_as_text.h>
#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>
#include <snapshot/synthetic_registry.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <tuple>

namespace kzr::snapshot_test {
namespace {

using snapshot::RegistryModel;

// What an entry met in a walk of a plane holds besides what WalkModel shows.
struct EntryContent {
  snapshot::PropertyValue properties;
  uint32_t retainCount;
  uint32_t busyState;
  // Equality takes in all three fields, so EXPECT_EQ on two vectors of contents checks properties,
  // retain count and busy state entry by entry.
  bool operator==(const EntryContent&) const = default;
};

// GoogleTest calls this when a comparison fails. It gives only the number of properties, so two
// contents that differ in one property's value print alike. `properties` must hold a dictionary.
void PrintTo(const EntryContent& content, std::ostream* out) {
  *out << "{retain " << content.retainCount << ", busy " << content.busyState << ", "
       << content.properties.As<snapshot::PropertyDictionary>()->size() << " properties}";
}

// Contents come in the order of the walk, not of model.entries, so two models that number their
// entries differently can still be compared.
std::vector<EntryContent> ContentsInWalk(const RegistryModel& model, const std::string& plane) {
  std::vector<EntryContent> contents;
  for (snapshot::EntryIndex entry : EntriesInWalk(model, plane)) {
    contents.push_back({model.entries[entry].properties, model.entries[entry].retainCount, model.entries[entry].busyState});
  }
  return contents;
}

enum class Form { kSave, kBinary, kXml, kText };
// Indexed by the value of Form, so the names must stay in the enum's order.
const char* const kFormNames[] = {"Save", "Binary", "Xml", "Text"};

// The save writer takes no plane, while the other three are given IOService, the plane the test
// compares. A writer that gives nothing yields an empty string.
std::string BytesOf(const RegistryModel& model, Form form) {
  switch (form) {
    case Form::kSave: return snapshot::IoregSaveBytes(model);
    case Form::kBinary: return snapshot::IoregPlistBytes(model, "IOService", snapshot::PlistForm::Binary).value_or("");
    case Form::kXml: return snapshot::IoregPlistBytes(model, "IOService", snapshot::PlistForm::Xml).value_or("");
    case Form::kText: return snapshot::IoregTextBytes(model, "IOService").value_or("");
  }
  return "";
}

// Holds a function rather than a model, so a registry is built when its test runs, not when the
// parameters are listed.
struct Registry {
  const char* name;
  RegistryModel (*make)();
};

void PrintTo(const Registry& registry, std::ostream* out) { *out << registry.name; }
void PrintTo(Form form, std::ostream* out) { *out << kFormNames[static_cast<int>(form)]; }

// The names become parts of test names, so each must be unique and hold only letters, digits or
// underscores.
const Registry kRegistries[] = {
    {"Sample", [] { return gen::MakeSampleRegistry(); }},
    {"Broad", [] { return snapshot::MakeSyntheticRegistry({1000, 8, 0, 0}); }},
    {"WideNode", [] { return snapshot::MakeSyntheticRegistry({500, 4, 0, 120}); }},
    {"Chain", [] { return snapshot::MakeSyntheticRegistry({200, 1, 0, 0}); }},
    {"WithProperties", [] { return snapshot::MakeSyntheticRegistry({600, 6, 0, 0, 7}); }},
};

// XML property lists (`ioreg -a` XML, and each entry's properties in a save) hold dates in whole seconds.
void DatesInWholeSeconds(snapshot::PropertyValue& value) {
  // floor rounds down on both sides of zero: 12.75 becomes 12 and -0.5 becomes -1, where a cast to
  // an integer would give 0.
  if (auto* date = value.As<snapshot::PropertyDate>()) date->secondsSince2001 = std::floor(date->secondsSince2001);
  if (auto* array = value.As<snapshot::PropertyArray>()) std::for_each(array->begin(), array->end(), DatesInWholeSeconds);
  // Arrays and dictionaries are followed to any depth and changed in place; only a member's value
  // is visited, its key stays.
  if (auto* members = value.As<snapshot::PropertyDictionary>()) {
    for (auto& member : *members) DatesInWholeSeconds(member.second);
  }
}

// Text cannot tell how many NUL bytes follow the last text of data that ioreg prints as texts.
void AtTextPrecision(RegistryModel& model) {
  for (snapshot::ModelEntry& entry : model.entries) snapshot::CutToTextPrecision(entry.properties);
}

class EveryFormTest : public SnapshotTest, public testing::WithParamInterface<std::tuple<Registry, Form>> {};

TEST_P(EveryFormTest, ReadsBackTheRegistryWrittenWithItsProperties) {
  const auto& [registry, form] = GetParam();
  RegistryModel written = registry.make();
  const std::string path = WriteTempFile("registry.snapshot", BytesOf(written, form));
  if (form == Form::kSave || form == Form::kXml) std::for_each(written.entries.begin(), written.entries.end(), [](auto& entry) { DatesInWholeSeconds(entry.properties); });
  RegistryModel read;
  std::vector<std::string> warnings;
  const std::optional<std::string> error = snapshot::ReadSnapshots({{path, ""}}, read, &warnings);
  ASSERT_FALSE(error) << *error;
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  if (form == Form::kText) {
    AtTextPrecision(written);
    AtTextPrecision(read);
  }
  EXPECT_EQ(WalkModel(read, "IOService"), WalkModel(written, "IOService"));
  EXPECT_EQ(ContentsInWalk(read, "IOService"), ContentsInWalk(written, "IOService"));
  ASSERT_FALSE(snapshot::LoadSnapshots({{path, ""}}));
  EXPECT_EQ(WalkRegistry("IOService"), WalkModel(written, "IOService"));
}

// Five registries by four forms make 20 tests, with names ending in, for example, "Sample_Save" or
// "Chain_Text".
INSTANTIATE_TEST_SUITE_P(RegistriesAndForms, EveryFormTest,
                         testing::Combine(testing::ValuesIn(kRegistries), testing::Values(Form::kSave, Form::kBinary, Form::kXml, Form::kText)),
                         [](const testing::TestParamInfo<std::tuple<Registry, Form>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + kFormNames[static_cast<int>(std::get<1>(info.param))];
                         });

class TextDumpTest : public SnapshotTest {
 protected:
  std::string SampleText(const std::string& plane) const { return snapshot::IoregTextBytes(sample_, plane).value_or(""); }

  // Reads `text` as the only snapshot (shown in `plane`); fails the test where it does not load.
  RegistryModel Read(const std::string& text, const std::string& plane = "") {
    RegistryModel model;
    const std::optional<std::string> error = snapshot::ReadSnapshots({{WriteTempFile("dump.txt", text), plane}}, model);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return a model. After a failed load the test goes on with whatever the model holds.
    EXPECT_FALSE(error) << *error;
    return model;
  }

  // The plane as in the sample, its data compared as the text shows it.
  void ExpectPlaneAsInTheSample(RegistryModel read, const std::string& plane) const {
    SCOPED_TRACE(plane);
    RegistryModel sample = sample_;
    AtTextPrecision(sample);
    AtTextPrecision(read);
    EXPECT_EQ(WalkModel(read, plane), WalkModel(sample, plane));
    EXPECT_EQ(ContentsInWalk(read, plane), ContentsInWalk(sample, plane));
  }

  const RegistryModel sample_ = gen::MakeSampleRegistry();
};

TEST_F(TextDumpTest, TreesAfterPlaneLinesLoadIntoTheirPlanesJoinedByTheirIds) {
  std::string text;
  // Each tree follows a line such as "IOUSB:", which tells the loader its plane, as Read passes no
  // plane here.
  for (const char* plane : {"IOService", "IODeviceTree", "IOUSB", "IOPower"}) text += std::string(plane) + ":\n" + SampleText(plane) + "\n";
  const RegistryModel read = Read(text);
  for (const char* plane : {"IOService", "IODeviceTree", "IOUSB", "IOPower"}) ExpectPlaneAsInTheSample(read, plane);
  ASSERT_FALSE(snapshot::LoadSnapshots({{TempPath("dump.txt"), ""}}));
  // An entry shown in several planes must count once. Were the trees not joined by id, the
  // registry would hold more entries than the sample.
  EXPECT_EQ(kzr::iokit::EntryCount(), sample_.entries.size());
}

TEST_F(TextDumpTest, OnePlaneAloneLoadsIntoThePlaneTheArgumentNames) {
  ExpectPlaneAsInTheSample(Read(SampleText("IOUSB"), "IOUSB"), "IOUSB");
  const std::string textPath = WriteTempFile("usb.txt", SampleText("IOUSB"));
  ASSERT_FALSE(snapshot::LoadSnapshots({{WriteTempFile("s.ioreg", snapshot::IoregSaveBytes(sample_)), ""}}));
  // Taken before the next load, since WalkRegistry reads whatever the registry holds at the time
  // of the call.
  const std::vector<WalkedEntry> fromSave = WalkRegistry("IOUSB");
  ASSERT_FALSE(snapshot::LoadSnapshots({snapshot::ParseSnapshotArgument("IOUSB=" + textPath)}));
  EXPECT_EQ(WalkRegistry("IOUSB"), fromSave);
}

// The search goes on behind the inserted text, so a `to` that contains `from` ("&" to "&amp;",
// "\n" to "\r\n") is not replaced again. `from` must not be empty, as an empty one matches at
// every position and the loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

TEST_F(TextDumpTest, CrlfLineEndsAndTextSavedFromAWebPageReadAsTheDump) {
  const std::string text = SampleText("IOService");
  ExpectPlaneAsInTheSample(Read(Replaced(text, "\n", "\r\n")), "IOService");
  // "&" is replaced first; done later, it would turn the "&lt;" already made into "&amp;lt;".
  const std::string escaped = Replaced(Replaced(Replaced(Replaced(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;"), "\"", "&quot;");
  ASSERT_NE(escaped.find("  &lt;class IOPlatformExpertDevice, "), std::string::npos);
  ExpectPlaneAsInTheSample(Read(escaped), "IOService");
}

// The line as ioreg of 10.5 prints it: no id, "retain count N" and (as with -x) numbers in hex.
std::string AsOlderIoregPrintsIt(std::string line) {
  const size_t id = line.find(", id 0x");
  // The search starts two characters on, past the comma that opens ", id", and stops at the next
  // comma or ">". So ", id 0x1a, registered" leaves ", registered".
  if (id != std::string::npos) line.erase(id, line.find_first_of(",>", id + 2) - id);
  line = Replaced(line, ", retain ", ", retain count ");
  // The last `" = ` ends the key, and the value starts four characters on. Only a value made
  // wholly of decimal digits is rewritten, so strings, lists and dictionaries stay as they are.
  const size_t equals = line.rfind("\" = ");
  const bool number = equals != std::string::npos && equals + 4 < line.size() &&
                      line.find_first_not_of("0123456789", equals + 4) == std::string::npos;
  if (!number) return line;
  char hex[32];
  // `"IOCPUNumber" = 0` becomes 0x0, and 255 would become 0xff. The longest result, "0x" with 16
  // digits and the end mark, takes 19 of the 32 bytes.
  std::snprintf(hex, sizeof hex, "0x%llx", std::stoull(line.substr(equals + 4)));
  return line.substr(0, equals + 4) + hex;
}

// The dump reads as the same tree with the same properties; its entries take IDs of their own.
TEST_F(TextDumpTest, OlderIoregReadsAsTheSameTree) {
  std::istringstream lines(SampleText("IOService"));
  std::string older;
  for (std::string line; std::getline(lines, line);) older += AsOlderIoregPrintsIt(line) + "\n";
  // These three checks prove that the rewriting took hold; without them the test could pass on a
  // dump still in the newer form.
  ASSERT_NE(older.find("\"IOCPUNumber\" = 0x0"), std::string::npos);
  ASSERT_NE(older.find(", retain count 9>"), std::string::npos);
  ASSERT_EQ(older.find(", id 0x"), std::string::npos);
  ExpectPlaneAsInTheSample(Read(older), "IOService");
}

}  // namespace
}  // namespace kzr::snapshot_test
