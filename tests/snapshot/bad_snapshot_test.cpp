// Bad snapshots end the load with one message that names the file and what is wrong, and leave
// the registry as it was. Each bad file is made here, in the test's temporary folder.
#include "snapshot_fixture.h"

#include <snapshot/keyed_archive_writer.h>
#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>
#include <snapshot/synthetic_registry.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unistd.h>

namespace kzr::snapshot_test {
namespace {

using snapshot::KeyedArchiveWriter;
using snapshot::SnapshotSource;
using Members = std::vector<std::pair<std::string, KeyedArchiveWriter::Ref>>;

// Makes faulty snapshots, loads each one on top of a good registry, and checks both the message
// and that the good registry is still there. The string helpers build XML lists by hand, while
// SaveWith and TwoEntries start from a valid archive or model and spoil one thing in it. A row of
// kCases holds a function and not finished sources, because the files can be written only once a
// test object with its temporary folder exists. The test calls that function after the good load
// and looks for the row's phrase in the error.
std::string IoregXml(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + entries + "\n</plist>\n";
}

// `more` is pasted as raw XML inside the entry's dict, so it must consist of whole key and value
// pairs. Neither it nor the name is escaped.
std::string XmlEntry(const std::string& name, int64_t id, const std::string& more = "") {
  return "<dict><key>IORegistryEntryName</key><string>" + name + "</string><key>IOObjectClass</key><string>IOService</string>"
         "<key>IORegistryEntryID</key><integer>" + std::to_string(id) + "</integer>" + more + "</dict>";
}

// A save with one root entry whose members `change` may alter, and the list of entries.
std::string SaveWith(const std::function<void(KeyedArchiveWriter&, Members&, std::vector<KeyedArchiveWriter::Uid>&)>& change) {
  KeyedArchiveWriter archive;
  auto& plist = archive.Plist();
  Members root = {{"name", archive.Reference(archive.String("Root"))},
                  {"inheritance", archive.Reference(archive.Array({archive.String("IORegistryEntry")}, false))},
                  {"entryTag", plist.Integer(1)},
                  {"isRegistryRoot", plist.Boolean(true)}};
  // The root's UID is reserved before `change` runs, so the callback can extend the list of
  // entries, and the object is placed afterwards, when its members are final. Placing it earlier
  // would lose what the callback alters.
  std::vector<KeyedArchiveWriter::Uid> entries = {archive.Reserve()};
  change(archive, root, entries);
  archive.Place(entries[0], archive.Object({"RexRegistryEntry", "NSObject"}, root));
  const auto store = archive.Archive(archive.Object({"RexDataStore", "NSObject"},
                                                    {{"registryEntries", archive.Reference(archive.Array(entries, true))}}));
  return archive.Finish(store);
}

// Replaces a member in place where the key exists, so the object does not get the same key twice:
// "isRegistryRoot" is overwritten, whereas "properties", which SaveWith does not set, is appended.
void SetMember(Members& members, const std::string& key, KeyedArchiveWriter::Ref value) {
  for (auto& member : members) {
    if (member.first == key) {
      member.second = value;
      return;
    }
  }
  members.emplace_back(key, value);
}

// Three entries are needed because indexes 1 and 2 are changed and the root at 0 keeps its own ID.
// With `cycle`, entry 2 also lists entry 1, which already stands above it, as a child in plane 0,
// and that closes the loop.
snapshot::RegistryModel TwoEntries(uint64_t firstId, uint64_t secondId, bool cycle) {
  snapshot::RegistryModel model = snapshot::MakeSyntheticRegistry({3, 1, 0, 0});
  model.entries[1].id = firstId;
  model.entries[2].id = secondId;
  if (cycle) model.PlaceOf(2, 0).children.push_back(1);
  return model;
}

// Declared ahead because MakeSources names the class, while the class itself needs BadCase as its
// parameter type.
class BadSnapshotTest;
using MakeSources = std::function<std::vector<SnapshotSource>(BadSnapshotTest&)>;

struct BadCase {
  const char* name;
  MakeSources make;
  const char* phrase;  // what the message says is wrong
};

// googletest finds this overload by the argument's type and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const BadCase& bad, std::ostream* out) { *out << bad.name; }

// The helpers are public because the lambdas of kCases are not members of the fixture.
class BadSnapshotTest : public SnapshotTest, public testing::WithParamInterface<BadCase> {
 public:
  std::vector<SnapshotSource> One(const std::string& bytes) { return {{WriteTempFile("bad.snapshot", bytes), ""}}; }
  std::string File(const std::string& name, const std::string& bytes) { return WriteTempFile(name, bytes); }
  std::string Path(const std::string& name) const { return TempPath(name); }
};

const BadCase kCases[] = {
    {"NotASnapshot", [](BadSnapshotTest& t) { return t.One("\nthis is no property list\n"); }, "line 2: not a registry snapshot"},
    {"Empty", [](BadSnapshotTest& t) { return t.One(""); }, "the file is empty"},
    {"TruncatedSave",
     [](BadSnapshotTest& t) {
       const std::string save = snapshot::IoregSaveBytes(snapshot::MakeSyntheticRegistry({50, 4, 0, 0}));
       return t.One(save.substr(0, save.size() / 2));
     },
     "damaged binary property list"},
    {"TruncatedXml",
     [](BadSnapshotTest& t) {
       const auto xml = snapshot::IoregPlistBytes(snapshot::MakeSyntheticRegistry({50, 4, 0, 0}), "IOService", snapshot::PlistForm::Xml);
       return t.One(xml->substr(0, xml->size() * 3 / 5));
     },
     "truncated XML property list"},
    {"TruncatedXmlAfterAPrompt",
     [](BadSnapshotTest& t) {
       const auto xml = snapshot::IoregPlistBytes(snapshot::MakeSyntheticRegistry({50, 4, 0, 0}), "IOService", snapshot::PlistForm::Xml);
       return t.One("mac:~ user$ ioreg -a\n" + xml->substr(0, xml->size() * 3 / 5));
     },
     "truncated XML property list"},
    {"PropertyListInsideALineOfText",
     [](BadSnapshotTest& t) {
       std::string xml = IoregXml(XmlEntry("A", 5));
       std::replace(xml.begin(), xml.end() - 1, '\n', ' ');
       return t.One("Here is my registry, as ioreg -a gave it: " + xml);
     },
     "not a property list (malformed XML)"},
    {"NameOfWrongType",
     [](BadSnapshotTest& t) { return t.One(IoregXml("<dict><key>IORegistryEntryName</key><integer>7</integer></dict>")); },
     "IORegistryEntryName is not a string"},
    {"TopNeitherEntryNorArray", [](BadSnapshotTest& t) { return t.One(IoregXml("<string>Root</string>")); },
     "neither an entry nor an array"},
    {"PlistChildListNotAnArray",
     [](BadSnapshotTest& t) { return t.One(IoregXml(XmlEntry("A", 5, "<key>IORegistryEntryChildren</key><dict/>"))); },
     "IORegistryEntryChildren is not an array"},
    {"SaveChildListNotAnArray",
     [](BadSnapshotTest& t) {
       return t.One(SaveWith([](KeyedArchiveWriter& archive, Members& root, auto&) {
         SetMember(root, "childrenInPlanes", archive.Reference(archive.Dictionary({{archive.String("IOService"), archive.String("x")}})));
       }));
     },
     "the child list of plane IOService is not an array"},
    {"DanglingUid",
     [](BadSnapshotTest& t) {
       return t.One(SaveWith([](KeyedArchiveWriter&, Members&, std::vector<KeyedArchiveWriter::Uid>& entries) { entries.push_back(9999); }));
     },
     "dangling UID reference 9999"},
    {"NoRoot",
     [](BadSnapshotTest& t) {
       return t.One(SaveWith([](KeyedArchiveWriter& archive, Members& root, auto&) { SetMember(root, "isRegistryRoot", archive.Plist().Boolean(false)); }));
     },
     "no entry is the registry root"},
    {"PropertiesNotADictionary",
     [](BadSnapshotTest& t) {
       return t.One(SaveWith([](KeyedArchiveWriter& archive, Members& root, auto&) {
         SetMember(root, "properties", archive.Plist().Data(IoregXml("<array/>")));
       }));
     },
     "properties are not a dictionary"},
    {"Cycle", [](BadSnapshotTest& t) { return t.One(snapshot::IoregSaveBytes(TwoEntries(7, 8, true))); }, "form a cycle in plane IOService"},
    {"SaveWithTwoEntriesOfOneId", [](BadSnapshotTest& t) { return t.One(snapshot::IoregSaveBytes(TwoEntries(7, 7, false))); },
     "two entries have ID 7"},
    {"PlistWithTwoEntriesOfOneId",
     [](BadSnapshotTest& t) { return t.One(IoregXml("<array>" + XmlEntry("A", 7) + XmlEntry("B", 7) + "</array>")); },
     "two entries have ID 7"},
    {"NestedTooDeeply",
     [](BadSnapshotTest& t) {
       std::string nested;
       for (int i = 0; i < 600; ++i) nested = "<array>" + nested + "</array>";
       return t.One(IoregXml(nested));
     },
     "nested more than 512 deep"},
    {"TooLarge",
     [](BadSnapshotTest& t) {
       const std::string path = t.File("huge.ioreg", "bplist00");
       EXPECT_EQ(truncate(path.c_str(), 200'000'000), 0);
       return std::vector<SnapshotSource>{{path, ""}};
     },
     "the file has 200000000 bytes, more than the 134217728"},
    {"Folder", [](BadSnapshotTest& t) { return std::vector<SnapshotSource>{{t.Path(""), ""}}; }, "neither a regular file nor a stream"},
    {"Missing", [](BadSnapshotTest& t) { return std::vector<SnapshotSource>{{t.Path("absent.ioreg"), ""}}; }, "cannot open the file"},
    {"PlaneNamedForASave",
     [](BadSnapshotTest& t) {
       return std::vector<SnapshotSource>{{t.File("s.ioreg", snapshot::IoregSaveBytes(snapshot::MakeSyntheticRegistry({5, 2, 0, 0}))), "IOUSB"}};
     },
     "takes no plane name"},
    {"PlaneGivenTwice",
     [](BadSnapshotTest& t) {
       return std::vector<SnapshotSource>{{t.File("a.plist", IoregXml(XmlEntry("A", 5))), ""}, {t.File("b.plist", IoregXml(XmlEntry("B", 6))), ""}};
     },
     "plane IOService is given by an earlier file too"},
};

TEST_P(BadSnapshotTest, LoadNamesTheFileAndTheFaultAndKeepsTheRegistry) {
  // The good registry has 40 entries, a number that none of the bad sources would leave behind, so
  // the count at the end reveals a partial or completed load.
  ASSERT_FALSE(snapshot::LoadSnapshots({{File("good.ioreg", snapshot::IoregSaveBytes(snapshot::MakeSyntheticRegistry({40, 3, 0, 0}))), ""}})
                   .has_value());
  const std::vector<SnapshotSource> sources = GetParam().make(*this);
  const std::optional<std::string> error = snapshot::LoadSnapshots(sources);
  ASSERT_TRUE(error.has_value());
  // rfind with position 0 can match at the very start only, so this checks that the message begins
  // with the path.
  EXPECT_EQ(error->rfind(sources.back().path + ": ", 0), 0u) << *error;
  EXPECT_NE(error->find(GetParam().phrase), std::string::npos) << *error;
  EXPECT_EQ(kzr::iokit::EntryCount(), 40u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSnapshotTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kzr::snapshot_test
