/*
 * Scans SQL text by position, keeping no state and copying nothing. One scanner steps over a
 * quoted text or comment anywhere in a script, the other finds where a statement really begins;
 * script splitting uses both.
 */
#include "db/sqltext.h"

#include <cctype>

namespace db::sqltext {

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Returning i itself means nothing starts here, so a caller's loop must then advance on its own.
std::size_t skipQuoteOrComment(std::string_view s, std::size_t i) {
    const std::size_t n = s.size();
    if (i >= n) return i;
    const char c = s[i];
    if (c == '\'' || c == '"') {
        std::size_t j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                // A doubled quote stays inside: in 'it''s' the pair at 3 moves j to 5, and the
                // quote at 6 ends the text, giving 7.
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    // Firebird's own quoting, q'{...}': nothing inside it is read, a quote or "?" included.
    if ((c == 'q' || c == 'Q') && i + 2 < n && s[i + 1] == '\'' && (i == 0 || !identChar(s[i - 1]))) {
        // Only the closing delimiter followed by a quote ends it: q'{it's}' passes the quote at 5
        // and returns 9.
        const char abre = s[i + 2];
        const char fecha = abre == '(' ? ')' : abre == '[' ? ']' : abre == '{' ? '}' : abre == '<' ? '>' : abre;
        for (std::size_t j = i + 3; j + 1 < n; ++j)
            if (s[j] == fecha && s[j + 1] == '\'') return j + 2;
        return n;
    }
    if (s.substr(i, 2) == "--") {
        const std::size_t j = s.find('\n', i);
        // The line break is left for the caller to read as ordinary text.
        return j == std::string_view::npos ? n : j;
    }
    if (s.substr(i, 2) == "/*") {
        const std::size_t j = s.find("*/", i + 2);
        return j == std::string_view::npos ? n : j + 2;
    }
    return i;
}

// The result is a view into s, valid only while that text lives, and is empty when s holds just
// blanks and comments.
std::string_view skipLeadingComments(std::string_view s) {
    std::size_t i = 0;
    for (;;) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (s.substr(i, 2) == "--") {
            auto j = s.find('\n', i);
            i = j == std::string_view::npos ? s.size() : j + 1;
        } else if (s.substr(i, 2) == "/*") {
            auto j = s.find("*/", i + 2);
            i = j == std::string_view::npos ? s.size() : j + 2;
        } else {
            return s.substr(i);
        }
    }
}

}  // namespace db::sqltext
