// Member declarations in the host language, as plug-ins register them and look methods up:
// "Child(index as integer) as IORegistryNodeKZR", "MatchingServices(servicename as string) as
// IORegistryNodeKZR()", "Properties as Dictionary", "Close", "Present as Boolean",
// "Value(key As Variant, Assigns _value As Variant)", "Constructor(Year as Integer, Month as
// Integer = 1)".
#ifndef KZR_HOST_CALLS_DECLARATION_H
#define KZR_HOST_CALLS_DECLARATION_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kzr::host {

struct TypeName {
  std::string name;  // as written: "integer", "IORegistryNodeKZR"
  bool isArray = false;
};

struct Parameter {
  std::string name;
  TypeName type;
  bool byRef = false;
  bool assigns = false;              // the value assigned in "Member(...) = value"
  std::optional<std::string> fallback;  // the default value's text, as written after "="
};

struct Declaration {
  std::string name;
  std::vector<Parameter> parameters;
  std::optional<TypeName> result;  // none for a member that returns nothing
};

// The declaration, or none when the text does not follow the syntax (null text included).
std::optional<Declaration> ParseDeclaration(std::string_view text);

// Names of the host language compare without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b);

// Whether two declaration texts declare the same member as the host reads them: the same name,
// parameters (their names, ByRef and "Assigns", types, arrays and default values) and result
// type. Blanks between the words do not count, nor does ASCII case, the language's names being
// case-blind; a quoted default text compares exactly.
bool SameDeclaration(const Declaration& a, const Declaration& b);

}  // namespace kzr::host

#endif
