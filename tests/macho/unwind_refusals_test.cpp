// The unwind information the loader converts for this process's unwinder, and what it refuses
// to carry over, each with its message: records past their section, an FDE without its CIE, an
// augmentation, pointer encoding or call frame instruction it does not read, a relocation in
// __eh_frame that is not a pc-relative difference, a frame of no function in the image.
#include <functional>
#include <string>

#include "macho/loader_test.h"

namespace kzr::macho_test {
namespace {

using namespace kzr::host::macho;

// One CIE and one FDE for the small plug-in's _REALPluginMain, as clang writes them for Darwin
// (pc-relative pointers, Darwin's register numbers), each part open to change.
struct Frames {
  std::string augmentation = "zR";
  uint8_t pointerEncoding = 0x10;  // pc-relative
  uint32_t personalitySlot = 0;    // with "zPR": the object address of the personality routine's slot
  std::string cieInstructions = std::string("\x0c\x05\x04\x88\x01", 5);  // CFA = ESP + 4, the return address at CFA - 4
  std::string fdeInstructions;
  uint32_t function = 0;            // object address of the function the FDE covers
  uint32_t ciePointerShift = 0;     // added to the FDE's distance back to its CIE
  uint32_t fdeLengthShift = 0;      // added to the FDE's length
};

std::string Word(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// A record: its length, then `body` padded with DW_CFA_nop to a word's multiple.
std::string Record(std::string body, uint32_t lengthShift = 0) {
  body.resize((body.size() + 3) / 4 * 4, '\0');
  return Word(static_cast<uint32_t>(body.size()) + lengthShift) + body;
}

std::string EhFrame(uint32_t sectionAddress, const Frames& frames) {
  std::string cie = Word(0) + '\x01' + frames.augmentation + '\0' + "\x01\x7c\x08";
  std::string augmentationData;
  if (frames.augmentation == "zPR") {
    // the personality pointer: indirect, pc-relative, its field after the data's length byte and the encoding
    const uint32_t field = sectionAddress + 4 + static_cast<uint32_t>(cie.size()) + 2;
    augmentationData = "\x9b" + Word(frames.personalitySlot - field);
  }
  augmentationData += static_cast<char>(frames.pointerEncoding);
  if (frames.augmentation[0] == 'z') cie += static_cast<char>(augmentationData.size()) + augmentationData;
  const std::string cieRecord = Record(cie + frames.cieInstructions);
  const uint32_t fdeAt = static_cast<uint32_t>(cieRecord.size());
  const uint32_t pcBeginField = sectionAddress + fdeAt + 8;
  std::string fde = Word(fdeAt + 4 + frames.ciePointerShift) + Word(frames.function - pcBeginField) + Word(6) + '\0' + frames.fdeInstructions;
  return cieRecord + Record(fde, frames.fdeLengthShift);
}

constexpr uint32_t kEhFrameFlags = 0x6800000b;  // coalesced, no TOC, stripped, live support, as clang marks it

// The small plug-in with the frames in __TEXT,__eh_frame, and `relocations` on that section.
std::string WithFrames(const std::function<void(Frames&, const SmallPlugin&)>& change,
                       const std::vector<RelocationEntry>& relocations = {}) {
  SmallPlugin plugin = MakeSmallPlugin();
  Frames frames;
  frames.function = plugin.object.Address(plugin.text);
  change(frames, plugin);
  const uint8_t section = plugin.object.AddSection({.name = "__eh_frame", .flags = kEhFrameFlags, .alignmentPower = 2});
  SectionPlan& ehFrame = plugin.object.SectionNumbered(section);
  ehFrame.bytes = EhFrame(plugin.object.Address(section), frames);
  ehFrame.relocations = relocations;
  return plugin.object.Bytes();
}

using UnwindFramesTest = MachOLoaderTest;

TEST_F(UnwindFramesTest, SoundFramesLoadWithTheCodeTheyDescribe) {
  EXPECT_EQ(RunMain(WithFrames([](Frames&, const SmallPlugin&) {})), kDataWord);
  EXPECT_EQ(RunMain(WithFrames([](Frames& frames, const SmallPlugin&) { frames.fdeInstructions = "\x41\x0e\x08\x84\x02"; })), kDataWord);
}

struct UnwindCase {
  const char* name;
  std::function<std::string()> file;
  std::string message;  // after "small.o: "
};

void PrintTo(const UnwindCase& refused, std::ostream* out) { *out << refused.name; }

std::string WithFdeInstructions(const std::string& instructions) {
  return WithFrames([instructions](Frames& frames, const SmallPlugin&) { frames.fdeInstructions = instructions; });
}

const std::string kEhFrame = "__TEXT,__eh_frame: ";

const UnwindCase kCases[] = {
    {"ARecordPastTheSection", [] { return WithFrames([](Frames& frames, const SmallPlugin&) { frames.fdeLengthShift = 100; }); },
     kEhFrame + "a record runs past the section"},
    {"AnFdeWithoutItsCie", [] { return WithFrames([](Frames& frames, const SmallPlugin&) { frames.ciePointerShift = 4; }); },
     kEhFrame + "an FDE at 0x18 points at no CIE before it"},
    {"AnAugmentationNotRead", [] { return WithFrames([](Frames& frames, const SmallPlugin&) { frames.augmentation = "zRQ"; }); },
     kEhFrame + "a CIE of augmentation \"zRQ\", which the loader does not read"},
    {"AnAugmentationWithoutItsData", [] { return WithFrames([](Frames& frames, const SmallPlugin&) { frames.augmentation = "eh"; }); },
     kEhFrame + "a CIE of augmentation \"eh\", which the loader does not read"},
    {"APointerEncodingNotRead", [] { return WithFrames([](Frames& frames, const SmallPlugin&) { frames.pointerEncoding = 0x04; }); },
     kEhFrame + "an __eh_frame pointer in encoding 0x4, which the loader does not read"},
    {"AFrameOfNoFunction", [] { return WithFrames([](Frames& frames, const SmallPlugin&) { frames.function = 0x5000; }); },
     "a frame's function at 0x5000 lies in no section"},
    {"APersonalitySlotPastItsSection",
     [] {
       return WithFrames([](Frames& frames, const SmallPlugin& plugin) {
         frames.augmentation = "zPR";
         frames.personalitySlot = plugin.object.Address(plugin.data, 2);
       });
     },
     kEhFrame + "the personality pointer's slot runs past its section"},
    {"SetLoc", [] { return WithFdeInstructions(std::string("\x01\0\0\0\0", 5)); },
     kEhFrame + "DW_CFA_set_loc is a call frame instruction the loader does not carry over"},
    {"ACfaExpression", [] { return WithFdeInstructions(std::string("\x0f\x01\x00", 3)); },
     kEhFrame + "DW_CFA_def_cfa_expression is a call frame instruction the loader does not carry over"},
    {"AnUnknownInstruction", [] { return WithFdeInstructions("\x3f"); }, kEhFrame + "call frame instruction 0x3f is not one the loader knows"},
    {"AnInstructionCutOff", [] { return WithFdeInstructions("\x04"); }, kEhFrame + "a call frame instruction runs past its record"},
    {"ANumberCutOff", [] { return WithFdeInstructions("\x0e\x80\x80"); }, kEhFrame + "a LEB128 number runs past its record"},
    {"ARelocationThatIsNoDifference",
     [] { return WithFrames([](Frames&, const SmallPlugin&) {}, {PlainRelocation(0, kRelocationVanilla, false, 1)}); },
     kEhFrame + "GENERIC_RELOC_VANILLA at 0x0: the loader reads only pc-relative pointers there"},
};

class UnwindRefusal : public MachOLoaderTest, public testing::WithParamInterface<UnwindCase> {};

TEST_P(UnwindRefusal, FailsWithItsMessage) { EXPECT_EQ(Refusal(GetParam().file()), std::string(kObjectName) + ": " + GetParam().message); }

INSTANTIATE_TEST_SUITE_P(Frames, UnwindRefusal, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UnwindCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kzr::macho_test
