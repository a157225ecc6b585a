// The File Manager stand-in over this machine's file system: FSRefs of paths of any length and
// back, the buffer-size rule, catalog information (node IDs, names, parents, the validity check),
// FSSpecs and the paths the host reads from them, call faults, and the poison every failed call
// leaves in its outputs.
#include <FileManagerStandIn.h>
#include <gtest/gtest.h>
#include <standin/poison.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/files/temporary_folder.h"

namespace kzr::fm {
namespace {

// Armed faults and misuse reports outlive a single test, so both are cleared before and after each
// one. A report still there at TearDown fails the test, so a test that causes misuse on purpose
// must clear it itself. Call counts are not reset here; a test that reads them calls
// ResetCallCounts first.
class FileManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearFaults();
    ClearMisuseReports();
  }
  void TearDown() override {
    ClearFaults();
    for (const std::string& report : MisuseReports()) ADD_FAILURE() << "File Manager misuse: " << report;
    ClearMisuseReports();
  }

  // The FSRef of an object that must exist.
  static FSRef RefOf(const std::string& path) {
    FSRef ref{};
    // EXPECT and not ASSERT, because gtest's ASSERT returns without a value and cannot be used in
    // a function that returns one.
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr) << path;
    return ref;
  }

  static std::string PathMadeOf(const FSRef& ref) {
    std::vector<UInt8> buffer(1 << 16);
    if (FSRefMakePath(&ref, buffer.data(), static_cast<UInt32>(buffer.size())) != noErr) return "<none>";
    return reinterpret_cast<const char*>(buffer.data());
  }

  static UInt32 NodeIDOf(const FSRef& ref) {
    FSCatalogInfo info{};
    EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr), noErr);
    return info.nodeID;
  }

  static std::u16string NameOf(const FSRef& ref) {
    HFSUniStr255 name{};
    // The name is asked for by its pointer, not by a bit of the mask, so kFSCatInfoNone is enough.
    if (FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, &name, nullptr, nullptr) != noErr) return u"<none>";
    // The length counts UTF-16 units and bounds the text; no terminating zero is relied on.
    return std::u16string(reinterpret_cast<const char16_t*>(name.unicode), name.length);
  }

  // An all-zero FSRef is how the parent of the root is given.
  static bool IsAllZero(const FSRef& ref) {
    return std::all_of(std::begin(ref.hidden), std::end(ref.hidden), [](UInt8 byte) { return byte == 0; });
  }

  // Whether the record holds the poison that a failed call leaves in its outputs.
  template <typename Record>
  static bool IsPoison(const Record& record) {
    return standin::IsPoison(&record, sizeof record);
  }

  files::TemporaryFolder folder;
};

// A ref gives back the resolved path, not the text it was made from: the link comes back as its
// target and "dir/../dir/./" as "dir". The comparisons therefore need a temporary folder whose own
// path has no links in it.
TEST_F(FileManagerTest, PathsOfExistingObjectsMakeRefsThatGiveTheirPathsBack) {
  std::string file = folder.MakeFile("file.txt");
  std::string directory = folder.MakeFolder("dir");
  folder.MakeLink("link", "dir");
  Boolean isDirectory = false;
  FSRef ref{};
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(directory.c_str()), &ref, &isDirectory), noErr);
  EXPECT_TRUE(isDirectory);
  EXPECT_EQ(PathMadeOf(ref), directory);
  EXPECT_EQ(PathMadeOf(RefOf(file)), file);
  EXPECT_EQ(PathMadeOf(RefOf(folder.PathOf("link"))), directory) << "links are followed";
  EXPECT_EQ(PathMadeOf(RefOf(folder.PathOf("dir/../dir/./"))), directory);
  EXPECT_EQ(PathMadeOf(RefOf("/")), "/");
}

