// Every place where a text dump shows an entry is kept as it showed: an entry under several
// parents (one ID) is one entry whose showings keep each its line and, where they differ, its
// properties (ioreg read the entry anew at each place: its retain count and live values
// differ), its subtree below each place too; what the registry holds, and host code receives,
// is the first showing's. Where the dump prints no ids, each place is an entry of its own; the
// trees of two files keep what each showed of the entries they share.
#include "property_makers.h"
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>

#include <algorithm>

namespace kzr::snapshot_test {
namespace {

using snapshot::PropertyDictionary;
using snapshot::PropertyValue;
using snapshot::RegistryModel;
using snapshot::ShownProperties;
using snapshot::Showing;

// "Shared" (id 0x9, with its child "Client") below "A" and again below "B", read there anew.
std::string SharedTwice(bool ids, const std::string& secondIdle = "250") {
  // With `ids` false this returns an empty string, so the same tree is printed with ", retain"
  // straight after the class: `id("0x9")` gives ", id 0x9" or nothing.
  const auto id = [ids](const char* hex) { return ids ? std::string(", id ") + hex : std::string(); };
  // The two places of "Shared" always differ in their retain count (7 and 8) and differ in
  // "HIDIdleTime" only where `secondIdle` is not "100". "Client" is drawn identically both times,
  // so a test can tell a changed entry from an unchanged one below it.
  return "+-o Root  <class IORegistryEntry" + id("0x100000100") + ", retain 15>\n  | {\n  | }\n  | \n"
         "  +-o A  <class IOService" + id("0x2") + ", retain 4>\n  | | {\n  | | }\n  | | \n"
         "  | +-o Shared  <class IOHIDSystem" + id("0x9") + ", retain 7>\n"
         "  |   | {\n  |   |   \"HIDIdleTime\" = 100\n  |   |   \"Name\" = <CENSORED>\n  |   | }\n  |   | \n"
         "  |   +-o Client  <class IOService" + id("0xa") + ", retain 3>\n  |       {\n  |         \"n\" = 1\n  |       }\n  |       \n"
         "  +-o B  <class IOService" + id("0x3") + ", retain 4>\n    | {\n    | }\n    | \n"
         "    +-o Shared  <class IOHIDSystem" + id("0x9") + ", retain 8>\n"
         "      | {\n      |   \"HIDIdleTime\" = " + secondIdle + "\n      |   \"Name\" = <CENSORED>\n      | }\n      | \n"
         "      +-o Client  <class IOService" + id("0xa") + ", retain 3>\n          {\n            \"n\" = 1\n          }\n          \n";
}

class TextShowingsTest : public SnapshotTest {
 protected:
  // Takes pairs of plane and dump text, in the order the loader is to read them; an empty plane
  // names none.
  RegistryModel Read(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<snapshot::SnapshotSource> sources;
    // The number of sources gathered so far goes into the file name (dump0.txt, dump1.txt), so a
    // second dump does not overwrite the first before both are read.
    for (const auto& [plane, text] : files) sources.push_back({WriteTempFile("dump" + std::to_string(sources.size()) + ".txt", text), plane});
    RegistryModel model;
    const std::optional<std::string> error = snapshot::ReadSnapshots(sources, model);
    // An ASSERT cannot be used in a function that returns a value. The message is evaluated only
    // on failure, so `*error` is not touched when there is no error.
    EXPECT_FALSE(error) << *error;
    return model;
  }

  static snapshot::EntryIndex Named(const RegistryModel& model, const std::string& name) {
    // Takes the first entry of that name, which is the only one as long as the dump's ids join the
    // repeated places.
    const auto found = std::find_if(model.entries.begin(), model.entries.end(), [&](const auto& entry) { return entry.name == name; });
    EXPECT_NE(found, model.entries.end()) << name;
    return static_cast<snapshot::EntryIndex>(found - model.entries.begin());
  }

