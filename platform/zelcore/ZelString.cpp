/*
 * Builds, edits, searches and converts UTF-16 text kept in the array storage inherited from
 * ZelFArray. AssignN and Append do the writing for the assignment and += operators, and both ask
 * InStorage first, because their source may be part of the string being changed. Reading goes
 * through GetBuffer and GetLength, which also work without storage; code that writes through
 * GetData must size the storage first and put the 0 at the end. The file name helpers build on
 * LastSeparator, and number text on ReversedDigits.
 */
#include "zelcore/ZelString.h"

#include <cstdarg>
#include <cstring>

#include "zelcore/ZelMem.h"
#include "zelcore/ZelNarrowText.h"
#include "zelcore/ZelStream.h"
#include "zelcore/ZelTextUtil.h"
#include "zelcore/ZelUtf8.h"

namespace {

constexpr int32_t kUnit = sizeof(char16_t);

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Index of the last separator, or -1.
int32_t LastSeparator(const char16_t* s, int32_t len) {
    for (int32_t i = len - 1; i >= 0; --i)
        if (IsSeparator(s[i])) return i;
    return -1;
}

// The digits of v in base 10 or 16, least significant first, into out (room
// for 32); returns how many.
int32_t ReversedDigits(uint32_t v, uint32_t base, char16_t* out) {
    int32_t n = 0;
    // The test comes after the first digit, so 0 still gives one digit. With v 305 and base 10 the
    // output is 5, 0, 3, and callers read it backwards.
    do {
        out[n++] = u"0123456789abcdef"[v % base];
        v /= base;
    } while (v);
    return n;
}

}  // namespace

ZelString::ZelString(const char16_t* text) { *this = text; }

ZelString::ZelString(const char16_t* text, int32_t n) { AssignN(n, text); }

ZelString::ZelString(const ZelString& other) : ZelFArray() {
    // The copied count includes the terminator, so no 0 is written separately. A source of count 0
    // leaves this string without storage.
    if (other.m_count > 0) {
        Allocate(other.m_count, kUnit);
        ZelMem::Copy(m_data, other.m_data, size_t(m_count) * kUnit);
    }
}

ZelString::ZelString(int32_t value, int32_t minDigits) {
    char16_t digits[32];
    // The negation is done unsigned because the lowest int32_t has no positive counterpart:
    // -2147483648 becomes 2147483648 here.
    int32_t n = ReversedDigits(value < 0 ? 0u - uint32_t(value) : uint32_t(value), 10, digits);
    // This cap keeps a sign and the padded digits within text: at most 65 of its 80 units are
    // used.
    if (minDigits > 64) minDigits = 64;
    char16_t text[80];
    int32_t w = 0;
    if (value < 0) text[w++] = u'-';
    // Value -7 with minDigits 3 has n 1, so two zeros follow the sign and the text is "-007".
    for (int32_t pad = minDigits - n; pad > 0; --pad) text[w++] = u'0';
    while (n) text[w++] = digits[--n];
    AssignN(w, text);
}

ZelString& ZelString::operator=(const ZelString& other) {
    if (this == &other) return *this;
    // A source of count 1 is not cleared but goes through AssignN, so it arrives with count 1 as
    // well.
    if (other.m_count == 0) Clear();
    else AssignN(other.GetLength(), other.GetBuffer());
    return *this;
}

ZelString& ZelString::operator=(const char16_t* text) {
    // Only the start of our own text is a plain no-op; a pointer further inside is handled by
    // AssignN. A null text has length 0 and clears the string.
    if (text && text == m_data) return *this;
    int32_t len = ZelTextUtil::Strlen(text);
    if (len == 0) {
        Clear();
        return *this;
    }
    AssignN(len, text);
    return *this;
}

const char16_t* ZelString::GetAt(int32_t i) const {
    // The terminator is within m_count, so for "abc" index 3 gives its own 0 unit and index 4
    // gives kEmptyText.
    if (i < 0 || i >= m_count) return kEmptyText;
    return static_cast<const char16_t*>(m_data) + i;
}

bool ZelString::InStorage(const char16_t* text) const {
    // The addresses are compared as integers, since ordering pointers into unrelated arrays has no
    // specified result. The range is the whole capacity, spare room included.
    uintptr_t p = reinterpret_cast<uintptr_t>(text), own = reinterpret_cast<uintptr_t>(m_data);
    return m_data && p >= own && p < own + uintptr_t(m_capacity) * kUnit;
}

