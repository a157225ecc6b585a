// Reading member declarations: names, parameters with their types, array types, "Assigns" and
// default values, and results; text that does not follow the syntax gives nothing. Comparing
// two declarations by signature.
#include "calls/declaration.h"

#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// A declaration written back in one canonical form: "Name(p:Type,q:Type()) -> Result".
std::string Canonical(const Declaration& declaration) {
  // The brackets are written even for a declaration without a parameter list, so "Close" and
  // "Close()" come out alike.
  std::string text = declaration.name + "(";
  for (size_t i = 0; i < declaration.parameters.size(); ++i) {
    const Parameter& parameter = declaration.parameters[i];
    // Marks stand before the name and the rest after it: "ByRef b as Double()" as second parameter
    // becomes ",ref b:Double()", and "Month as Integer = 1" becomes ",Month:Integer=1". The
    // fallback is an optional text, so it is dereferenced only after the test that it is there.
    text += (i ? "," : "") + std::string(parameter.byRef ? "ref " : "") + (parameter.assigns ? "assigns " : "") +
            parameter.name + ":" + parameter.type.name + (parameter.type.isArray ? "()" : "") +
            (parameter.fallback ? "=" + *parameter.fallback : "");
  }
  text += ")";
  // A missing result writes nothing at all, which is what keeps "Close" apart from "Present as
  // Boolean".
  if (declaration.result) text += " -> " + declaration.result->name + (declaration.result->isArray ? "()" : "");
  return text;
}

// One text to parse and what Canonical should write for it; a null canonical form turns the case
// into one that must be refused.
struct DeclarationCase {
  const char* text;
  const char* canonical;  // null: not a declaration
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of DeclarationCase. Without it a failing case would be shown as the raw bytes
// of two pointers.
void PrintTo(const DeclarationCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class DeclarationTest : public BalancedBooksTest, public testing::WithParamInterface<DeclarationCase> {};

TEST_P(DeclarationTest, ReadsAsExpected) {
  std::optional<Declaration> parsed = ParseDeclaration(GetParam().text);
  if (GetParam().canonical == nullptr) {
    // The streamed message is evaluated only when the expectation fails, that is, when there is a
    // parsed value to dereference.
    EXPECT_FALSE(parsed) << Canonical(*parsed);
  } else {
    // Stops the test here on a refused text, since the next line dereferences the result.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(Canonical(*parsed), GetParam().canonical);
  }
}

// The accepted texts come first, then the refused ones. Among the accepted, "AS" and stray blanks
// are harmless, a dotted type stays one name, and the comma inside the default "a, b" does not end
// its parameter; the quotes stay part of the default. Refused are a default without a value, a
// lone minus sign, an open quote or bracket, a comma with nothing after it, words after the
// result, a leading digit and a byte outside ASCII in a name.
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
        DeclarationCase{"Value(key As Variant, Assigns _value As Variant)", "Value(key:Variant,assigns _value:Variant)"},
        DeclarationCase{"Constructor(Year as Integer, Month as Integer = 1, hour as Integer=-2)",
                        "Constructor(Year:Integer,Month:Integer=1,hour:Integer=-2)"},
        DeclarationCase{"Put(s as String = \"a, b\", r as Double = 1.5, f as Boolean = False)",
                        "Put(s:String=\"a, b\",r:Double=1.5,f:Boolean=False)"},
        DeclarationCase{"Put(s as String =)", nullptr},
        DeclarationCase{"Put(s as Integer = -)", nullptr},
        DeclarationCase{"Put(s as String = \"open)", nullptr},
        DeclarationCase{"", nullptr},
        DeclarationCase{"Child(index integer)", nullptr},
        DeclarationCase{"Child(index as integer", nullptr},
        DeclarationCase{"Child(index as integer,) as X", nullptr},
        DeclarationCase{"Present as", nullptr},
        DeclarationCase{"Present as Boolean trailing", nullptr},
        DeclarationCase{"9Lives", nullptr},
        DeclarationCase{"Name\xC3\xA9 as String", nullptr}));

