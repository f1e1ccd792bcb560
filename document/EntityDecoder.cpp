#include "document/EntityDecoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/Markup.h"
#include "zelcore/ZelNarrowText.h"
#include "zelcore/ZelTextUtil.h"

namespace {

struct NamedReference {
    const char16_t* name;  // without "&" and ";"
    uint32_t code;
};

// In the order the references are replaced; none is the start of another
// followed by ";", so at most one matches at any place.
constexpr NamedReference kNamed[] = {
    {u"deg", 176},      {u"lsquo", 8216},  {u"rsquo", 8217}, {u"ldquo", 8220},  {u"rdquo", 8221},
    {u"permil", 8240},  {u"larr", 8592},   {u"uarr", 8593},  {u"rarr", 8594},   {u"darr", 8595},
    {u"Oslash", 216},   {u"harr", 8596},   {u"radic", 8730}, {u"prop", 8733},   {u"infin", 8734},
    {u"ang", 8736},     {u"and", 8743},    {u"or", 8744},    {u"cap", 8745},    {u"cup", 8746},
    {u"int", 8747},     {u"there4", 8756}, {u"asymp", 8776}, {u"yen", 65509},   {u"ne", 8800},
    {u"equiv", 8801},   {u"le", 8804},     {u"ge", 8805},    {u"oplus", 8853},  {u"lambda", 955},
    {u"mu", 956},       {u"nu", 957},      {u"xi", 958},     {u"prod", 8719},   {u"sum", 8721},
    {u"plusmn", 177},   {u"times", 215},   {u"divide", 247}, {u"copy", 169},    {u"reg", 174},
    {u"trade", 8482},
};

// For each ASCII unit, the entries of kNamed whose names start with it, a
// bit each.
constexpr std::array<uint64_t, 128> kStartingWith = [] {
    static_assert(std::size(kNamed) <= 64);
    std::array<uint64_t, 128> bits{};
    for (size_t i = 0; i < std::size(kNamed); ++i) bits[size_t(kNamed[i].name[0])] |= uint64_t(1) << i;
    return bits;
}();

// Length of word when text[at..] starts with it, else 0.
int32_t Match(const char16_t* text, int32_t length, int32_t at, const char16_t* word) {
    int32_t i = 0;
    for (; word[i]; ++i)
        if (at + i >= length || text[at + i] != word[i]) return 0;
    return i;
}

// Stages 1 and 2. A reference of stage 1 cannot form another of stage 1
// except "&amp;" followed by the rest of one: "&amp;amp;" is "&amp;" again,
// and "&amp;quot;" becomes "&quot;", which is replaced after "&amp;"; "&lt;"
// and "&gt;" are done by then and stay. Stage 2 turns "&" name ";" into
// "&#" code ";", which cannot form another reference of stage 2. False when
// nothing was replaced.
bool ReplaceNamed(const char16_t* t, int32_t length, std::u16string& out) {
    // A reference grows by three units at the most ("&ne;" becomes
    // "&#8800;").
    size_t room = size_t(length);
    for (int32_t i = Markup::Scan(t, 0, length, u'&', u'&'); i >= 0; i = Markup::Scan(t, i + 1, length, u'&', u'&'))
        room += 3;
    out.resize(room);
    char16_t* const start = out.data();
    char16_t* d = start;
    bool replaced = false;
    int32_t i = 0;
    while (i < length) {
        if (t[i] != u'&') {
            int32_t amp = Markup::Scan(t, i, length, u'&', u'&');
            if (amp < 0) amp = length;
            d = std::copy(t + i, t + amp, d);
            i = amp;
            continue;
        }
        int32_t k = i + 1;  // what follows the "&"
        if (Match(t, length, k, u"lt;")) {
            *d++ = u'<';
            replaced = true;
            i = k + 3;
            continue;
        }
        if (Match(t, length, k, u"gt;")) {
            *d++ = u'>';
            replaced = true;
            i = k + 3;
            continue;
        }
        while (Match(t, length, k, u"amp;")) k += 4;
        int32_t n;
        if ((n = Match(t, length, k, u"acute;"))) {
            *d++ = u'\'';
        } else if ((n = Match(t, length, k, u"quot;"))) {
            *d++ = u'"';
        } else if ((n = Match(t, length, k, u"nbsp;"))) {
            *d++ = u' ';
        } else {
            uint64_t candidates = k < length && t[k] < 128 ? kStartingWith[t[k]] : 0;
            for (; candidates; candidates &= candidates - 1) {
                const NamedReference& ref = kNamed[__builtin_ctzll(candidates)];
                int32_t m = Match(t, length, k, ref.name);
                if (m && k + m < length && t[k + m] == u';') {
                    *d++ = u'&';
                    *d++ = u'#';
                    char16_t digits[8];
                    int32_t count = 0;
                    for (uint32_t v = ref.code; v; v /= 10) digits[count++] = char16_t(u'0' + v % 10);
                    while (count) *d++ = digits[--count];
                    *d++ = u';';
                    n = m + 1;
                    break;
                }
            }
            if (!n) *d++ = u'&';
        }
        replaced = replaced || n || k > i + 1;
        i = k + n;
    }
    out.resize(size_t(d - start));
    return replaced;
}

// Whether text holds "&#".
bool HoldsNumeric(const std::u16string& text) {
    const char16_t* t = text.data();
    const int32_t n = int32_t(text.size());
    for (int32_t i = Markup::Scan(t, 0, n, u'&', u'&'); i >= 0; i = Markup::Scan(t, i + 1, n, u'&', u'&'))
        if (i + 1 < n && t[i + 1] == u'#') return true;
    return false;
}

// Stage 3: while the text holds "&#", its first one and the rest up to the
// first ";" become the character whose code is the low 16 bits of the number
// after "&#" (hexadecimal after "x" or "X"); without any ";" later, only the
// "&#" goes. The character is read again before what follows, since it may
// be the "#" of a new "&#" with an "&" before it.
void ReplaceNumeric(const std::u16string& text, std::u16string& out) {
    const char16_t* t = text.c_str();
    int32_t length = int32_t(text.size());
    int32_t lastSemicolon = int32_t(text.rfind(u';'));
    out.clear();
    out.reserve(text.size());
    char16_t pending = 0;
    bool hasPending = false;
    int32_t i = 0;
    while (i < length || hasPending) {
        if (!hasPending) {
            // Units other than "&" and "#" go over as they are.
            int32_t stop = Markup::Scan(t, i, length, u'&', u'#');
            if (stop < 0) stop = length;
            out.append(t + i, size_t(stop - i));
            i = stop;
            if (i == length) break;
        }
        char16_t c = hasPending ? pending : t[i++];
        hasPending = false;
        int32_t rest;  // where the text after the "&#" starts
        if (c == u'#' && !out.empty() && out.back() == u'&') {
            out.pop_back();
            rest = i;
        } else if (c == u'&' && i < length && t[i] == u'#') {
            rest = i + 1;
        } else {
            out.push_back(c);
            continue;
        }
        if (lastSemicolon < rest) {
            i = rest;
            continue;
        }
        uint32_t code =
            ZelTextUtil::ToLower(t[rest]) == u'x' ? ZelTextUtil::Xtou(t + rest + 1) : ZelTextUtil::Atou(t + rest);
        // A 0 unit would end the text for every 0-terminated search.
        pending = (code & 0xFFFF) ? char16_t(code & 0xFFFF) : char16_t(0xFFFD);
        hasPending = true;
        i = int32_t(text.find(u';', size_t(rest))) + 1;
    }
}

// The stages' texts, kept from one text to the next so that decoding costs
// the allocation of its result alone; one grown beyond this is let go.
constexpr size_t kKeptUnits = size_t(1) << 16;

struct Scratch {
    std::u16string named;
    std::u16string numeric;
};

}  // namespace

