// Reading class and module definitions and their entry tables from plug-in memory.
#include <cstring>

#include "misuse.h"
#include "registration/registered_tables.h"

namespace kzr::host {
namespace {

// The largest entry count accepted: a table of 65,536 entries is read, one of 65,537 is reported
// and treated as having none.
constexpr uint32_t kLargestTable = 1u << 16;

// Definition words are 32 bits wide, so the word is widened to pointer size first, with zeros in
// the upper bits on a 64-bit build. Word 0 gives a null pointer.
template <typename T = void>
T* Pointer(uint32_t word) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(word));
}

// Copies the text up to its terminating zero, so the record does not depend on the plug-in keeping
// it. Address 0 is turned into an empty string here because std::string must not be built from a
// null pointer.
std::string CString(uint32_t address) { return address != 0 ? std::string(Pointer<const char>(address)) : std::string(); }

// `count` is in words while memcpy takes bytes: 7 words copy 28 bytes, all of which must be
// readable. The result is a snapshot, so the data offset that RegisterClassEntry later writes into
// the definition does not show up in the record.
std::vector<uint32_t> Words(const void* start, size_t count) {
  std::vector<uint32_t> words(count);
  std::memcpy(words.data(), start, count * 4);
  return words;
}

// The words of each entry of a table; none for a null table or an absurd count (reported).
std::vector<std::vector<uint32_t>> EntryWords(uint32_t address, uint32_t count, size_t entrySize) {
  std::vector<std::vector<uint32_t>> entries;
  // A null address with a nonzero count passes quietly as an empty table; only the count limit
  // below is reported.
  if (address == 0 || count == 0) return entries;
  // Tested before the loop, so a refused table has none of its memory read. The caller just gets
  // no entries and goes on with the rest of the definition.
  if (count > kLargestTable) {
    ReportHostMisuse("registration", Pointer(address), "is a table with an absurd count");
    return entries;
  }
  // The char pointer makes `i * entrySize` a step in bytes: with entries of 28 bytes, entry 2
  // starts at byte 56 and yields 7 words.
  for (uint32_t i = 0; i < count; ++i) entries.push_back(Words(Pointer<char>(address) + i * entrySize, entrySize / 4));
  return entries;
}

// A table takes two neighbouring words of the definition, its address and then its count. The
// count is kept as the plug-in stated it, so after a refused or null table it can differ from
// `entries.size()`.
RegisteredTable ReadTable(const std::vector<uint32_t>& words, size_t tableWord, size_t entrySize) {
  RegisteredTable table{words[tableWord], words[tableWord + 1], entrySize, {}};
  table.entries = EntryWords(table.address, table.count, entrySize);
  return table;
}

// Reads words 0 to 3 unchecked, so the layout's method size must be at least 16 bytes. A
// declaration that does not parse still leaves the method in the list with its text, but
// FindMethod passes over it.
RegisteredMethod ParseMethod(const std::vector<uint32_t>& entry) {
  RegisteredMethod method;
  method.function = Pointer(entry[0]);
  method.secondFunction = Pointer(entry[1]);
  method.declaration = CString(entry[2]);
  method.flags = entry[3];
  method.parsed = ParseDeclaration(method.declaration);
  return method;
}

// Needs entries of at least 7 words (28 bytes). Getter and setter stay plain words because a
// getter may hold kStandardAccessorWord instead of an address.
RegisteredProperty ParseProperty(const std::vector<uint32_t>& entry) {
  RegisteredProperty property;
  property.group = CString(entry[0]);
  property.name = CString(entry[1]);
  property.type = CString(entry[2]);
  property.flags = entry[3];
  property.getter = entry[4];
  property.setter = entry[5];
  property.parameter = entry[6];
  return property;
}

// The members of the table at `tableWord`, each parsed from its words and keeping them.
template <typename Member>
std::vector<Member> ReadMembers(const std::vector<uint32_t>& words, size_t tableWord, size_t entrySize,
                                Member (*parse)(const std::vector<uint32_t>&)) {
  std::vector<Member> members;
  for (auto& entry : EntryWords(words[tableWord], words[tableWord + 1], entrySize)) {
    Member member = parse(entry);
    // Moved only after `parse` has read the entry; the move leaves `entry` without its words.
    member.words = std::move(entry);
    members.push_back(std::move(member));
  }
  return members;
}

}  // namespace

RegisteredClass ReadClassDefinition(uint32_t* definition, const DefinitionLayout& layout) {
  RegisteredClass read;
  // Only the address is kept, so the layout must outlive the record.
  read.layout = &layout;
  read.definition = definition;
  // Copied before anything else, as every field below is taken from this copy. `classWords` must
  // reach past the count word of the last table read.
  read.words = Words(definition, layout.classWords);
  const std::vector<uint32_t>& w = read.words;
  read.name = CString(w[kClassName]);
  read.superName = CString(w[kClassSuperName]);
  read.dataSize = w[kClassDataSize];
  read.constructor = w[kClassConstructor];
  read.destructor = w[kClassDestructor];
  read.properties = ReadMembers(w, kClassProperties, layout.propertySize, ParseProperty);
  read.methods = ReadMembers(w, kClassMethods, layout.methodSize, ParseMethod);
  read.events = ReadTable(w, kClassEvents, layout.eventSize);
  read.constants = ReadTable(w, kClassConstants, layout.constantSize);
  read.flags = w[kClassFlags];
  read.sharedProperties = ReadMembers(w, kClassSharedProperties, layout.propertySize, ParseProperty);
  read.sharedMethods = ReadMembers(w, kClassSharedMethods, layout.methodSize, ParseMethod);
  return read;
}

RegisteredModule ReadModuleDefinition(uint32_t* definition, const DefinitionLayout& layout) {
  RegisteredModule read;
  read.layout = &layout;
  read.definition = definition;
  read.words = Words(definition, layout.moduleWords);
  const std::vector<uint32_t>& w = read.words;
  read.name = CString(w[kModuleName]);
  read.methods = ReadMembers(w, kModuleMethods, layout.methodSize, ParseMethod);
  read.constants = ReadTable(w, kModuleConstants, layout.constantSize);
  read.properties = ReadMembers(w, kModuleProperties, layout.propertySize, ParseProperty);
  read.structures = ReadTable(w, kModuleStructures, layout.structureSize);
  read.enumerations = ReadTable(w, kModuleEnumerations, layout.enumerationSize);
  return read;
}

const DefinitionLayout& LayoutForHostVersion(double version) {
  // The boundary version itself gets the wide layout.
  return version >= kWideLayoutHostVersion ? kWideLayout : kNarrowLayout;
}

const RegisteredMethod* FindMethod(const std::vector<RegisteredMethod>& methods, std::string_view name,
                                   size_t parameterCount) {
  for (const RegisteredMethod& method : methods) {
    // `parsed` is tested first, since the name and parameters exist only for a declaration that
    // parsed. Methods sharing a name are told apart by parameter count alone; if both agree, the
    // earlier in the table wins. The pointer returned leads into `methods` and lasts only while
    // that vector is unchanged.
    if (method.parsed && SameName(method.parsed->name, name) && method.parsed->parameters.size() == parameterCount) {
      return &method;
    }
  }
  return nullptr;
}

const RegisteredProperty* FindProperty(const std::vector<RegisteredProperty>& properties, std::string_view name) {
  for (const RegisteredProperty& property : properties) {
    // With duplicate names the first in table order is returned.
    if (SameName(property.name, name)) return &property;
  }
  return nullptr;
}

}  // namespace kzr::host
