/*
 * Converts text between Windows-1252 bytes and UTF-8 in both directions, with one table for bytes
 * 0x80..0x9F. Towards UTF-8 no byte is refused; on the way back the first character without a
 * byte, or the first broken sequence, throws. The unassigned bytes map to their own value both
 * ways, so any byte string survives the round trip.
 */
#include "db/win1252.h"

#include "db/error.h"

namespace db::win1252 {
namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr char32_t kAlto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

[[noreturn]] void falhaTransliteracao() {
    throw DataSetError("Cannot transliterate character between character sets");
}

// Three bytes are enough because the largest code point in the table is 0x2122; 0x20AC becomes E2
// 82 AC.
void anexarUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

char32_t codePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && kAlto[byte - 0x80] != 0) return kAlto[byte - 0x80];
    return byte;
}

int byteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    // Only the table's holes have a byte here: 0x81 gives 0x81, but 0x80 gives -1, since byte 0x80
    // stands for 0x20AC.
    if (cp >= 0x80 && cp <= 0x9F) return kAlto[cp - 0x80] == 0 ? static_cast<int>(cp) : -1;
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == cp) return 0x80 + i;
    return -1;
}

std::string paraUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) out += ch;
        else anexarUtf8(out, codePoint(b));
    }
    return out;
}

std::string deUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        // i + n is the sequence's last byte, so a sequence cut short is refused before it is read.
        if (n < 0 || i + static_cast<std::size_t>(n) >= s.size()) falhaTransliteracao();
        char32_t cp = c & (0x3F >> n);
        for (int k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) falhaTransliteracao();
            cp = (cp << 6) | (cc & 0x3F);
        }
        const int b = byteOf(cp);
        if (b < 0) falhaTransliteracao();
        out += static_cast<char>(b);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

}  // namespace db::win1252
