#pragma once
// Windows-1252 bytes and UTF-8 text: older company databases (default character set NONE)
// hold Windows-1252 bytes, and the data layer keeps every text in UTF-8.
#include <string>
#include <string_view>

namespace db::win1252 {

// Unicode code point of a Windows-1252 byte; the five unassigned bytes keep their own value.
char32_t codePoint(unsigned char byte);
// The byte of a code point, or -1 when Windows-1252 has none.
int byteOf(char32_t codePoint);

std::string paraUtf8(std::string_view bytes);
// Throws DataSetError "Cannot transliterate character between character sets" (the engine's own
// text) for a character Windows-1252 cannot hold or for bytes that are not UTF-8.
std::string deUtf8(std::string_view utf8);

}  // namespace db::win1252