// Each path fails for its own reason: nothing there, a file with a slash after it, a file used as
// a folder, a link to nothing, a link to itself, no leading slash, no text. All of them give the
// same fnfErr, whereas a null argument gives paramErr.
TEST_F(FileManagerTest, NoRefIsMadeWhereNoObjectIs) {
  folder.MakeFile("file.txt");
  folder.MakeLink("dangling", "nowhere");
  folder.MakeLink("loop", "loop");
  for (const std::string& path : {folder.PathOf("missing"), folder.PathOf("file.txt/"), folder.PathOf("file.txt/x"),
                                  folder.PathOf("dangling"), folder.PathOf("loop"), std::string("relative/path"),
                                  std::string()}) {
    FSRef ref{};
    Boolean isDirectory = false;
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, &isDirectory), fnfErr) << path;
    EXPECT_TRUE(IsPoison(ref)) << path;
    // It was false before the call, so the failed call must have written the poison byte over it.
    EXPECT_EQ(isDirectory, standin::kPoisonByte) << path;
  }
  FSRef ref{};
  EXPECT_EQ(FSPathMakeRef(nullptr, &ref, nullptr), paramErr);
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>("/"), nullptr, nullptr), paramErr);
}

// A buffer too small gets a text of the poison as long as it holds, and nothing past its size.
TEST_F(FileManagerTest, APathNeedsItsLengthAndAZeroByteOfBufferAndAFailureLeavesThePoisonInIt) {
  std::string file = folder.MakeFile("f");
  FSRef ref = RefOf(file);
  // Eight bytes more than the path, all 'x', so that any write past the stated size shows.
  std::vector<UInt8> buffer(file.size() + 8, 'x');
  // With a size of 0 there is no room even for the terminating zero, so the buffer must stay
  // untouched.
  EXPECT_EQ(FSRefMakePath(&ref, buffer.data(), 0), paramErr);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 'x'), static_cast<long>(buffer.size()));
  // Room for the characters but not for the zero byte, one byte short of enough.
  EXPECT_EQ(FSRefMakePath(&ref, buffer.data(), static_cast<UInt32>(file.size())), paramErr);
  // The poison fills size - 1 bytes and a zero byte ends it, so a caller that ignores the error
  // still reads a terminated string.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())),
            std::string(file.size() - 1, static_cast<char>(standin::kPoisonByte)));
  EXPECT_EQ(std::count(buffer.begin() + static_cast<long>(file.size()), buffer.end(), 'x'), 8);
  // One byte more is exactly enough: the path and its zero end at index `file.size()`, and the
  // next byte keeps its 'x'.
  ASSERT_EQ(FSRefMakePath(&ref, buffer.data(), static_cast<UInt32>(file.size() + 1)), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), file);
  EXPECT_EQ(buffer[file.size() + 1], 'x');
  EXPECT_EQ(FSRefMakePath(&ref, nullptr, 100), paramErr);
}

TEST_F(FileManagerTest, ObjectsBeyondTheSystemPathLimitHaveRefsAndTheirPathsNeedABufferAsLong) {
  // Linux takes paths of up to 4096 bytes, its zero byte included, in one call. A depth of 4200
  // passes that, while each name of 200 stays within the 255 allowed for one entry.
  std::string deep = folder.MakeDeepFolder(std::string(200, 'd'), 4200);
  std::string file = folder.MakeFileIn(deep, "leaf.txt");
  FSRef ref = RefOf(file);
  std::vector<UInt8> buffer(4096);
  // A buffer of the system's limit is too small here; PathMadeOf succeeds below because its buffer
  // is larger.
  EXPECT_EQ(FSRefMakePath(&ref, buffer.data(), 4096), paramErr);
  EXPECT_EQ(PathMadeOf(ref), file);
  std::string path;
  ASSERT_TRUE(PathOfRef(&ref, &path));
  EXPECT_EQ(path, file);
  EXPECT_TRUE(ObjectExists(file));
  EXPECT_FALSE(ObjectExists(deep + "/missing"));
}

