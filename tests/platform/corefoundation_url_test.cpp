// CFURL: which texts make URLs, escapes added and taken out, references resolved against their
// bases, last path components and parent URLs, POSIX paths, and FSRefs of the objects that file
// URLs name.
#include <FileManagerStandIn.h>

#include <string>
#include <vector>

#include "corefoundation_books.h"
#include "support/files/temporary_folder.h"

namespace kzr::cf::testing {
namespace {

// Checks CFURL from text to file system: which strings, bytes and paths make URLs, how references
// resolve, how paths are split, and which URLs lead to real objects. The helpers wrap creation in
// owners and turn results into plain strings, with markers such as "<no URL>" standing for null,
// so a missing result can be compared like any other. Tables hold the resolution and path
// component cases. Retain counts, armed faults and misuse reports are used to check ownership and
// failure.
Owned<CFURLRef> MakeURL(const char* text, CFURLRef base = nullptr) {
  Owned<CFStringRef> string = MakeString(text);
  return Owned<CFURLRef>(CFURLCreateWithString(nullptr, string.get(), base));
}

Owned<CFURLRef> PathURL(const std::string& path, bool isDirectory = false) {
  Owned<CFStringRef> string = MakeString(path.c_str());
  return Owned<CFURLRef>(CFURLCreateWithFileSystemPath(nullptr, string.get(), kCFURLPOSIXPathStyle, isDirectory));
}

// The marker lets a table row expect a null URL, and keeps CFURLGetString from being called on
// null.
std::string TextOf(CFURLRef url) { return url ? Utf8Of(CFURLGetString(url)) : "<no URL>"; }

std::string AbsoluteTextOf(CFURLRef url) {
  Owned<CFURLRef> absolute(CFURLCopyAbsoluteURL(url));
  return TextOf(absolute.get());
}

// The result is copied into a std::string before the buffer goes out of scope. With resolve false
// the base is left out, so a relative URL gives just its own path.
std::string PathOf(CFURLRef url, bool resolve = true) {
  UInt8 buffer[1024];
  return CFURLGetFileSystemRepresentation(url, resolve, buffer, sizeof buffer) ? reinterpret_cast<char*>(buffer)
                                                                               : "<no path>";
}

TEST_F(CFTest, OnlyTextOfURLCharactersMakesAURLFromAString) {
  // Empty text is accepted because an empty reference is legal; it stands for the base itself.
  for (const char* text : {"file:///tmp/a%20b", "http://example.com/x?y=1#z", "relative/path", "", "mailto:a@b"}) {
    Owned<CFURLRef> url = MakeURL(text);
    ASSERT_TRUE(url) << text;
    EXPECT_EQ(TextOf(url.get()), text);
    EXPECT_EQ(CFGetTypeID(url.get()), CFURLGetTypeID());
  }
  // The refused texts hold a space, raw bytes beyond ASCII, a percent sign without two hex digits
  // after it ("50%", "%4g"), or a quote, angle bracket or backslash.
  for (const char* text : {"file:///tmp/a b", "file:///tmp/caf\xC3\xA9", "50%", "%4g", "a\"b", "a<b>", "x\\y"}) {
    EXPECT_FALSE(MakeURL(text)) << text;
  }
}

TEST_F(CFTest, BytesMakeAURLWithWhatAURLMayNotHoldEscapedAsUTF8) {
  // The percent sign before "/50" starts no valid escape and becomes %25, while the "%25" at the
  // end is already an escape and stays as it is.
  const std::string bytes = "file:///tmp/caf\xC3\xA9 au lait%/50%25";
  Owned<CFURLRef> url(CFURLCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                           static_cast<CFIndex>(bytes.size()), kCFStringEncodingUTF8, nullptr));
  EXPECT_EQ(TextOf(url.get()), "file:///tmp/caf%C3%A9%20au%20lait%25/50%25");
  // A lone 0xE9 is malformed as UTF-8. Read as ISO Latin 1 it is e acute, which is then escaped as
  // its UTF-8 bytes, %C3%A9 and not %E9.
  const std::string latin1 = "file:///caf\xE9";
  EXPECT_FALSE(CFURLCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(latin1.data()),
                                    static_cast<CFIndex>(latin1.size()), kCFStringEncodingUTF8, nullptr))
      << "bytes that are not UTF-8";
  Owned<CFURLRef> fromLatin1(CFURLCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(latin1.data()),
                                                  static_cast<CFIndex>(latin1.size()), kCFStringEncodingISOLatin1,
                                                  nullptr));
  EXPECT_EQ(TextOf(fromLatin1.get()), "file:///caf%C3%A9");
  EXPECT_FALSE(CFURLCreateWithBytes(nullptr, nullptr, 4, kCFStringEncodingUTF8, nullptr));
  // Zero bytes make no URL here, although an empty string does through CFURLCreateWithString.
  EXPECT_FALSE(CFURLCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>("x"), 0, kCFStringEncodingUTF8, nullptr));
}

