#pragma once
#include <cstdint>
#include <string>

#include "zelcore/ZELDATETIME.h"

// Builds index files field by field, independent of the code that writes
// them, for sample and damaged files.
class IndexFile {
public:
    IndexFile& Int(int32_t v) {
        for (int shift = 0; shift < 32; shift += 8) m_bytes += char((uint32_t(v) >> shift) & 0xFF);
        return *this;
    }
    // L, then the units and a 0 unit.
    IndexFile& Url(const std::u16string& url) { return UrlAs(int32_t(url.size()), url); }
    // A length that need not match the units written.
    IndexFile& UrlAs(int32_t length, const std::u16string& units) {
        Int(length);
        for (char16_t u : units) m_bytes += {char(u & 0xFF), char(u >> 8)};
        m_bytes += std::string(2, '\0');
        return *this;
    }
    IndexFile& Date(const ZELDATETIME& d) {
        return Int(d.year).Int(d.month).Int(d.day).Int(d.weekday).Int(d.hour).Int(d.minute).Int(d.second);
    }
    IndexFile& Record(const std::u16string& url, int32_t size, const ZELDATETIME& date, const ZELDATETIME& access) {
        return Url(url).Int(size).Date(date).Date(access);
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};
