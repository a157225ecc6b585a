// A registry whose texts are markup and script, for the tests of pages that must show them as
// text and run none of them: below the platform, one entry named by each hostile text (and one
// of a class named like markup). A script that ran would set window.kzrHostile.
#ifndef KZR_TESTS_BROWSER_HOSTILE_REGISTRY_H
#define KZR_TESTS_BROWSER_HOSTILE_REGISTRY_H

#include <snapshot/registry_model.h>

#include <string>
#include <vector>

namespace kzr::browser_test {

// The hostile texts: script elements and their end tags, an element with an event handler,
// quotes and ampersands and entities, a comment opener, U+2028 and U+2029, a template literal.
const std::vector<std::string>& HostileTexts();
// The class of the entry named "markup class", itself a text like markup.
extern const char* const kHostileClass;

snapshot::RegistryModel MakeHostileRegistry();

}  // namespace kzr::browser_test

#endif