TEST_F(CFTest, PathsMakeFileURLsWithTheirBytesEscaped) {
  // Left bare, # and ? would start a fragment and a query and cut the path short, so they become
  // %23 and %3F.
  EXPECT_EQ(TextOf(PathURL("/tmp/a b/caf\xC3\xA9#1?").get()), "file:///tmp/a%20b/caf%C3%A9%231%3F");
  EXPECT_EQ(TextOf(PathURL("/tmp/dir", true).get()), "file:///tmp/dir/");
  EXPECT_EQ(TextOf(PathURL("/", true).get()), "file:///");
  Owned<CFURLRef> relative = PathURL("sub/file.txt");
  ASSERT_TRUE(relative);
  EXPECT_EQ(TextOf(relative.get()), "sub/file.txt");
  // A relative path keeps its relative text and gets a base instead; the full path below shows
  // that this base is the current directory.
  ASSERT_TRUE(CFURLGetBaseURL(relative.get()));
  char directory[4096];
  ASSERT_TRUE(getcwd(directory, sizeof directory));
  EXPECT_EQ(PathOf(relative.get()), std::string(directory) + "/sub/file.txt");
  EXPECT_FALSE(PathURL(""));
  Owned<CFStringRef> path = MakeString("/tmp");
  EXPECT_FALSE(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLHFSPathStyle, false));
}

// The reference column is also the text the URL must keep before it is resolved. With the base
// path /b/c/d;p, resolving starts in /b/c/: "../g" gives /b/g, and "../../../g" runs out of
// folders and stops at /g.
struct ResolutionCase {
  const char* name;
  const char* reference;
  const char* absolute;
};

// Relative to "http://a/b/c/d;p?q", as the generic URI syntax resolves them.
const ResolutionCase kResolutionCases[] = {
    {"Sibling", "g", "http://a/b/c/g"},           {"DotSlash", "./g", "http://a/b/c/g"},
    {"Folder", "g/", "http://a/b/c/g/"},          {"Rooted", "/g", "http://a/g"},
    {"OtherHost", "//g", "http://g"},             {"QueryOnly", "?y", "http://a/b/c/d;p?y"},
    {"FragmentOnly", "#s", "http://a/b/c/d;p?q#s"}, {"Up", "../g", "http://a/b/g"},
    {"PastTheRoot", "../../../g", "http://a/g"},  {"Dot", ".", "http://a/b/c/"},
    {"DotDot", "..", "http://a/b/"},              {"Empty", "", "http://a/b/c/d;p?q"},
    {"OwnScheme", "file:///x/../y", "file:///x/../y"},
};

class CFURLResolutionTest : public CFTest, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(CFURLResolutionTest, AReferenceResolvesAgainstItsBase) {
  Owned<CFURLRef> base = MakeURL("http://a/b/c/d;p?q");
  Owned<CFURLRef> url = MakeURL(GetParam().reference, base.get());
  ASSERT_TRUE(url);
  EXPECT_EQ(TextOf(url.get()), GetParam().reference);
  EXPECT_EQ(AbsoluteTextOf(url.get()), GetParam().absolute);
}

INSTANTIATE_TEST_SUITE_P(References, CFURLResolutionTest, ::testing::ValuesIn(kResolutionCases), NamedCase());

TEST_F(CFTest, AnAbsoluteURLIsItsOwnAbsoluteFormAndBasesChain) {
  Owned<CFURLRef> absolute = MakeURL("file:///tmp/");
  Owned<CFURLRef> copy(CFURLCopyAbsoluteURL(absolute.get()));
  EXPECT_EQ(copy.get(), absolute.get());
  // The absolute form is the same object retained, not a new one, hence two references.
  EXPECT_EQ(CFGetRetainCount(absolute.get()), 2);
  EXPECT_EQ(CFURLGetBaseURL(absolute.get()), nullptr);
  Owned<CFURLRef> middle = MakeURL("a/b/", absolute.get());
  Owned<CFURLRef> leaf = MakeURL("../c.txt", middle.get());
  EXPECT_EQ(CFURLGetBaseURL(leaf.get()), middle.get());
  EXPECT_EQ(AbsoluteTextOf(leaf.get()), "file:///tmp/a/c.txt");
  Owned<CFURLRef> schemeWins = MakeURL("http://x/", absolute.get());
  EXPECT_EQ(CFURLGetBaseURL(schemeWins.get()), nullptr) << "a URL with a scheme keeps no base";
}

