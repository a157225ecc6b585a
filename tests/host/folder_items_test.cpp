// Host FolderItems: made by "REALFolderItemFromParentFSRef" from a folder's FSRef and a name,
// and by "FolderItemFromFSSpec"; each knows its path whether or not the item exists, host code
// reads "NativePath" and "Exists", and records that name no usable location give nil.
#include <CoreServices/CoreServices.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "objects/object_books.h"
#include "plugin_side.h"
#include "support/balanced_books.h"
#include "support/files/temporary_folder.h"

namespace kzr::host {
namespace {

// FSPathMakeRef needs an item that exists, so a test that wants the FSRef of a vanished folder has
// to take it before removing the folder.
FSRef RefOf(const std::string& path) {
  FSRef ref{};
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr) << path;
  return ref;
}

HFSUniStr255 NameOf(const std::u16string& units) {
  HFSUniStr255 name{};
  name.length = static_cast<UInt16>(units.size());
  // The array holds 255 units of two bytes each, so the copy is capped there, while the length
  // above keeps the full count.
  std::memcpy(name.unicode, units.data(), std::min<size_t>(units.size(), 255) * 2);
  return name;
}

class FolderItemTest : public BalancedBooksTest {
 protected:
  // The entry hands over a locked object, or nil on refusal; Adopt takes that lock as it is, so
  // the result can be tested like a pointer.
  ObjectRef FromParent(const FSRef& parent, const HFSUniStr255& name) {
    auto entry = EntryAs<REALFolderItemFromParentFSRefProc>(host, "REALFolderItemFromParentFSRef");
    return ObjectRef::Adopt(AsHostObject(entry(&parent, &name)));
  }

  std::string PathOf(const ObjectRef& item) { return host.GetProperty(item, "NativePath").utf8(); }
  bool ExistsAt(const ObjectRef& item) { return host.GetProperty(item, "Exists").boolean(); }

