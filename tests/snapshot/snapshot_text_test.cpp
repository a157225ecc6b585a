// Text in a snapshot that is not valid UTF-8 (a byte above 0x7F in an ASCII string, a sequence
// cut short, an overlong form) is read with U+FFFD for each bad sequence, in every form of
// snapshot, so that entry names and class names reach the registry and matching intact.
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>
#include <snapshot/synthetic_registry.h>

#include <ostream>
#include <string>
#include <tuple>

namespace kzr::snapshot_test {
namespace {

struct TextCase {
  const char* name;
  std::string written;  // the bytes the file holds in the text
  std::string read;     // what the registry shows
};

const TextCase kTextCases[] = {
    {"ByteAboveAscii", "\x87", "\xEF\xBF\xBD"},
    {"CutShort", "\xE2\x84", "\xEF\xBF\xBD"},
    {"Overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"ValidTwoBytes", "\xC3\xA4", "\xC3\xA4"},
};

enum class Form { kSave, kBinary, kXml };
const char* const kFormNames[] = {"Save", "Binary", "Xml"};

void PrintTo(const TextCase& text, std::ostream* out) { *out << text.name; }
void PrintTo(Form form, std::ostream* out) { *out << kFormNames[static_cast<int>(form)]; }

// A root and one device whose name and class are "IOPCI" and `length` placeholder bytes "~",
// in `form`; the writers only write valid text, so the placeholders are overwritten afterwards.
std::string SnapshotBytes(Form form, size_t length) {
  snapshot::RegistryModel model = snapshot::MakeSyntheticRegistry({2, 1, 0, 0});
  const std::string text = "IOPCI" + std::string(length, '~');
  model.entries[1].name = text;
  model.entries[1].classChain = model.InternClassChain({text, "IOService", "IORegistryEntry", "OSObject"});
  if (form == Form::kSave) return snapshot::IoregSaveBytes(model);
  return *snapshot::IoregPlistBytes(model, "IOService", form == Form::kXml ? snapshot::PlistForm::Xml : snapshot::PlistForm::Binary);
}

void Overwrite(std::string& bytes, const std::string& placeholder, const std::string& replacement) {
  for (size_t at = bytes.find(placeholder); at != std::string::npos; at = bytes.find(placeholder, at)) {
    bytes.replace(at, placeholder.size(), replacement);
  }
}

class SnapshotTextTest : public SnapshotTest, public testing::WithParamInterface<std::tuple<Form, TextCase>> {};

TEST_P(SnapshotTextTest, BadSequencesBecomeReplacementCharacters) {
  const auto& [form, text] = GetParam();
  std::string bytes = SnapshotBytes(form, text.written.size());
  Overwrite(bytes, "IOPCI" + std::string(text.written.size(), '~'), "IOPCI" + text.written);
  const std::optional<std::string> error = snapshot::LoadSnapshots({{WriteTempFile("text.snapshot", bytes), ""}});
  ASSERT_FALSE(error) << *error;
  const std::string expected = "IOPCI" + text.read;
  EXPECT_EQ(MatchingClassNames(expected), std::vector<std::string>{expected});
  const std::vector<WalkedEntry> walk = WalkRegistry("IOService");
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(walk[1].name, expected);
}

std::string CaseName(const testing::TestParamInfo<std::tuple<Form, TextCase>>& info) {
  return std::string(kFormNames[static_cast<int>(std::get<0>(info.param))]) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(FormsAndTexts, SnapshotTextTest,
                         testing::Combine(testing::Values(Form::kSave, Form::kBinary, Form::kXml), testing::ValuesIn(kTextCases)),
                         CaseName);

}  // namespace
}  // namespace kzr::snapshot_test