struct ComponentCase {
  const char* name;
  const char* url;
  const char* lastComponent;  // "<none>": no string
  const char* parent;         // "<no URL>": no parent
};

// The last component is unescaped before it is split, so "a%2Fb" yields "b", but the parent is cut
// at the literal slash and loses "a%2Fb" whole. Where no name can be removed, as for the root or
// "..", the parent gets "../" appended. %E9 is not UTF-8, so it gives no string, yet its parent
// can still be formed.
const ComponentCase kComponentCases[] = {
    {"File", "file:///tmp/a/b.txt", "b.txt", "file:///tmp/a/"},
    {"Folder", "file:///tmp/dir/", "dir", "file:///tmp/"},
    {"Root", "file:///", "/", "file:///../"},
    {"DotDot", "file:///tmp/..", "..", "file:///tmp/../../"},
    {"Escapes", "file:///tmp/caf%C3%A9%20x", "caf\xC3\xA9 x", "file:///tmp/"},
    {"EscapedSlashIsASlash", "file:///tmp/a%2Fb", "b", "file:///tmp/"},
    {"NotUTF8", "file:///tmp/caf%E9", "<none>", "file:///tmp/"},
    {"QueryDropped", "http://host/a/b?q=1#f", "b", "http://host/a/"},
    {"NoPath", "http://example.com", "", "<no URL>"},
    {"RelativeLeaf", "b.txt", "b.txt", "./"},
};

class CFURLComponentTest : public CFTest, public ::testing::WithParamInterface<ComponentCase> {};

TEST_P(CFURLComponentTest, TheLastComponentAndTheParentComeFromTheURLsOwnPath) {
  const ComponentCase& row = GetParam();
  // Rows are given this base, yet no expected value mentions it: components come from the URL's
  // own text. Only the relative row keeps it.
  Owned<CFURLRef> base = MakeURL("file:///base/");
  Owned<CFURLRef> url = MakeURL(row.url, base.get());
  ASSERT_TRUE(url);
  Owned<CFStringRef> last(CFURLCopyLastPathComponent(url.get()));
  EXPECT_EQ(last ? Utf8Of(last.get()) : "<none>", row.lastComponent);
  Owned<CFURLRef> parent(CFURLCreateCopyDeletingLastPathComponent(nullptr, url.get()));
  EXPECT_EQ(TextOf(parent.get()), row.parent);
  if (parent) {
    // The parent of a relative URL has to keep the base, or "./" would no longer lead to the same
    // folder.
    EXPECT_EQ(CFURLGetBaseURL(parent.get()), CFURLGetBaseURL(url.get()));
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, CFURLComponentTest, ::testing::ValuesIn(kComponentCases), NamedCase());

TEST_F(CFTest, FileURLsOfTheLocalHostHavePOSIXPathsThatFitTheBuffer) {
  // The temporary owner lives until the end of the full expression, so the URL is still valid
  // while PathOf reads it.
  EXPECT_EQ(PathOf(MakeURL("file:///tmp/a%20b/").get()), "/tmp/a b");
  EXPECT_EQ(PathOf(MakeURL("file://localhost/tmp").get()), "/tmp");
  EXPECT_EQ(PathOf(MakeURL("FILE:///").get()), "/");
  // In order: another scheme, another host, an escaped zero byte that would end a C string early,
  // and no path at all.
  for (const char* text : {"http://host/tmp", "file://elsewhere/tmp", "file:///tmp/a%00b", "file://"}) {
    EXPECT_EQ(PathOf(MakeURL(text).get()), "<no path>") << text;
  }
  Owned<CFURLRef> base = MakeURL("file:///tmp/x/");
  Owned<CFURLRef> relative = MakeURL("y%20z", base.get());
  EXPECT_EQ(PathOf(relative.get()), "/tmp/x/y z");
  EXPECT_EQ(PathOf(relative.get(), false), "y z");
  // "/tmp" takes four bytes and its closing zero a fifth, so a size of 4 must fail and 5 is an
  // exact fit.
  UInt8 small[5] = {'q', 'q', 'q', 'q', 'q'};
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(MakeURL("file:///tmp/").get(), true, small, 4));
  EXPECT_TRUE(CFURLGetFileSystemRepresentation(MakeURL("file:///tmp/").get(), true, small, 5));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(small)), "/tmp");
}