std::u16string_view EntityDecoder::Decode(const char16_t* text, int32_t length) {
    if (Markup::Scan(text, 0, length, u'&', u'&') < 0) return std::u16string_view(text, size_t(length));
    thread_local Scratch scratch;
    for (std::u16string* s : {&scratch.named, &scratch.numeric})
        if (s->capacity() > kKeptUnits) std::u16string().swap(*s);
    const bool replaced = ReplaceNamed(text, length, scratch.named);
    if (!HoldsNumeric(scratch.named))
        return replaced ? std::u16string_view(scratch.named) : std::u16string_view(text, size_t(length));
    ReplaceNumeric(scratch.named, scratch.numeric);
    return scratch.numeric;
}

void EntityDecoder::Decode(ZelString& text) {
    const char16_t* t = text.GetBuffer();
    int32_t length = text.GetLength();
    if (Markup::Scan(t, 0, length, u'&', u'&') < 0) return;
    std::u16string_view decoded = Decode(t, length);
    // A text decoded before often holds an "&" that stays: it is kept as it is.
    if (decoded.data() == t) return;
    text = decoded.empty() ? ZelString() : ZelString(decoded.data(), int32_t(decoded.size()));
}

std::string_view EntityDecoder::Decode(const char* text, int32_t length) {
    if (Markup::Scan(text, 0, length, '&', '&') < 0) return std::string_view(text, size_t(length));
    // Decoded as wide text, which the references are defined on; runs with
    // references are few.
    thread_local std::u16string wide;
    thread_local std::string narrow;
    if (wide.capacity() > kKeptUnits) std::u16string().swap(wide);
    if (narrow.capacity() > kKeptUnits) std::string().swap(narrow);
    wide.resize(size_t(length));
    wide.resize(size_t(ZelNarrowText::Widen(text, length, wide.data()) - wide.data()));
    const std::u16string_view decoded = Decode(wide.data(), int32_t(wide.size()));
    if (decoded.data() == wide.data()) return std::string_view(text, size_t(length));
    narrow.resize(ZelNarrowText::NarrowLength(decoded.data(), int32_t(decoded.size())));
    ZelNarrowText::Narrow(decoded.data(), int32_t(decoded.size()), narrow.data());
    return narrow;
}