  Host host{{.version = 2019.1, .loadPlugin = false}};
  files::TemporaryFolder folder;
};

TEST_F(FolderItemTest, AnItemInAFolderKnowsItsPathWhetherOrNotItExists) {
  std::string file = folder.MakeFile("file.txt");
  FSRef parent = RefOf(folder.path());
  ObjectRef existing = FromParent(parent, NameOf(u"file.txt"));
  // The name comes in as UTF-16 and the path is read as UTF-8: U+00E9 becomes the bytes C3 A9, and
  // the control character U+0001 passes through unchanged.
  ObjectRef missing = FromParent(parent, NameOf(u"caf\u00E9 \u0001.txt"));
  ASSERT_TRUE(existing && missing);
  EXPECT_EQ(host.ClassName(existing), "FolderItem");
  EXPECT_EQ(PathOf(existing), file);
  EXPECT_TRUE(ExistsAt(existing));
  EXPECT_EQ(PathOf(missing), folder.PathOf("caf\xC3\xA9 \x01.txt"));
  EXPECT_FALSE(ExistsAt(missing));
  // The file is created after its item was made, so a true answer now shows that the item did not
  // keep the earlier one.
  folder.MakeFile("caf\xC3\xA9 \x01.txt");
  EXPECT_TRUE(ExistsAt(missing)) << "asked at each read";
  // With the root as parent the path must not get a second slash.
  EXPECT_EQ(PathOf(FromParent(RefOf("/"), NameOf(u"tmp"))), "/tmp");
  EXPECT_THROW(host.SetProperty(existing, "NativePath", Value::Text("/elsewhere")), std::invalid_argument);
  // Reading properties and the refused write leave no lock behind.
  EXPECT_EQ(ObjectLockCount(existing.get()), 1);
}

TEST_F(FolderItemTest, NamesThatCannotStandInAFolderGiveNil) {
  FSRef parent = RefOf(folder.path());
  // None of these can be one path component: no name at all, the two names that stand for folders
  // themselves, a slash, a zero unit, and a high surrogate without its partner. The string with
  // the zero is built with its length, since otherwise it would end at "a".
  const std::u16string kBadNames[] = {u"", u".", u"..", u"a/b", std::u16string(u"a\0b", 3), u"\xD800" u"x"};
  for (const std::u16string& name : kBadNames) {
    EXPECT_FALSE(FromParent(parent, NameOf(name))) << name.size() << " units";
  }
  // 255 units is the longest name accepted. The length is then set to 256 by hand, one more than
  // the array can hold, so it must be refused by the length before the units are read.
  HFSUniStr255 tooLong = NameOf(std::u16string(255, u'n'));
  EXPECT_TRUE(FromParent(parent, tooLong));
  tooLong.length = 256;
  EXPECT_FALSE(FromParent(parent, tooLong));
}

TEST_F(FolderItemTest, AParentThatIsNoExistingFolderGivesNil) {
  FSRef file = RefOf(folder.MakeFile("file.txt"));
  FSRef gone = RefOf(folder.MakeFolder("gone"));
  ASSERT_EQ(rmdir(folder.PathOf("gone").c_str()), 0);
  FSRef zero{};
  // Three parents that fail for different reasons: an existing item that is a file, an FSRef that
  // was valid until its folder was removed, and one that is all zero. They give nil without
  // counting as misuse.
  for (const FSRef& parent : {file, gone, zero}) EXPECT_FALSE(FromParent(parent, NameOf(u"child")));
  auto entry = EntryAs<REALFolderItemFromParentFSRefProc>(host, "REALFolderItemFromParentFSRef");
  // Both arguments are nil, yet one misuse is noted, for the parent, because the call ends there.
  EXPECT_EQ(entry(nullptr, nullptr), nullptr);
  EXPECT_EQ(TakeHostMisuses(), (std::vector<std::string>{"REALFolderItemFromParentFSRef: (nil) is nil where it takes an FSRef"})) << "nil is misuse";
}

TEST_F(FolderItemTest, AnFSSpecGivesTheItemItNames) {
  // An FSSpec has room for a name of 63 bytes, so one of 90 cannot be carried whole. The path must
  // come from the item that is found, not from the name in the record.
  std::string file = folder.MakeFile(std::string(90, 'L'));
  FSRef ref = RefOf(file);
  FSSpec location{};
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &location, nullptr), noErr);
  auto entry = EntryAs<FolderItemFromFSSpecProc>(host, "FolderItemFromFSSpec");
  ObjectRef item = ObjectRef::Adopt(AsHostObject(entry(&location)));
  ASSERT_TRUE(item);
  EXPECT_EQ(PathOf(item), file);
  EXPECT_TRUE(ExistsAt(item));
  FSSpec garbage;
  // A record filled with one byte value names no item and gives plain nil, unlike a nil pointer,
  // which is noted as misuse.
  std::memset(&garbage, 0x7F, sizeof garbage);
  EXPECT_EQ(entry(&garbage), nullptr);
  EXPECT_EQ(entry(nullptr), nullptr);
  EXPECT_EQ(TakeHostMisuses(), (std::vector<std::string>{"FolderItemFromFSSpec: (nil) is nil where it takes an FSSpec"})) << "nil is misuse";
  EXPECT_EQ(host.CallCount("FolderItemFromFSSpec"), 3);
}

TEST_F(FolderItemTest, EachEntryCanBeMissingOrFailing) {
  Host lacking({.version = 2019.1, .missingEntries = {"REALFolderItemFromParentFSRef", "FolderItemFromFSSpec"},
                .loadPlugin = false});
  EXPECT_EQ(lacking.Resolve("REALFolderItemFromParentFSRef"), nullptr);
  EXPECT_EQ(lacking.Resolve("FolderItemFromFSSpec"), nullptr);
  // Another Host was constructed above, so the fixture's host is made the active one again before
  // its entries are called.
  host.Activate();
  // Just the next call fails; the one after it, with the same arguments, succeeds.
  host.FailCall("REALFolderItemFromParentFSRef", 1);
  EXPECT_FALSE(FromParent(RefOf(folder.path()), NameOf(u"x")));
  EXPECT_TRUE(FromParent(RefOf(folder.path()), NameOf(u"x")));
}

}  // namespace
}  // namespace kzr::host
