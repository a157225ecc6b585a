// The registries the reference's examples run over: the bundled sample and the saves of real Macs
// shipped beside the repository (../shared/registry-dumps/, its ioreg-text/ and
// ../shared/registry-dumps-quirks/), named by their file names as the page names them.
#ifndef KZR_TESTS_REFERENCE_SHIPPED_SAVES_H
#define KZR_TESTS_REFERENCE_SHIPPED_SAVES_H

#include <optional>
#include <string>
#include <vector>

namespace kzr::reference_test {

// The path of a save the page names: "" is the bundled sample, any other name a file of the
// shipped saves; none when no shipped save has that name (or they are not at hand).
std::optional<std::string> SavePath(const std::string& save);

// The file names of every shipped snapshot (their READMEs left out), sorted; none when the
// shipped saves are not at hand.
std::vector<std::string> ShippedSaves();

}  // namespace kzr::reference_test

#endif
