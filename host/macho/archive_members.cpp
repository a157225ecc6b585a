// Splitting an ar archive into its members: 60-byte headers, names of up to 16 bytes or
// "#1/length" with the name before the data, members padded to an even offset.
#include "macho/archive_members.h"

#include <cstdlib>

#include "macho/load_error.h"

namespace kzr::host::macho {
namespace {

constexpr std::string_view kArchiveMagic = "!<arch>\n";
constexpr size_t kHeaderBytes = 60;
constexpr size_t kNameBytes = 16, kSizeAt = 48, kSizeBytes = 10, kEndAt = 58;
constexpr std::string_view kLongNamePrefix = "#1/";

std::string_view Trimmed(std::string_view field) {
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

// The table of contents that archivers put first; no object.
bool IsTableOfContents(std::string_view name) { return name.substr(0, 9) == "__.SYMDEF" || name == "/"; }

size_t DecimalField(std::string_view field, const std::string& fileName) {
  const std::string digits(Trimmed(field));
  char* end = nullptr;
  const unsigned long value = std::strtoul(digits.c_str(), &end, 10);
  if (digits.empty() || *end != '\0') FailLoad(fileName, "an archive member header has no size");
  return value;
}

}  // namespace

bool IsArchive(std::string_view bytes) { return bytes.substr(0, kArchiveMagic.size()) == kArchiveMagic; }

std::vector<ObjectBytes> ObjectsOfFile(const std::string& fileName, std::string_view bytes) {
  if (!IsArchive(bytes)) return {{fileName, bytes}};
  std::vector<ObjectBytes> objects;
  size_t at = kArchiveMagic.size();
  while (at < bytes.size()) {
    if (bytes.size() - at < kHeaderBytes || bytes.substr(at + kEndAt, 2) != "`\n") {
      FailLoad(fileName, "an archive member header is cut off or malformed");
    }
    std::string_view name = Trimmed(bytes.substr(at, kNameBytes));
    size_t size = DecimalField(bytes.substr(at + kSizeAt, kSizeBytes), fileName);
    at += kHeaderBytes;
    if (size > bytes.size() - at) FailLoad(fileName, "an archive member runs past the end");
    std::string_view data = bytes.substr(at, size);
    if (name.substr(0, kLongNamePrefix.size()) == kLongNamePrefix) {
      const size_t nameLength = DecimalField(name.substr(kLongNamePrefix.size()), fileName);
      if (nameLength > data.size()) FailLoad(fileName, "an archive member's name runs past it");
      name = data.substr(0, nameLength);
      name = name.substr(0, name.find('\0'));
      data.remove_prefix(nameLength);
    } else if (name.size() > 1 && name.back() == '/') {
      name.remove_suffix(1);  // the GNU form of a short name
    }
    if (!IsTableOfContents(name)) objects.push_back({fileName + "(" + std::string(name) + ")", data});
    at += size + (size % 2);
  }
  return objects;
}

}  // namespace kzr::host::macho
