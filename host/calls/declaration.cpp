// A small recursive-descent reader of member declarations:
//   declaration := name [ "(" [ parameter { "," parameter } ] ")" ] [ "as" type ]
//   parameter   := [ "ByRef" | "ByVal" | "Assigns" ] name "as" type [ "=" default ]
//   type        := name { "." name } [ "(" ")" ]
//   default     := [ "-" ] a run of letters, digits, "." and "_", or a "quoted" text
#include "calls/declaration.h"

#include <cctype>

namespace kzr::host {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }
  bool Take(char c) {
    SkipBlanks();
    if (pos_ == text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // A name: a letter or underscore, then letters, digits and underscores.
  std::optional<std::string> Name() {
    SkipBlanks();
    size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_], pos_ == start)) ++pos_;
    if (pos_ == start) return std::nullopt;
    return std::string(text_.substr(start, pos_ - start));
  }
  // A default value: an optional minus, then a quoted text or a run of name characters and dots.
  std::optional<std::string> Literal() {
    SkipBlanks();
    size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '"') {
      size_t close = text_.find('"', pos_ + 1);
      if (close == std::string_view::npos) return std::nullopt;
      pos_ = close + 1;
    } else {
      while (pos_ < text_.size() && (IsNameChar(text_[pos_], false) || text_[pos_] == '.')) ++pos_;
    }
    if (pos_ == start || text_[pos_ - 1] == '-') return std::nullopt;
    return std::string(text_.substr(start, pos_ - start));
  }
  // Takes the keyword when the next name is it.
  bool TakeKeyword(std::string_view keyword) {
    size_t saved = pos_;
    std::optional<std::string> name = Name();
    if (name && SameName(*name, keyword)) return true;
    pos_ = saved;
    return false;
  }

 private:
  static bool IsNameChar(char c, bool first) {
    auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || c == '_' || (!first && std::isdigit(u));
  }

  std::string_view text_;
  size_t pos_ = 0;
};

std::optional<TypeName> ReadType(Reader& reader) {
  std::optional<std::string> name = reader.Name();
  if (!name) return std::nullopt;
  while (reader.Take('.')) {
    std::optional<std::string> part = reader.Name();
    if (!part) return std::nullopt;
    *name += "." + *part;
  }
  TypeName type{*name, false};
  if (reader.Take('(')) {
    if (!reader.Take(')')) return std::nullopt;
    type.isArray = true;
  }
  return type;
}

std::optional<Parameter> ReadParameter(Reader& reader) {
  Parameter parameter;
  if (reader.TakeKeyword("ByRef")) {
    parameter.byRef = true;
  } else if (reader.TakeKeyword("Assigns")) {
    parameter.assigns = true;
  } else {
    reader.TakeKeyword("ByVal");
  }
  std::optional<std::string> name = reader.Name();
  if (!name || !reader.TakeKeyword("as")) return std::nullopt;
  std::optional<TypeName> type = ReadType(reader);
  if (!type) return std::nullopt;
  if (reader.Take('=')) {
    parameter.fallback = reader.Literal();
    if (!parameter.fallback) return std::nullopt;
  }
  parameter.name = *name;
  parameter.type = *type;
  return parameter;
}

// Reads "( [parameter {, parameter}] )" after the opening parenthesis was taken.
bool ReadParameters(Reader& reader, std::vector<Parameter>* parameters) {
  if (reader.Take(')')) return true;
  do {
    std::optional<Parameter> parameter = ReadParameter(reader);
    if (!parameter) return false;
    parameters->push_back(*parameter);
  } while (reader.Take(','));
  return reader.Take(')');
}

bool SameType(const TypeName& a, const TypeName& b) { return a.isArray == b.isArray && SameName(a.name, b.name); }

// Default values: a quoted text exactly, a number or a name such as True without regard to case.
bool SameDefault(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  const bool quoted = a->find('"') != std::string::npos;
  return quoted ? *a == *b : SameName(*a, *b);
}

}  // namespace

std::optional<Declaration> ParseDeclaration(std::string_view text) {
  Reader reader(text);
  Declaration declaration;
  std::optional<std::string> name = reader.Name();
  if (!name) return std::nullopt;
  declaration.name = *name;
  if (reader.Take('(') && !ReadParameters(reader, &declaration.parameters)) return std::nullopt;
  if (reader.TakeKeyword("as")) {
    declaration.result = ReadType(reader);
    if (!declaration.result) return std::nullopt;
  }
  if (!reader.AtEnd()) return std::nullopt;
  return declaration;
}

// Names are ASCII (IsNameChar), so case is folded without the C library's locale lookup.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool SameDeclaration(const Declaration& a, const Declaration& b) {
  if (!SameName(a.name, b.name) || a.parameters.size() != b.parameters.size()) return false;
  for (size_t i = 0; i < a.parameters.size(); ++i) {
    const Parameter& p = a.parameters[i];
    const Parameter& q = b.parameters[i];
    if (p.byRef != q.byRef || p.assigns != q.assigns || !SameName(p.name, q.name) || !SameType(p.type, q.type) ||
        !SameDefault(p.fallback, q.fallback)) {
      return false;
    }
  }
  if (a.result.has_value() != b.result.has_value()) return false;
  return !a.result || SameType(*a.result, *b.result);
}

}  // namespace kzr::host
