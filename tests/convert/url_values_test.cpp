// CFURLs in a property list: a file URL reaches host code as the FolderItem of what it names,
// also inside an array; a URL of another scheme as a String Variant of its absolute text.
#include "convert/convert_test.h"
#include "support/files/temporary_folder.h"

namespace convert_test {
namespace {

using URLValueTest = ConvertTest;

CFTypeRef URL(const std::string& text) {
  CFStringRef string = NewString(text.c_str());
  CFURLRef url = CFURLCreateWithString(nullptr, string, nullptr);
  CFRelease(string);
  return url;
}

TEST_F(URLValueTest, AFileURLIsTheFolderItemOfWhatItNames) {
  kzr::files::TemporaryFolder folder;
  const std::string file = folder.MakeFile("notes.txt", "x");
  HoldValue(NewArray({URL("file://" + file), URL("file://" + folder.path() + "/")}));
  for (double version : {2013.0, 2019.1}) {
    Host host({.version = version});
    EXPECT_EQ(HeldValueText(host), "[FolderItem " + file + ", FolderItem " + folder.path() + "]") << version;
  }
}

TEST_F(URLValueTest, AURLOfAnotherSchemeIsItsText) {
  HoldValue(URL("http://example.com/a/b.html?q=1"));
  Host host({.version = 2019.1});
  EXPECT_EQ(HeldValueText(host), "String \"http://example.com/a/b.html?q=1\"");
}

}  // namespace
}  // namespace convert_test