void ZelString::AssignN(int32_t n, const char16_t* text) {
    // A null text or negative n still produces a string with storage: count 1, holding just the
    // terminator.
    if (n < 0 || !text) n = 0;
    if (n > 0 && InStorage(text)) {
        // The source lies in our own storage: copy it out before reallocating.
        ZelString copy(text, n);
        *this = static_cast<ZelString&&>(copy);
        return;
    }
    // Most strings are assigned once: a new one takes its storage at once.
    if (m_data) {
        Realloc(n + 1, kUnit);
    } else {
        // This storage comes straight from ZelMem, so the capacity has to be recorded by hand;
        // InStorage depends on it.
        m_data = ZelMem::Alloc(size_t(n + 1) * kUnit);
        m_capacity = n + 1;
    }
    m_count = n + 1;
    char16_t* d = GetData();
    if (n) std::memcpy(d, text, size_t(n) * kUnit);
    d[n] = 0;
}

void ZelString::Append(const char16_t* text, int32_t n) {
    if (n <= 0) return;
    // Without a count there is no terminator to write over, so AssignN sets up the text and its 0.
    if (m_count == 0) {
        AssignN(n, text);
        return;
    }
    bool aliased = InStorage(text);
    // Reserve may move the storage and leave text dangling, so a source inside it is remembered as
    // an offset. For "ab" appended to itself, offset is 0 and oldLen 2; the copy lands at unit 2
    // and the new 0 at unit 4.
    int32_t offset = aliased ? int32_t(text - GetBuffer()) : 0;
    int32_t oldLen = GetLength();
    // Adding n is enough, because the count already includes one terminator, which moves to the
    // new end.
    Reserve(n);
    char16_t* d = GetData();
    ZelMem::Move(d + oldLen, aliased ? d + offset : text, size_t(n) * kUnit);
    d[oldLen + n] = 0;
}

ZelString& ZelString::operator+=(const char16_t* text) {
    Append(text, ZelTextUtil::Strlen(text));
    return *this;
}

ZelString& ZelString::operator+=(const ZelString& other) {
    Append(other.GetBuffer(), other.GetLength());
    return *this;
}

ZelString& ZelString::operator+=(char16_t unit) {
    Append(&unit, 1);
    return *this;
}

ZelString ZelString::operator+(const char16_t* text) const { return Joined(text, ZelTextUtil::Strlen(text)); }

ZelString ZelString::operator+(const ZelString& other) const { return Joined(other.GetBuffer(), other.GetLength()); }

ZelString ZelString::Joined(const char16_t* text, int32_t n) const {
    if (n <= 0) return *this;
    const int32_t len = GetLength();
    // The sum is formed in 64 bits, so two long texts cannot overflow it before the limit is
    // tested.
    const int64_t count = int64_t(len) + n + 1;
    if (count > INT32_MAX) ZelMem::OutOfMemory();
    // The whole length is known: no room for appending.
    ZelString r;
    r.Allocate(int32_t(count), kUnit);
    char16_t* d = r.GetData();
    ZelMem::Copy(d, GetBuffer(), size_t(len) * kUnit);
    ZelMem::Copy(d + len, text, size_t(n) * kUnit);
    d[len + n] = 0;
    return r;
}

ZelString& ZelString::operator*=(const char16_t* name) {
    if (!name) return *this;
    while (IsSeparator(*name)) ++name;
    int32_t len = GetLength();
    // Folder "a" and name "\b" give "a\b", and so do "a\" and "b". An empty folder or an empty
    // name adds no separator.
    if (len > 0 && !IsSeparator(GetBuffer()[len - 1]) && *name) *this += u'\\';
    return *this += name;
}

ZelString ZelString::operator*(const char16_t* name) const {
    ZelString r(*this);
    r *= name;
    return r;
}

bool ZelString::operator==(const char16_t* text) const { return ZelTextUtil::Strcmp(GetBuffer(), text) == 0; }

int32_t ZelString::Find(const char16_t* text, int32_t from) const {
    if (!text || !*text) return -1;
    int32_t len = GetLength();
    if (from < 0) from = 0;
    if (from >= len) return -1;
    const char16_t* base = GetBuffer();
    // The search stops at the first 0 unit, so text behind an embedded 0 is not found. The result
    // is counted from the start of the string, not from the starting index.
    const char16_t* hit = ZelTextUtil::Strstr(base + from, text);
    return hit ? int32_t(hit - base) : -1;
}

