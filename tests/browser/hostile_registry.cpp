// The hostile registry, described with the sample generator's builder.
#include "hostile_registry.h"

#include <sample_builder.h>

namespace kzr::browser_test {

// The extern declaration in the header gives this constant external linkage; without that include
// a const at namespace scope would be local to this file.
const char* const kHostileClass = "<b onmouseover=\"window.kzrHostile='class'\">Bold</b>";

const std::vector<std::string>& HostileTexts() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<std::string> texts = {
      "<script>window.kzrHostile = 'name'</script>",
      "</script><script>window.kzrHostile = 'end'</script>",
      "<img src=x onerror=\"window.kzrHostile = 'img'\">",
      "\"quotes\" & 'apostrophes' &amp; &lt;b&gt; &#x3c;",
      "<!-- <script>window.kzrHostile = 'comment'</script>",
      "line\xE2\x80\xA8separator\xE2\x80\xA9paragraph",
      "${window.kzrHostile = 'template'} \\u003c/script>",
  };
  return texts;
}

snapshot::RegistryModel MakeHostileRegistry() {
  // Each pair is a class and its superclass; the markup class derives from IOService like the
  // plain entries beside it.
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"},
                              {"IOPlatformExpertDevice", "IOService"}, {kHostileClass, "IOService"}});
  const auto platform = builder.Add(builder.Root(), "IOPlatformExpertDevice", "Hostile1,1");
  // The entry names follow the order of HostileTexts(), all as siblings.
  for (const std::string& text : HostileTexts()) builder.Add(platform, "IOService", text);
  builder.Add(platform, kHostileClass, "markup class");
  return builder.Finish();
}

}  // namespace kzr::browser_test
