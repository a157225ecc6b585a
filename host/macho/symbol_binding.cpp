// Binding in two passes: every definition placed and the external ones gathered by name, then
// every external symbol given the image's definition or its import.
#include "macho/symbol_binding.h"

#include <cstring>
#include <map>

#include "macho/darwin_imports.h"
#include "macho/load_error.h"

namespace kzr::host::macho {
namespace {

struct Definition {
  uintptr_t address;
  bool weak;
};

uintptr_t PlacedAddress(const MachObject& object, const ObjectSymbol& symbol) {
  if (symbol.Kind() == kSymbolAbsolute) return symbol.entry.value;
  const size_t index = symbol.entry.section - 1u;
  if (symbol.entry.section == 0 || index >= object.sections.size()) {
    FailLoad(object.name, symbol.name + " lies in no section");
  }
  const ObjectSection& section = object.sections[index];
  return section.loadedAddress != 0 ? section.Loaded(symbol.entry.value) : 0;
}

void CheckKind(const MachObject& object, const ObjectSymbol& symbol) {
  if (symbol.Kind() == kSymbolUndefined && symbol.entry.value != 0) {
    FailLoad(object.name, symbol.name + " is a common symbol, which the loader does not allocate");
  }
  if (symbol.Kind() == kSymbolIndirect || symbol.Kind() == kSymbolPreboundUndefined) {
    FailLoad(object.name, symbol.name + " is an indirect or prebound symbol, which the loader does not take");
  }
}

bool IsDebugEntry(const ObjectSymbol& symbol) { return (symbol.entry.type & kSymbolDebugMask) != 0; }

std::map<std::string, Definition> PlaceDefinitions(std::vector<MachObject>& objects) {
  std::map<std::string, Definition> definitions;
  for (MachObject& object : objects) {
    for (ObjectSymbol& symbol : object.symbols) {
      if (IsDebugEntry(symbol)) continue;
      CheckKind(object, symbol);
      if (!symbol.Defined()) continue;
      symbol.address = PlacedAddress(object, symbol);
      if (!symbol.External()) continue;
      const bool weak = (symbol.entry.description & kWeakDefinition) != 0;
      auto [known, added] = definitions.try_emplace(symbol.name, Definition{symbol.address, weak});
      if (added || weak) continue;
      if (!known->second.weak) FailLoad(object.name, symbol.name + " is defined twice in the plug-in");
      known->second = {symbol.address, false};
    }
  }
  return definitions;
}

// From a definition's address to the next symbol's in its section, or to the section's end.
uint32_t DefinitionSize(const MachObject& object, const ObjectSymbol& definition) {
  const Section& section = object.sections[definition.entry.section - 1u].header;
  uint32_t end = section.address + section.size;
  for (const ObjectSymbol& other : object.symbols) {
    if (other.Kind() == kSymbolInSection && other.entry.section == definition.entry.section &&
        other.entry.value > definition.entry.value && other.entry.value < end) {
      end = other.entry.value;
    }
  }
  return end - definition.entry.value;
}

}  // namespace

void BindSymbols(std::vector<MachObject>& objects) {
  const std::map<std::string, Definition> definitions = PlaceDefinitions(objects);
  for (MachObject& object : objects) {
    for (ObjectSymbol& symbol : object.symbols) {
      if (IsDebugEntry(symbol) || !symbol.External()) continue;
      auto defined = definitions.find(symbol.name);
      if (defined != definitions.end()) {
        if (symbol.Kind() == kSymbolInSection && symbol.address != defined->second.address) {
          object.replaced.push_back({symbol.entry.value, DefinitionSize(object, symbol), defined->second.address});
        }
        symbol.address = defined->second.address;
      } else {
        symbol.address = BindImport(symbol.name, (symbol.entry.description & kWeakReference) != 0, object.name);
      }
    }
  }
}

void FillPointerSections(std::vector<MachObject>& objects) {
  for (MachObject& object : objects) {
    for (size_t s = 0; s < object.sections.size(); ++s) {
      ObjectSection& section = object.sections[s];
      if (section.Type() != kNonLazySymbolPointers && section.Type() != kLazySymbolPointers) continue;
      for (uint32_t slot = 0; slot < section.header.size / 4; ++slot) {
        const size_t index = size_t{section.header.reserved1} + slot;
        if (index >= object.indirectSymbols.size()) FailLoad(object.name, object.SectionName(s) + " runs past the indirect symbol table");
        const uint32_t entry = object.indirectSymbols[index];
        auto* word = reinterpret_cast<uint32_t*>(section.loadedAddress + slot * 4);
        if ((entry & kIndirectSymbolAbsolute) != 0) continue;  // the slot holds its value as it is
        if ((entry & kIndirectSymbolLocal) != 0) {
          *word = static_cast<uint32_t>(object.ImageAddress(*word, "a local pointer's target"));
        } else if (entry < object.symbols.size()) {
          *word = static_cast<uint32_t>(object.symbols[entry].address);
        } else {
          FailLoad(object.name, object.SectionName(s) + " names a symbol past the symbol table");
        }
      }
    }
  }
}

uintptr_t ExportedAddress(const std::vector<MachObject>& objects, const std::string& machoName) {
  for (const MachObject& object : objects) {
    for (const ObjectSymbol& symbol : object.symbols) {
      if (!IsDebugEntry(symbol) && symbol.Defined() && symbol.Exported() && symbol.name == machoName) return symbol.address;
    }
  }
  return 0;
}

}  // namespace kzr::host::macho