  // The result refers into `model`, so the model has to outlive it; the tests keep theirs in a
  // local variable for that reason.
  static const std::vector<Showing>& ShowingsOf(const RegistryModel& model, snapshot::EntryIndex entry, snapshot::PlaneIndex plane = 0) {
    // Static, so that the reference returned for an entry without a place in the plane stays valid
    // after the call.
    static const std::vector<Showing> kNone;
    const snapshot::PlanePlace* place = model.FindPlace(entry, plane);
    return place ? place->showings : kNone;
  }
};

TEST_F(TextShowingsTest, AnEntryUnderTwoParentsKeepsEachPlaceAsItShowed) {
  const RegistryModel model = Read({{"", SharedTwice(true)}});
  // Seven places are drawn, but "Shared" and "Client" each repeat an id: Root, A, Shared, Client
  // and B remain.
  ASSERT_EQ(model.entries.size(), 5u);
  const snapshot::EntryIndex shared = Named(model, "Shared"), client = Named(model, "Client");
  const snapshot::EntryIndex a = Named(model, "A"), b = Named(model, "B");
  EXPECT_EQ(model.entries[shared].properties, Dictionary({{"HIDIdleTime", Integer(100)}, {"Name", Text("<CENSORED>")}}));
  const std::vector<Showing>& showings = ShowingsOf(model, shared);
  ASSERT_EQ(showings.size(), 2u);
  // The line is kept without its indentation and "+-o " marker. `parentShowing` is an index into
  // the parent's own showings, 0 here because A is drawn once.
  EXPECT_EQ(std::tie(showings[0].parent, showings[0].parentShowing, showings[0].line),
            std::make_tuple(a, 0u, std::string("Shared  <class IOHIDSystem, id 0x9, retain 7>")));
  EXPECT_FALSE(showings[0].properties.has_value()) << "the first showing's are the entry's own";
  EXPECT_EQ(std::tie(showings[1].parent, showings[1].parentShowing, showings[1].line),
            std::make_tuple(b, 0u, std::string("Shared  <class IOHIDSystem, id 0x9, retain 8>")));
  // The second part pairs a key with the text the dump showed for it: "Name" appears there with
  // its unquoted `<CENSORED>`, while the plain number 250 needs no such pair.
  EXPECT_EQ(showings[1].properties, (ShownProperties{Dictionary({{"HIDIdleTime", Integer(250)}, {"Name", Text("<CENSORED>")}}),
                                                     {{"Name", "<CENSORED>"}}}));
  const std::vector<Showing>& clients = ShowingsOf(model, client);
  ASSERT_EQ(clients.size(), 2u);
  // Both showings of "Client" have the same parent entry, so only `parentShowing` tells the one
  // below A (0) from the one below B (1).
  EXPECT_EQ(std::tie(clients[0].parent, clients[0].parentShowing), std::make_tuple(shared, 0u));
  EXPECT_EQ(std::tie(clients[1].parent, clients[1].parentShowing), std::make_tuple(shared, 1u));
  EXPECT_FALSE(clients[1].properties.has_value()) << "shown as the first showing shows them";
  EXPECT_EQ(model.FindPlace(client, 0)->children.size(), 0u);
  // Children are entries, not places: "Client" is listed once although it is drawn below both
  // showings of "Shared".
  EXPECT_EQ(model.FindPlace(shared, 0)->children, std::vector<snapshot::EntryIndex>{client});
}

TEST_F(TextShowingsTest, ShowingsThatShowTheSameKeepNoPropertiesOfTheirOwn) {
  // The property blocks now match while the retain counts still read 7 and 8, so a difference in
  // the line alone must not give the second showing properties.
  const RegistryModel model = Read({{"", SharedTwice(true, "100")}});
  const std::vector<Showing>& showings = ShowingsOf(model, Named(model, "Shared"));
  ASSERT_EQ(showings.size(), 2u);
  EXPECT_FALSE(showings[1].properties.has_value());
}

TEST_F(TextShowingsTest, HostCodeReceivesOneEntryWithItsFirstShowing) {
  // Loads the dump into the registry that the I/O Kit calls below read, where `Read` only fills a
  // model.
  ASSERT_FALSE(snapshot::LoadSnapshots({{WriteTempFile("dump.txt", SharedTwice(true)), ""}}));
  EXPECT_EQ(CountEntriesInPlane("IOService"), 5u);
  const kzr::iokit::EntryRef shared = kzr::iokit::FindEntry(0x9);
  ASSERT_TRUE(shared.IsValid());
  const io_registry_entry_t handle = kzr::iokit::NewEntryHandle(shared);
  CFMutableDictionaryRef properties = nullptr;
  ASSERT_EQ(IORegistryEntryCreateCFProperties(handle, &properties, kCFAllocatorDefault, 0), KERN_SUCCESS);
  CFStringRef key = CFStringCreateWithCString(nullptr, "HIDIdleTime", kCFStringEncodingUTF8);
  // A Get call hands out no reference: the number belongs to `properties` and has to be read
  // before that dictionary is released.
  const auto* idle = static_cast<CFNumberRef>(CFDictionaryGetValue(properties, key));
  int64_t value = 0;
  ASSERT_NE(idle, nullptr);
  CFNumberGetValue(idle, kCFNumberSInt64Type, &value);
  EXPECT_EQ(value, 100);
  CFRelease(key);
  CFRelease(properties);
  io_iterator_t parents = IO_OBJECT_NULL;
  // Properties come from one showing, but both parents, A and B, are still reached from the single
  // entry.
  ASSERT_EQ(IORegistryEntryGetParentIterator(handle, "IOService", &parents), KERN_SUCCESS);
  size_t count = 0;
  while (io_object_t parent = IOIteratorNext(parents)) ++count, IOObjectRelease(parent);
  IOObjectRelease(parents);
  IOObjectRelease(handle);
  EXPECT_EQ(count, 2u);
}

TEST_F(TextShowingsTest, WithoutIdsEachPlaceIsAnEntryOfItsOwn) {
  const RegistryModel model = Read({{"", SharedTwice(false)}});
  // Nothing joins the repeated places now, so "Shared" and "Client" count twice: 5 + 2 = 7.
  ASSERT_EQ(model.entries.size(), 7u);
  for (snapshot::EntryIndex e = 0; e < model.entries.size(); ++e) EXPECT_EQ(ShowingsOf(model, e).size(), 1u) << model.entries[e].name;
}

TEST_F(TextShowingsTest, ACutOffLineThatShowsAnEntryAgainIsAShowingOfIt) {
  const std::string text = SharedTwice(true);
  // Searching from the end finds the place below B, the second one.
  const size_t second = text.rfind("+-o Shared  ");
  // Five characters of ", retain 8" are kept, so the dump ends in ", ret", before the closing
  // bracket, the properties and the second "Client".
  const RegistryModel model = Read({{"", text.substr(0, text.find(", retain 8", second) + 5)}});
  ASSERT_EQ(model.entries.size(), 5u);
  const std::vector<Showing>& showings = ShowingsOf(model, Named(model, "Shared"));
  ASSERT_EQ(showings.size(), 2u);
  // Unlike a complete line, a cut-off one keeps its "+-o " marker; only the indentation is gone.
  EXPECT_EQ(showings[1].line, "+-o Shared  <class IOHIDSystem, id 0x9, ret");
  EXPECT_TRUE(showings[1].cutOff);
  EXPECT_FALSE(showings[1].properties.has_value());
}

TEST_F(TextShowingsTest, TheTreesOfTwoFilesKeepWhatEachShowedOfTheRoot) {
  const std::string service = SharedTwice(true);
  // Root has the same id as in the first file, which joins the two trees, but another retain count
  // and another "IOKitDiagnostics".
  std::string other = "+-o Root  <class IORegistryEntry, id 0x100000100, retain 16>\n  | {\n  |   \"IOKitDiagnostics\" = 2\n  | }\n  | \n"
                      "  +-o C  <class IOService, id 0x20, retain 4>\n      {\n      }\n      \n";
  // Root is written anew to carry a property, and the rest of the tree is taken over from the line
  // of A onwards.
  const RegistryModel model = Read({{"", "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n  | {\n  |   \"IOKitDiagnostics\" = 1\n"
                                         "  | }\n  | \n" + service.substr(service.find("  +-o A"))},
                                    {"IOPower", other}});
  const std::vector<std::string>& planes = model.planes;
  const auto power = static_cast<snapshot::PlaneIndex>(std::find(planes.begin(), planes.end(), "IOPower") - planes.begin());
  // The file read first supplies the entry's own properties: 1, not the 2 of the second file.
  EXPECT_EQ(model.entries[model.root].properties, Dictionary({{"IOKitDiagnostics", Integer(1)}}));
  // Showings are kept per plane, so the second file's Root does not become another showing here.
  ASSERT_EQ(ShowingsOf(model, model.root).size(), 1u);
  EXPECT_FALSE(ShowingsOf(model, model.root)[0].properties.has_value());
  const std::vector<Showing>& inPower = ShowingsOf(model, model.root, power);
  ASSERT_EQ(inPower.size(), 1u);
  EXPECT_EQ(inPower[0].line, "Root  <class IORegistryEntry, id 0x100000100, retain 16>");
  // Even a plane's first showing carries properties when they differ from the entry's own. The
  // second part is empty because the only value is a plain number.
  EXPECT_EQ(inPower[0].properties, (ShownProperties{Dictionary({{"IOKitDiagnostics", Integer(2)}}), {}}));
}

}  // namespace
}  // namespace kzr::snapshot_test
