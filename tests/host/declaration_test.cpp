// Reading member declarations: names, parameters with their types, array types and results;
// text that does not follow the syntax gives nothing.
#include "calls/declaration.h"

#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// A declaration written back in one canonical form: "Name(p:Type,q:Type()) -> Result".
std::string Canonical(const Declaration& declaration) {
  std::string text = declaration.name + "(";
  for (size_t i = 0; i < declaration.parameters.size(); ++i) {
    const Parameter& parameter = declaration.parameters[i];
    text += (i ? "," : "") + std::string(parameter.byRef ? "ref " : "") + parameter.name + ":" + parameter.type.name +
            (parameter.type.isArray ? "()" : "");
  }
  text += ")";
  if (declaration.result) text += " -> " + declaration.result->name + (declaration.result->isArray ? "()" : "");
  return text;
}

struct DeclarationCase {
  const char* text;
  const char* canonical;  // null: not a declaration
};

void PrintTo(const DeclarationCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class DeclarationTest : public BalancedBooksTest, public testing::WithParamInterface<DeclarationCase> {};

TEST_P(DeclarationTest, ReadsAsExpected) {
  std::optional<Declaration> parsed = ParseDeclaration(GetParam().text);
  if (GetParam().canonical == nullptr) {
    EXPECT_FALSE(parsed) << Canonical(*parsed);
  } else {
    ASSERT_TRUE(parsed);
    EXPECT_EQ(Canonical(*parsed), GetParam().canonical);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DeclarationTest,
    testing::Values(
        DeclarationCase{"Child(index as integer) as IORegistryNodeKZR", "Child(index:integer) -> IORegistryNodeKZR"},
        DeclarationCase{"MatchingServices(servicename as string) as IORegistryNodeKZR()",
                        "MatchingServices(servicename:string) -> IORegistryNodeKZR()"},
        DeclarationCase{"Properties as Dictionary", "Properties() -> Dictionary"},
        DeclarationCase{"Close", "Close()"},
        DeclarationCase{"Present as Boolean", "Present() -> Boolean"},
        DeclarationCase{"  Pair( a AS Int64 , ByRef b as Double() )  ", "Pair(a:Int64,ref b:Double())"},
        DeclarationCase{"Qualified(x as Foo.Bar) as Foo.Baz", "Qualified(x:Foo.Bar) -> Foo.Baz"},
        DeclarationCase{"Empty() as Integer", "Empty() -> Integer"},
        DeclarationCase{"", nullptr},
        DeclarationCase{"Child(index integer)", nullptr},
        DeclarationCase{"Child(index as integer", nullptr},
        DeclarationCase{"Child(index as integer,) as X", nullptr},
        DeclarationCase{"Present as", nullptr},
        DeclarationCase{"Present as Boolean trailing", nullptr},
        DeclarationCase{"9Lives", nullptr},
        DeclarationCase{"Name\xC3\xA9 as String", nullptr}));

using SameNameTest = BalancedBooksTest;

TEST_F(SameNameTest, IgnoresAsciiCaseOnly) {
  EXPECT_TRUE(SameName("ServiceRoot", "SERVICEROOT"));
  EXPECT_FALSE(SameName("ServiceRoot", "ServiceRoo"));
  EXPECT_FALSE(SameName("Name\xC3\xA9", "NAME\xC3\x89"));
}

}  // namespace
}  // namespace kzr::host