int32_t ZelString::ReverseFind(const char16_t* text) const {
    int32_t n = ZelTextUtil::Strlen(text);
    int32_t len = GetLength();
    if (n == 0 || len == 0) return -1;
    const char16_t* s = GetBuffer();
    // The scan starts at the last place where the pattern fits; a longer pattern makes i negative
    // at once. In "a.b.c" the search for "." starts at 4 and hits at 3.
    for (int32_t i = len - n; i >= 0; --i)
        if (ZelTextUtil::Strncmp(s + i, text, n) == 0) return i;
    return -1;
}

ZelString ZelString::Left(int32_t n) const {
    int32_t len = GetLength();
    if (n < 0) n = 0;
    if (n > len) n = len;
    return ZelString(GetBuffer(), n);
}

ZelString ZelString::Right(int32_t n) const {
    int32_t len = GetLength();
    if (n < 0) n = 0;
    if (n > len) n = len;
    return ZelString(GetBuffer() + len - n, n);
}

ZelString ZelString::Mid(int32_t start, int32_t n) const {
    uint32_t len = uint32_t(GetLength());
    uint32_t s = uint32_t(start);
    // For "hello", Mid(1, kRest) cuts e to 5 and gives "ello". Mid(3, -5) wraps e to a huge value,
    // also cut to 5, and gives "lo"; Mid(3, -1) has e 2, below s, and gives nothing.
    uint32_t e = uint32_t(start) + uint32_t(n);
    if (s > len) s = len;
    if (e > len) e = len;
    if (e < s) e = s;
    return ZelString(GetBuffer() + s, int32_t(e - s));
}

ZelString ZelString::ToLower() const {
    ZelString r(*this);
    // This is null when the copy has no storage, but then the length is 0 and the loop does not
    // run.
    char16_t* d = r.GetData();
    for (int32_t i = 0; i < r.GetLength(); ++i) d[i] = ZelTextUtil::ToLower(d[i]);
    return r;
}

void ZelString::CopyTo(char16_t* buffer, bool withTerminator) const {
    int32_t len = GetLength();
    ZelMem::Copy(buffer, GetBuffer(), size_t(len) * kUnit);
    if (withTerminator) buffer[len] = 0;
}

int32_t ZelString::GetUtf8Length() const { return zelGetUnicode2UTF8Num(GetBuffer(), GetLength()); }

int32_t ZelString::ToUtf8(char* buffer, int32_t capacity, bool withTerminator) const {
    // The terminator's byte is set aside first, so it fits even when the text is cut. The
    // conversion stops before a character that does not fit whole, and the returned count includes
    // the 0 byte.
    if (withTerminator) --capacity;
    if (capacity < 0) return 0;
    int32_t w = zelUnicode2UTF8(GetBuffer(), GetLength(), buffer, capacity);
    if (withTerminator) buffer[w++] = 0;
    return w;
}

void ZelString::FromUtf8(const char* bytes, int32_t n) {
    if (n < 0) n = 0;
    // The first pass counts units and the second writes them. Both decode broken bytes as U+FFFD,
    // so the count and the result agree.
    int32_t u = zelGetUTF82UnicodeNum(bytes, n);
    Realloc(u + 1, kUnit);
    m_count = u + 1;
    char16_t* d = GetData();
    int32_t w = zelUTF82Unicode(bytes, n, d, u);
    d[w] = 0;
}

std::string ZelString::ToUtf8String() const {
    std::string out(size_t(GetUtf8Length()), '\0');
    out.resize(size_t(ToUtf8(out.data(), int32_t(out.size()), false)));
    return out;
}

ZelString ZelString::FromUtf8String(const std::string& utf8) {
    ZelString s;
    // FromUtf8 with no bytes would leave count 1, so it is skipped to keep count 0.
    if (!utf8.empty()) s.FromUtf8(utf8.data(), int32_t(utf8.size()));
    return s;
}

ZelString ZelString::FromNarrow(const char* text, int32_t n) {
    ZelString s;
    if (n <= 0) return s;
    // A byte gives at most a unit: one pass into room for n, which text
    // beyond ASCII then gives back.
    s.Realloc(n + 1, kUnit);
    char16_t* end = ZelNarrowText::Widen(text, n, s.GetData());
    *end = 0;
    s.m_count = int32_t(end - s.GetData()) + 1;
    if (s.m_count < n + 1) s.Realloc(s.m_count, kUnit);
    return s;
}

void ZelString::Clear() {
    // The terminator goes too, and GetBuffer then falls back to kEmptyText.
    m_count = 0;
    Realloc(0, kUnit);
}

// The added units belong to the string at once, so the caller must fill them and write the new
// terminator, as Append does.
void ZelString::Reserve(int32_t n) { Grow(n, kUnit); }

