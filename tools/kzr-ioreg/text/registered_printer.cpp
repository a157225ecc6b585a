// One line per definition and one per member:
//   class IORegistryNodeKZR: 32 bytes of instance data at byte 24, 29 words, flags 4, destructor
//     method Child(index as integer) as IORegistryNodeKZR (flags 4)
//     property Name as String (flags 6, getter, parameter 0)
#include "text/registered_printer.h"

namespace kzr::ioreg {
namespace {

using host::RegisteredClass;
using host::RegisteredMethod;
using host::RegisteredModule;
using host::RegisteredProperty;

// Prints the host's record of registrations as text: PrintRegistered writes the version and layout
// line, then goes through the registration events in order, and a class or module event prints its
// definition line followed by its indented members. Methods and properties go through the same two
// helpers for classes and modules alike.
void PrintMethods(const std::vector<RegisteredMethod>& methods, const char* kind, std::ostream& out) {
  for (const RegisteredMethod& method : methods) {
    out << "  " << kind << " " << method.declaration << " (flags " << method.flags << ")"
        << (method.parsed ? "" : " [does not parse]") << "\n";
  }
}

// How the host reaches a property through one accessor word; null when there is none.
const char* Accessor(uint32_t word, const char* function, const char* standard) {
  // A zero word gives null, which PrintProperties takes as nothing to print; a word that is
  // neither zero nor the standard one counts as a function.
  return word == host::kStandardAccessorWord ? standard : word != 0 ? function : nullptr;
}

void PrintProperties(const std::vector<RegisteredProperty>& properties, std::ostream& out) {
  for (const RegisteredProperty& property : properties) {
    out << "  property " << property.name << " as " << property.type << " (flags " << property.flags;
    // The parenthesis opened above stays open while the accessors are added. A getter function
    // with a zero setter, flags 6 and parameter 0 gives "(flags 6, getter, parameter 0)".
    if (const char* getter = Accessor(property.getter, "getter", "read by the host")) out << ", " << getter;
    if (const char* setter = Accessor(property.setter, "setter", "written by the host")) out << ", " << setter;
    out << ", parameter " << property.parameter << ")\n";
  }
}

void PrintClass(const RegisteredClass& read, std::ostream& out) {
  out << "class " << read.name << ": " << read.dataSize << " bytes of instance data at byte "
      << read.definition[host::kClassDataOffset] << ", " << read.words.size() << " words, flags " << read.flags
      << (read.constructor ? ", constructor" : "") << (read.destructor ? ", destructor" : "") << "\n";
  PrintMethods(read.methods, "method", out);
  PrintProperties(read.properties, out);
  PrintMethods(read.sharedMethods, "shared method", out);
  // Shared properties carry the same label as instance ones; they are told apart by coming after
  // the shared methods.
  PrintProperties(read.sharedProperties, out);
}

void PrintModule(const RegisteredModule& read, std::ostream& out) {
  out << "module " << read.name << ": " << read.words.size() << " words\n";
  PrintMethods(read.methods, "method", out);
  PrintProperties(read.properties, out);
}

}  // namespace

void PrintRegistered(const host::Host& host, std::ostream& out) {
  const auto& version = host.config().version;
  out << "host version ";
  if (version) {
    out << *version;
  } else {
    out << "(none reported)";
  }
  out << ", reading the " << host.layout().name << " layout\n";
  // The events are matched with the two lists by position, so each list needs an element for every
  // event of its kind. Events class, module, class print class 0, module 0 and class 1; a version
  // event moves neither counter.
  size_t nextClass = 0, nextModule = 0;
  for (const host::RegistrationEvent& event : host.Registrations()) {
    switch (event.kind) {
      case host::RegistrationEvent::Kind::kVersion: out << "structure version " << event.structureVersion << "\n"; break;
      case host::RegistrationEvent::Kind::kClass: PrintClass(*host.RegisteredClasses()[nextClass++], out); break;
      case host::RegistrationEvent::Kind::kModule: PrintModule(*host.RegisteredModules()[nextModule++], out); break;
    }
  }
}

}  // namespace kzr::ioreg