TEST_F(FileManagerTest, NodeIDsAreTwoForVolumeRootsAndOneOfTheirOwnForEveryOtherObject) {
  FSRef file = RefOf(folder.MakeFile("a"));
  FSRef other = RefOf(folder.MakeFile("b"));
  EXPECT_EQ(NodeIDOf(RefOf("/")), static_cast<UInt32>(fsRtDirID));
  // HFS Plus keeps the IDs below 16 for itself, so an ordinary object must not get one of them.
  EXPECT_GE(NodeIDOf(file), 16u);
  EXPECT_NE(NodeIDOf(file), NodeIDOf(other));
  // The ref is made anew from the path, so the ID has to belong to the object and not to the ref.
  EXPECT_EQ(NodeIDOf(RefOf(folder.PathOf("a"))), NodeIDOf(file)) << "the same object, the same ID";
  FSRef mountPoint{};
  // Runs only where /proc exists; elsewhere the check is skipped and not failed.
  if (FSPathMakeRef(reinterpret_cast<const UInt8*>("/proc"), &mountPoint, nullptr) == noErr) {
    EXPECT_EQ(NodeIDOf(mountPoint), static_cast<UInt32>(fsRtDirID)) << "a mount point is a volume's root";
  }
}

TEST_F(FileManagerTest, ParentsAreTheFoldersHoldingObjectsAndAllZeroForTheRoot) {
  std::string directory = folder.MakeFolder("dir");
  FSRef file = RefOf(folder.MakeFile("dir/file"));
  FSRef parent{};
  ASSERT_EQ(FSGetCatalogInfo(&file, kFSCatInfoNone, nullptr, nullptr, nullptr, &parent), noErr);
  EXPECT_EQ(PathMadeOf(parent), directory);
  FSRef root = RefOf("/");
  // Filled with other bytes first, so the zeros checked below must have been written by the call.
  std::memset(&parent, 0xAB, sizeof parent);
  FSCatalogInfo info{};
  ASSERT_EQ(FSGetCatalogInfo(&root, kFSCatInfoNodeID, &info, nullptr, nullptr, &parent), noErr);
  EXPECT_TRUE(IsAllZero(parent));
  // Input and output are the same record, so the call must read all it needs before it writes or
  // poisons anything.
  FSRef self = file;
  ASSERT_EQ(FSGetCatalogInfo(&self, kFSCatInfoNone, nullptr, nullptr, nullptr, &self), noErr) << "output over input";
  EXPECT_EQ(PathMadeOf(self), directory);
  FSRef mountPoint{};
  if (FSPathMakeRef(reinterpret_cast<const UInt8*>("/proc"), &mountPoint, nullptr) == noErr) {
    ASSERT_EQ(FSGetCatalogInfo(&mountPoint, kFSCatInfoNone, nullptr, nullptr, nullptr, &parent), noErr);
    EXPECT_EQ(PathMadeOf(parent), "/") << "a mount point's parent is the folder holding it";
  }
}

// Linux names are at most 255 bytes, so none takes more than 255 UTF-16 units.
struct NameCase {
  const char* name;
  // The entry name exactly as created on disk, which on Linux need not be valid UTF-8.
  std::string bytes;
  // Not looked at when `result` is an error, as the test then checks for the poison instead.
  std::u16string expected;
  OSErr result;
};

// The two spellings of é must stay apart: C3 A9 gives the single unit 00E9, while "e" with CC 81
// gives two units, 0065 and 0301. The character beyond the basic plane takes four bytes and
// becomes a surrogate pair, so its length is 2. "b" is a literal of its own because the hex escape
// before it would otherwise take it in as a digit.
const NameCase kNameCases[] = {
    {"Ascii", "file.txt", u"file.txt", noErr},
    {"PrecomposedStaysAsOnDisk", "caf\xC3\xA9", u"caf\u00E9", noErr},
    {"DecomposedStaysAsOnDisk", "cafe\xCC\x81", u"cafe\u0301", noErr},
    {"BeyondTheBasicPlane", "\xF0\x9F\x98\x80", u"\U0001F600", noErr},
    {"ControlCharacters", "a\x01\x1F" "b", u"a\x01\x1F" "b", noErr},
    {"NotUTF8", "caf\xE9", u"", paramErr},
    {"TwoHundredFiftyFiveUnits", std::string(255, 'n'), std::u16string(255, u'n'), noErr},
};

// gtest finds this by the argument's type and prints the row's name in place of its raw bytes.
void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }

class FileManagerNameTest : public FileManagerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FileManagerNameTest, NamesAreTheEntryBytesReadAsUTF8) {
  const NameCase& row = GetParam();
  // Making the ref succeeds in every row, the one that is not UTF-8 included; only asking for the
  // name may fail.
  FSRef ref = RefOf(folder.MakeFile(row.bytes));
  HFSUniStr255 name;
  std::memset(&name, 0xEE, sizeof name);
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, &name, nullptr, nullptr), row.result);
  if (row.result != noErr) {
    EXPECT_TRUE(IsPoison(name));
    return;
  }
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name.unicode), name.length), row.expected);
}