ZelString ZelString::GetFirstFolder() const {
    const char16_t* s = GetBuffer();
    for (int32_t i = 0; s[i]; ++i)
        if (IsSeparator(s[i])) return ZelString(s, i);
    return ZelString();
}

ZelString ZelString::GetFilePath() const {
    int32_t i = LastSeparator(GetBuffer(), GetLength());
    return i < 0 ? ZelString() : Left(i + 1);
}

ZelString ZelString::GetFileName() const {
    int32_t i = LastSeparator(GetBuffer(), GetLength());
    // Without a separator i is -1, so Mid starts at 0 and returns the whole text.
    return Mid(i + 1, kRest);
}

ZelString ZelString::GetFileNameNoExt() const {
    ZelString name = GetFileName();
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty name.
    int32_t dot = name.ReverseFind(u".");
    return dot < 0 ? name : name.Left(dot);
}

ZelString ZelString::GetFileExt() const {
    const char16_t* s = GetBuffer();
    int32_t end = 0;
    while (s[end] && s[end] != u'?' && s[end] != u'#') ++end;
    // In "dir.x/page.htm?q=1.5" end stops at the "?" and start is just after the "/", so the dots
    // of the folder and the query are ignored and the result is "htm".
    int32_t start = LastSeparator(s, end) + 1;
    for (int32_t i = end - 1; i >= start; --i)
        if (s[i] == u'.') return ZelString(s + i + 1, end - i - 1);
    return ZelString();
}

ZelString ZelString::Format(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    ZelString out;
    for (const char16_t* p = format; p && *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        ++p;
        bool left = false, zero = false;
        for (;; ++p) {
            if (*p == u'-') left = true;
            else if (*p == u'0') zero = true;
            else break;
        }
        int32_t width = 0;
        while (*p >= u'0' && *p <= u'9') width = width * 10 + (*p++ - u'0');
        if (width > 256) width = 256;
        ZelString field;
        bool numeric = true;
        switch (*p) {
            case u'd': field = ZelString(va_arg(args, int32_t), 1); break;
            case u'u':
            case u'x': {
                char16_t d[32];
                // The digits come least significant first, so they are appended from the last one
                // down.
                for (int32_t n = ReversedDigits(va_arg(args, uint32_t), *p == u'x' ? 16 : 10, d); n;) field += d[--n];
                break;
            }
            case u'c':
                // Fields that are not numeric ignore the zero flag and are padded with spaces.
                numeric = false;
                field = Chr(char16_t(va_arg(args, int)));
                break;
            case u's':
                numeric = false;
                field = va_arg(args, const char16_t*);
                break;
            case u'%':
                numeric = false;
                field = u"%";
                break;
            case 0:
                // The format ended right after a "%" or its flags; returning here keeps the loop's
                // ++p from stepping past the terminator.
                va_end(args);
                return out;
            default:
                numeric = false;
                // An unknown letter stands for itself and takes no argument.
                field = Chr(*p);
        }
        // "%05d" with -42 has a field of 3 units and pad 2, giving "-0042". With "-" the spaces go
        // behind the field, even if "0" is given too.
        int32_t pad = width - field.GetLength();
        if (pad > 0 && !left) {
            if (zero && numeric) {
                // zeros go after a sign
                bool neg = field.GetLength() > 0 && field.GetBuffer()[0] == u'-';
                ZelString padded = neg ? ZelString(u"-") : ZelString();
                for (int32_t i = 0; i < pad; ++i) padded += u'0';
                padded += neg ? field.Mid(1, kRest) : field;
                field = padded;
            } else {
                for (int32_t i = 0; i < pad; ++i) out += u' ';
            }
        }
        out += field;
        if (pad > 0 && left)
            for (int32_t i = 0; i < pad; ++i) out += u' ';
    }
    va_end(args);
    return out;
}

ZelString ZelString::Chr(char16_t code) { return ZelString(&code, 1); }

int32_t ZelString::ToFile(ZelStream* stream) const {
    int32_t len = GetLength();
    if (stream->WriteInt(len) != 1) return -1;
    // Units go out little-endian whatever the host order is.
    const char16_t* s = GetBuffer();
    // The loop includes index len, so the terminator is written as well; an empty string gives the
    // length 0 and one 0 unit.
    for (int32_t i = 0; i <= len; ++i) {
        unsigned char b[2] = {(unsigned char)(s[i] & 0xFF), (unsigned char)(s[i] >> 8)};
        if (stream->Write(b, 2, 1) != 1) return -1;
    }
    return 0;
}
