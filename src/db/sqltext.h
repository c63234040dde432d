#pragma once
// Small text helpers for names and statements (internal to the data layer).
#include <cstddef>
#include <string_view>

namespace db::sqltext {

// Names compared without regard to case, as the engine compares names that are not quoted.
bool sameName(std::string_view a, std::string_view b);
// Letters, digits, "_" and "$": the characters of an unquoted name.
bool identChar(char c);
// When a quoted text ('...' or "...", doubled quotes inside; q'{...}' with any delimiter) or a
// comment starts at i, the position just after it; otherwise i. An unclosed one runs to the end.
std::size_t skipQuoteOrComment(std::string_view s, std::size_t i);
// The statement from its first word on: blanks and comments before it skipped.
std::string_view skipLeadingComments(std::string_view s);

}  // namespace db::sqltext