// The row names go to gtest unchanged, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Names, FileManagerNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no outputs asked for, the call is a pure check of the ref. The errors tell the cases apart:
// nsvErr for bytes that were never a ref, fnfErr for a ref whose object has gone, paramErr for no
// ref at all.
TEST_F(FileManagerTest, TheValidityCheckAcceptsRefsOfExistingObjectsOnly) {
  std::string file = folder.MakeFile("gone");
  FSRef ref = RefOf(file);
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), noErr);
  FSRef zero{};
  EXPECT_EQ(FSGetCatalogInfo(&zero, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), nsvErr);
  FSRef garbage;
  std::memset(&garbage, 0x5A, sizeof garbage);
  EXPECT_EQ(FSGetCatalogInfo(&garbage, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), nsvErr);
  // Removed after the ref was made, so the check has to look at the file system again and not
  // trust the ref.
  ASSERT_EQ(unlink(file.c_str()), 0);
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), fnfErr);
  EXPECT_EQ(PathMadeOf(ref), "<none>");
  EXPECT_EQ(FSGetCatalogInfo(nullptr, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), paramErr);
}

TEST_F(FileManagerTest, OnlyTheNodeIDBitIsKnownAndItNeedsARecord) {
  FSRef ref = RefOf(folder.path());
  FSCatalogInfo info{};
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID, nullptr, nullptr, nullptr, nullptr), paramErr);
  // One unknown bit fails the whole call, even beside the known one, and the record is poisoned
  // rather than half filled.
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID | 0x2, &info, nullptr, nullptr, nullptr), paramErr);
  EXPECT_TRUE(IsPoison(info));
}

TEST_F(FileManagerTest, FSSpecsNameTheParentAndTheNameAndTheHostReadsThemAsPaths) {
  std::string directory = folder.MakeFolder("dir");
  std::string file = folder.MakeFile("dir/file.txt");
  // 104 characters, more than the 63 an FSSpec name can hold. The spec must still lead back to the
  // full path, so the host cannot rely on the stored name alone.
  std::string longName = folder.MakeFile("dir/" + std::string(100, 'L') + ".txt");
  FSRef directoryRef = RefOf(directory);
  for (const std::string& path : {file, longName, directory, std::string("/")}) {
    FSRef ref = RefOf(path);
    FSSpec location{};
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &location, nullptr), noErr) << path;
    EXPECT_LE(location.name[0], 63);
    std::string specPath;
    ASSERT_TRUE(PathOfSpec(&location, &specPath)) << path;
    EXPECT_EQ(specPath, path);
  }
  FSRef fileRef = RefOf(file);
  FSSpec location{};
  ASSERT_EQ(FSGetCatalogInfo(&fileRef, kFSCatInfoNone, nullptr, nullptr, &location, nullptr), noErr);
  EXPECT_EQ(static_cast<UInt32>(location.parID), NodeIDOf(directoryRef));
  // The name is a Pascal string: its first byte is the length, here 8, and the text starts at
  // index 1.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(location.name + 1), location.name[0]), "file.txt");
  FSRef root = RefOf("/");
  ASSERT_EQ(FSGetCatalogInfo(&root, kFSCatInfoNone, nullptr, nullptr, &location, nullptr), noErr);
  SInt32 parentID = location.parID;  // a copy: the packed field is not aligned
  EXPECT_EQ(parentID, fsRtParID);
}

