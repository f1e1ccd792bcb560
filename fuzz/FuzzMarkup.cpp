/*
 * Builds markup from fuzz input by feeding its bytes to Piece between a prefix and a suffix.
 */
#include "fuzz/FuzzMarkup.h"

std::string FuzzMarkup::Build(const std::string& prefix, const std::string& suffix) {
    std::string out = prefix;
    while (m_at < m_size) Piece(m_data[m_at++], out);
    return out + suffix;
}

// Bytes up to 239 give their own value, 240 to 253 give "-0" to "-13", and the top two give the
// 32-bit limits.
std::string FuzzMarkup::NumberOf(int byte) {
    if (byte == 255) return "2147483647";
    if (byte == 254) return "-2147483648";
    if (byte >= 240) return "-" + std::to_string(byte - 240);
    return std::to_string(byte);
}
