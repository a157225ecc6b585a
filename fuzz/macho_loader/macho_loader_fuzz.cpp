// macho_loader_fuzz: each input is a plug-in file for the host's Mach-O loader (an archive of
// objects, or one object), prepared as the loader prepares the plug-in it then starts: read, laid
// out, bound to the imports, its pointer sections filled, relocated, its unwind information
// converted, its entry point and initialisers found. Nothing of the input runs. The preparation
// must succeed or throw the loader's one std::runtime_error "<file>: ..." or "<file>(<member>): ..."
// (any other exception, a crash or a sanitizer's report is a finding); either way the image's
// pages are given back, and no book of the stand-ins moves.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "macho/macho_loader.h"
#include "support/fuzz_books.h"

namespace {

constexpr const char* kFileName = "fuzz.a";

void JudgeRefusal(const std::string& message) {
  const std::string file = kFileName;
  const bool named = message.rfind(file + ": ", 0) == 0 || message.rfind(file + "(", 0) == 0;
  if (!named || message.find('\n') != std::string::npos) {
    kzr::fuzz::FailInput("a refused file gives one line naming the file or its member, not \"" + message + "\"", "prepared");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kzr::fuzz::ClearMisuseReports();
  const kzr::fuzz::BookCounts start = kzr::fuzz::CurrentBookCounts();
  try {
    const kzr::host::macho::PreparedImage image =
        kzr::host::macho::PrepareMachOImage(kFileName, std::string_view(reinterpret_cast<const char*>(data), size));
    if (image.main == 0 || !image.memory.InText(image.main)) kzr::fuzz::FailInput("a prepared image's entry point lies in its code", "prepared");
  } catch (const std::runtime_error& failure) {
    JudgeRefusal(failure.what());
  }
  kzr::fuzz::AbortOnMisuse("prepared");
  kzr::fuzz::AbortUnlessBalanced(start, "prepared");
  return 0;
}
