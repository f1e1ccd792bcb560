/*
 * Sorts a response by its content type and inflates a compressed body, checking the announced
 * length before it allocates memory for it.
 */
#include "browser/ResponseBody.h"

#include <cstddef>

#include "zelcore/ZelStrings.h"
#include "zelcore/ZelZip.h"

namespace {
// zlib never packs better than about 1032 to 1.
constexpr int64_t kMaxRatio = 1032;
}  // namespace

int32_t ResponseBody::ContentFlags(const ZelStrings& headers) {
    for (int32_t i = 0; i < headers.GetCount(); ++i) {
        const ZelString& line = *headers.GetAt(i);
        // The prefix alone is 14 units, so a line with no value is passed over.
        if (line.GetLength() <= 14 || line.Left(14).ToLower() != u"content-type: ") continue;
        ZelString type = line.ToLower();
        int32_t flags = 0;
        if (type.Find(u"text/zwdl") >= 0) flags |= kCompressed;
        if (type.Find(u"wmlc") >= 0) flags |= kWmlc;
        if (type.Find(u"wml") >= 0) flags |= kWml;
        return flags;
    }
    return 0;
}

bool ResponseBody::Unpack(const uint8_t* body, int32_t n, std::vector<uint8_t>& out) {
    out.clear();
    if (n < 4) return false;
    uint32_t announced = uint32_t(body[0]) | uint32_t(body[1]) << 8 | uint32_t(body[2]) << 16 | uint32_t(body[3]) << 24;
    // For n = 104 the ratio allows 100 * 1032 + 64 = 103264 bytes.
    if (announced > uint32_t(kMaxLength) || int64_t(announced) > (int64_t(n) - 4) * kMaxRatio + 64) return false;
    // One spare byte keeps the output's address valid for an empty page.
    out.resize(size_t(announced) + 1);
    int32_t length = int32_t(announced);
    // On failure here out keeps its enlarged size, so callers must go by the result.
    if (ZelZip::UnzipData(out.data(), &length, body + 4, n - 4) != 0) return false;
    out.resize(size_t(length));
    return true;
}