struct SignatureCase {
  const char* a;
  const char* b;
  bool same;
};

// Prints both texts, so that a failure shows which pair it is about.
void PrintTo(const SignatureCase& c, std::ostream* out) { *out << '"' << c.a << "\" and \"" << c.b << '"'; }

class SameDeclarationTest : public BalancedBooksTest, public testing::WithParamInterface<SignatureCase> {};

TEST_P(SameDeclarationTest, ComparesEveryWordButCaseAndBlanks) {
  std::optional<Declaration> a = ParseDeclaration(GetParam().a);
  std::optional<Declaration> b = ParseDeclaration(GetParam().b);
  // Both texts must parse before they are compared; a mistyped one fails here instead of passing
  // as a pair that differs.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(SameDeclaration(*a, *b), GetParam().same);
  // Compared the other way round as well, since the answer must not depend on which declaration
  // comes first, for instance when just one of them has a default or a further parameter.
  EXPECT_EQ(SameDeclaration(*b, *a), GetParam().same);
}

// Most of the unequal pairs differ in a single respect, so a failure points at the part that was
// overlooked. Case is ignored in names, types and the default False, but not inside a quoted
// default: "a" and "A" are different values. A default also differs from no default, and "_value"
// from "value".
INSTANTIATE_TEST_SUITE_P(
    Pairs, SameDeclarationTest,
    testing::Values(SignatureCase{"Value(key As Variant, Assigns v As Variant)", "VALUE(KEY as variant, assigns V as VARIANT)", true},
                    SignatureCase{"  Value( key As Variant,Assigns _value  As Variant ) ",
                                  "Value(key As Variant, Assigns _value As Variant)", true},
                    SignatureCase{"Value(key As Variant, Assigns v As Variant)", "VALUE(k as variant, assigns x as VARIANT)", false},
                    SignatureCase{"Value(key As Variant, Assigns _value As Variant)", "Value(key As Variant, Assigns value As Variant)", false},
                    SignatureCase{"Make(y as Integer, m as Integer = 1)", "Make(year as Integer, month as Integer = 1)", false},
                    SignatureCase{"Make(y as Integer, m as Integer = 1)", "Make(y as Integer, m as Integer)", false},
                    SignatureCase{"Make(y as Integer, m as Integer = 1)", "Make(y as Integer, m as Integer = 2)", false},
                    SignatureCase{"Make(y as Integer, m as Integer = -1)", "make(Y as integer, M as INTEGER=-1)", true},
                    SignatureCase{"Put(f as Boolean = False)", "put(F AS boolean = false)", true},
                    SignatureCase{"Put(s as String = \"a\")", "Put(s as String = \"A\")", false},
                    SignatureCase{"Value(key As Variant, Assigns v As Variant)", "Value(key As Variant, v As Variant)", false},
                    SignatureCase{"Get(i as Integer)", "Get(ByRef i as Integer)", false},
                    SignatureCase{"Get(i as Integer)", "Get(i as Integer())", false},
                    SignatureCase{"Get(i as Integer)", "Get(i as Integer, j as Integer)", false},
                    SignatureCase{"Get as Integer", "Get", false},
                    SignatureCase{"Get as Integer", "Get as Int64", false},
                    SignatureCase{"Get", "Got", false}));

using SameNameTest = BalancedBooksTest;

TEST_F(SameNameTest, IgnoresAsciiCaseOnly) {
  EXPECT_TRUE(SameName("ServiceRoot", "SERVICEROOT"));
  // A name that is merely the beginning of the other does not match, so lengths count too.
  EXPECT_FALSE(SameName("ServiceRoot", "ServiceRoo"));
  // The last bytes, A9 and 89, differ by 0x20 just as ASCII letters of either case do, so folding
  // by that bit alone would wrongly make these two names equal.
  EXPECT_FALSE(SameName("Name\xC3\xA9", "NAME\xC3\x89"));
}

}  // namespace
}  // namespace kzr::host
