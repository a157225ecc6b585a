// "REALLoadGlobalMethod" and the global method it finds, "GetTrueFolderItem(path As String,
// pathMode As Integer) As FolderItem": found by its declaration, missing per configuration; the method
// gives FolderItems for POSIX paths (mode 3) whose folder exists, and nil for anything else.
#include <string>

#include "plugin_side.h"
#include "strings/host_string.h"
#include "support/balanced_books.h"
#include "support/files/temporary_folder.h"

namespace kzr::host {
namespace {

class GlobalMethodTest : public BalancedBooksTest {
 protected:
  // A null module asks for a method that belongs to no module; the tests show that naming a module
  // finds nothing, even with the right declaration.
  void* Load(const char* module, const char* declaration) {
    return EntryAs<REALLoadGlobalMethodProc>(host, "REALLoadGlobalMethod")(module, declaration);
  }
  // Does a new lookup at each use, so every use adds one to the call count of
  // "REALLoadGlobalMethod". The cast relies on this declaration describing the same parameters and
  // result as GetTrueFolderItemProc.
  GetTrueFolderItemProc Method() {
    return reinterpret_cast<GetTrueFolderItemProc>(
        Load(nullptr, "GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem"));
  }
  // The path of the FolderItem the method gives for `path` (UTF-8) in `mode`; "<nil>" for none.
  std::string ItemPath(const std::string& path, int32_t mode, uint32_t encoding = kEncodingUTF8) {
    // The string is made from a byte count rather than up to a zero, because UTF-16 text has zero
    // bytes in it. The reference gives up the string's lock on return, when the path has already
    // been copied out.
    StringRef string = StringRef::Adopt(NewString(path.data(), static_cast<int32_t>(path.size()), encoding));
    ObjectRef item = ObjectRef::Adopt(AsHostObject(Method()(reinterpret_cast<REALstring>(string.get()), mode)));
    return item ? host.GetProperty(item, "NativePath").text() : "<nil>";
  }