TEST_F(FileManagerTest, AnFSSpecMayNameAMissingObjectInAnExistingFolderButNoBadName) {
  std::string file = folder.MakeFile("file.txt");
  FSRef ref = RefOf(file);
  FSSpec location{};
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &location, nullptr), noErr);
  std::string path;
  // Only the name is replaced, so the spec keeps pointing to the temporary folder. "missing" could
  // be an entry there and gives a path; an empty name, ".", ".." and a name with a slash could
  // not.
  for (const char* name : {"missing", "", ".", "..", "a/b"}) {
    // The length byte alone ends the name, so what a longer earlier name left behind it does no
    // harm.
    location.name[0] = static_cast<unsigned char>(std::strlen(name));
    std::memcpy(location.name + 1, name, std::strlen(name));
    bool usable = PathOfSpec(&location, &path);
    EXPECT_EQ(usable, std::string(name) == "missing") << name;
    if (usable) {
      EXPECT_EQ(path, folder.PathOf("missing"));
    }
  }
  location.vRefNum = 12;
  EXPECT_FALSE(PathOfSpec(&location, &path));
  EXPECT_FALSE(PathOfSpec(nullptr, &path));
}

TEST_F(FileManagerTest, AnArmedFaultFailsThatCallOnceLeavingThePoisonInEveryOutputAndCallsAreCounted) {
  std::string file = folder.MakeFile("f");
  // Done before RefOf, whose FSPathMakeRef call is therefore one of the two counted at the end.
  ResetCallCounts();
  FSRef ref = RefOf(file);
  // The 2 counts from here: the next call succeeds, the one after it fails, and the third works
  // again because a fault fires once.
  ASSERT_TRUE(FailCall("FSGetCatalogInfo", 2));
  FSRef parent{};
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, nullptr, &parent), noErr);
  // Cleared of the good result, so the poison checked below can only come from the failing call.
  parent = FSRef{};
  FSCatalogInfo info{};
  HFSUniStr255 name{};
  FSSpec location{};
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, &name, &location, &parent), ioErr);
  EXPECT_TRUE(IsPoison(info) && IsPoison(name) && IsPoison(location) && IsPoison(parent));
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, nullptr, &parent), noErr);
  ASSERT_TRUE(FailCall("FSRefMakePath", 1));
  EXPECT_EQ(PathMadeOf(ref), "<none>");
  ASSERT_TRUE(FailCall("FSPathMakeRef", 1));
  FSRef none{};
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(file.c_str()), &none, nullptr), ioErr);
  EXPECT_TRUE(IsPoison(none));
  // One fault for each of the three functions. Failed calls count as calls too, which is why
  // FSGetCatalogInfo stands at 3.
  EXPECT_EQ(InjectedFaultCount(), 3);
  EXPECT_EQ(CallCount("FSGetCatalogInfo"), 3);
  EXPECT_EQ(CallCount("FSPathMakeRef"), 2);
  EXPECT_EQ(CallCount("FSRefMakePath"), 1);
  EXPECT_FALSE(FailCall("FSMakeFSSpec", 1));
  EXPECT_EQ(CallCount("FSMakeFSSpec"), -1);
}

// The poison of a failed call handed back as an FSRef names nothing and is booked as misuse.
TEST_F(FileManagerTest, AnFSRefOfThePoisonHandedInIsMisuse) {
  FSRef poison;
  // A relative path is refused, and the failure is what fills `poison`.
  ASSERT_NE(FSPathMakeRef(reinterpret_cast<const UInt8*>("relative"), &poison, nullptr), noErr);
  std::vector<UInt8> buffer(64);
  // The same nsvErr as for any other garbage, but this pattern shows that a caller went on after
  // an error, so each use is booked as well.
  EXPECT_EQ(FSGetCatalogInfo(&poison, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), nsvErr);
  EXPECT_EQ(FSRefMakePath(&poison, buffer.data(), static_cast<UInt32>(buffer.size())), nsvErr);
  const std::vector<std::string> reports = MisuseReports();
  ASSERT_EQ(reports.size(), 2u);
  // `rfind` with position 0 matches only at the start, so the report must begin with the
  // function's name.
  EXPECT_EQ(reports[0].rfind("FSGetCatalogInfo: ", 0), 0u) << reports[0];
  EXPECT_EQ(reports[1].rfind("FSRefMakePath: ", 0), 0u) << reports[1];
  EXPECT_NE(reports[1].find("is an FSRef of the poison"), std::string::npos) << reports[1];
  EXPECT_EQ(MisuseCount(), 2u);
  // The misuse was intended; left in place, the reports would make TearDown fail the test.
  ClearMisuseReports();
}

}  // namespace
}  // namespace kzr::fm