TEST_F(CFTest, FileURLsOfExistingObjectsGiveTheirFSRefs) {
  kzr::files::TemporaryFolder folder;
  std::string file = folder.MakeFile("caf\xC3\xA9.txt");
  FSRef ref{};
  ASSERT_TRUE(CFURLGetFSRef(PathURL(file).get(), &ref));
  std::string path;
  ASSERT_TRUE(fm::PathOfRef(&ref, &path));
  EXPECT_EQ(path, file);
  // Passing true gives the folder URL its trailing slash. Without it, resolving the relative name
  // would replace the folder's own name instead of going inside.
  Owned<CFURLRef> folderURL = PathURL(folder.path(), true);
  Owned<CFURLRef> relative = MakeURL("caf%C3%A9.txt", folderURL.get());
  EXPECT_TRUE(CFURLGetFSRef(relative.get(), &ref));
  EXPECT_FALSE(CFURLGetFSRef(PathURL(folder.PathOf("missing")).get(), &ref));
  EXPECT_FALSE(CFURLGetFSRef(MakeURL("http://example.com/").get(), &ref));
  // The same URL gave an FSRef above, so the next failure can only come from the armed fault.
  FailCall("CFURLGetFSRef", 1);
  EXPECT_FALSE(CFURLGetFSRef(PathURL(file).get(), &ref));
  EXPECT_FALSE(CFURLGetFSRef(PathURL(file).get(), nullptr));
  // Only the null output counts as misuse; a missing object, a foreign scheme and an injected
  // fault fail without a report.
  EXPECT_EQ(TakeMisuseReports().size(), 1u);
}

TEST_F(CFTest, URLsAreEqualWhenTheirTextsAndBasesAreAndEachHoldsItsBase) {
  Owned<CFURLRef> base = MakeURL("file:///tmp/");
  Owned<CFURLRef> first = MakeURL("a", base.get());
  Owned<CFURLRef> second = MakeURL("a", base.get());
  Owned<CFURLRef> withoutBase = MakeURL("a");
  EXPECT_TRUE(CFEqual(first.get(), second.get()));
  EXPECT_EQ(CFHash(first.get()), CFHash(second.get()));
  EXPECT_FALSE(CFEqual(first.get(), withoutBase.get()));
  // One reference belongs to this test and one to each of the two URLs made on the base. Releasing
  // those two brings the count back to 1.
  EXPECT_EQ(CFGetRetainCount(base.get()), 3);
  first.reset();
  second.reset();
  EXPECT_EQ(CFGetRetainCount(base.get()), 1);
  // The cast hides a CFString behind a URL type, so the call must check the object's real type.
  EXPECT_EQ(CFURLGetString(reinterpret_cast<CFURLRef>(MakeString("x").get())), nullptr);
  EXPECT_EQ(TakeMisuseReports().size(), 1u);
}

TEST_F(CFTest, ArmedFaultsFailTheURLCopiesAndCreations) {
  // The URL is made before the faults are armed, because CFURLCreateWithString is among the
  // functions that will fail.
  Owned<CFURLRef> url = MakeURL("file:///tmp/a/b");
  for (const char* function : {"CFURLCopyAbsoluteURL", "CFURLCopyLastPathComponent",
                               "CFURLCreateCopyDeletingLastPathComponent", "CFURLCreateWithString"}) {
    FailCall(function, 1);
  }
  // The results go into owners so that an object is still released if a fault does not fire.
  EXPECT_FALSE(Owned<CFURLRef>(CFURLCopyAbsoluteURL(url.get())));
  EXPECT_FALSE(Owned<CFStringRef>(CFURLCopyLastPathComponent(url.get())));
  EXPECT_FALSE(Owned<CFURLRef>(CFURLCreateCopyDeletingLastPathComponent(nullptr, url.get())));
  EXPECT_FALSE(MakeURL("file:///"));
  EXPECT_EQ(InjectedFaultCount(), 4);
}

}  // namespace
}  // namespace kzr::cf::testing