  Host host{{.version = 2019.1, .loadPlugin = false}};
  files::TemporaryFolder folder;
};

TEST_F(GlobalMethodTest, TheMethodIsFoundByItsDeclaration) {
  void* method = reinterpret_cast<void*>(Method());
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(Load(nullptr, "gettruefolderitem( PATH as string,pathmode AS integer )  as folderitem"), method);
  // The first six are readable declarations that differ in one place each: a parameter's name, the
  // number of parameters, the result, a type or the method's own name. The last two cannot be read
  // as declarations. None of them is misuse, which is kept for a nil declaration.
  for (const char* other : {"GetTrueFolderItem(p As String, mode As Integer) As FolderItem",
                            "GetTrueFolderItem(path As String, pathModes As Integer) As FolderItem",
                            "GetTrueFolderItem(path As String) As FolderItem",
                            "GetTrueFolderItem(path As String, pathMode As Integer)",
                            "GetTrueFolderItem(path As String, pathMode As String) As FolderItem",
                            "GetFolderItem(path As String, pathMode As Integer) As FolderItem", "not a (declaration",
                            ""}) {
    EXPECT_EQ(Load(nullptr, other), nullptr) << other;
  }
  EXPECT_EQ(Load(nullptr, nullptr), nullptr);
  EXPECT_EQ(TakeHostMisuses(), (std::vector<std::string>{"REALLoadGlobalMethod: (nil) is nil where it takes a declaration"})) << "nil is misuse";
  EXPECT_EQ(Load("FolderItemModule", "GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem"), nullptr);
  // Method and the respelled declaration make two lookups, the loop eight, the nil declaration and
  // the named module one each: twelve, with the refused ones included.
  EXPECT_EQ(host.CallCount("REALLoadGlobalMethod"), 12);
}

TEST_F(GlobalMethodTest, AHostCanLackTheMethodOrTheEntry) {
  Host withoutMethod({.version = 2019.1, .missingMethods = {"GetTrueFolderItem"}, .loadPlugin = false});
  // The entry is there and can be called but finds nothing, while in the second host the entry
  // itself does not resolve. Code that uses a host has to be ready for both.
  EXPECT_EQ(EntryAs<REALLoadGlobalMethodProc>(withoutMethod, "REALLoadGlobalMethod")(
                nullptr, "GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem"),
            nullptr);
  Host withoutEntry({.version = 2019.1, .missingEntries = {"REALLoadGlobalMethod"}, .loadPlugin = false});
  EXPECT_EQ(withoutEntry.Resolve("REALLoadGlobalMethod"), nullptr);
}

TEST_F(GlobalMethodTest, POSIXPathsWhoseFolderExistsGiveFolderItems) {
  std::string file = folder.MakeFile("file.txt");
  EXPECT_EQ(ItemPath(file, 3), file);
  // The file need not exist as long as the folder it would stand in does.
  EXPECT_EQ(ItemPath(folder.PathOf("new.txt"), 3), folder.PathOf("new.txt"));
  // A slash at the end is dropped from the item's path, except for the root, which consists of
  // nothing else.
  EXPECT_EQ(ItemPath(folder.path() + "/", 3), folder.path());
  EXPECT_EQ(ItemPath("/", 3), "/");
  // E9 alone is not valid UTF-8, yet a string marked as UTF-8 is not checked or converted.
  EXPECT_EQ(ItemPath(folder.PathOf("caf\xE9"), 3), folder.PathOf("caf\xE9")) << "a UTF-8 string's bytes as they are";
  const std::string accented = folder.MakeFile("caf\xC3\xA9");
  EXPECT_EQ(ItemPath(accented, 3, kEncodingUTF8), accented);
  EXPECT_EQ(ItemPath(accented, 3, kEncodingASCII), "<nil>") << "read by its encoding, not as UTF-8";
  EXPECT_EQ(ItemPath(file, 3, kEncodingASCII), file) << "an ASCII path";
  // The same byte E9 marked as Latin-1 is a letter, and it is converted to C3 A9, the name of the
  // file made above.
  EXPECT_EQ(ItemPath(folder.PathOf("caf\xE9"), 3, kEncodingWindowsLatin1), accented) << "converted from Latin-1";
  std::u16string wide = u"/tmp";
  // Four units give eight bytes in the machine's own byte order; the length passed is that of the
  // bytes, not of the characters.
  EXPECT_EQ(ItemPath(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2), 3, kEncodingUTF16),
            "/tmp");
}

TEST_F(GlobalMethodTest, OtherModesPathsAndStringsGiveNil) {
  std::string file = folder.MakeFile("file.txt");
  EXPECT_EQ(ItemPath(file, 0), "<nil>");
  EXPECT_EQ(ItemPath(file, 2), "<nil>");
  EXPECT_EQ(ItemPath("relative/file.txt", 3), "<nil>");
  EXPECT_EQ(ItemPath("", 3), "<nil>");
  // Here the folder itself is missing, which is where this differs from the accepted "new.txt".
  EXPECT_EQ(ItemPath(folder.PathOf("nowhere/file.txt"), 3), "<nil>");
  EXPECT_EQ(ItemPath(file + "/child", 3), "<nil>") << "a file holds nothing";
  EXPECT_EQ(Method()(nullptr, 3), nullptr);
  EXPECT_EQ(TakeHostMisuses(), (std::vector<std::string>{"GetTrueFolderItem: (nil) is nil where it takes a path"})) << "nil is misuse";
  int garbage = 0;
  // An address that is no string is noted among the string misuses, apart from the host misuses
  // that a nil path goes to.
  EXPECT_EQ(Method()(reinterpret_cast<REALstring>(&garbage), 3), nullptr);
  EXPECT_EQ(TakeStringMisuses().size(), 1u);
  host.FailCall("GetTrueFolderItem", 1);
  EXPECT_EQ(ItemPath(file, 3), "<nil>");
  EXPECT_EQ(ItemPath(file, 3), file);
  // Six refused paths or modes, the nil, the address that is no string, the failed call and the
  // one that succeeded make ten, so a call counts whatever comes of it.
  EXPECT_EQ(host.CallCount("GetTrueFolderItem"), 10);
}

}  // namespace
}  // namespace kzr::host
