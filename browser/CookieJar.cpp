#include "browser/CookieJar.h"

#include "browser/CookieAttribute.h"
#include "core/host/ByteBuffer.h"
#include "zelcore/ZelIniFile.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelStrings.h"
#include "zelcore/ZelTextUtil.h"

namespace {

// The value of a header line whose name is name (lower case): the text
// after the ":", leading blanks and tabs dropped. False for another line.
bool HeaderValue(const ZelString& line, const char16_t* name, ZelString& value) {
    int32_t n = ZelTextUtil::Strlen(name);
    if (line.GetLength() <= n || *line.GetAt(n) != u':' || line.Left(n).ToLower() != name) return false;
    int32_t at = n + 1;
    while (*line.GetAt(at) == u' ' || *line.GetAt(at) == u'\t') ++at;
    value = line.Mid(at, ZelString::kRest);
    return true;
}

// The nine values of a cookie section, in the order they are written.
enum Field { kName, kValue, kComment, kCommentUrl, kDomain, kPath, kSecure, kVersion, kExpires, kFields };
const char16_t* const kFieldNames[kFields] = {u"Name",   u"Value",  u"Comment", u"CommentURL", u"Domain",
                                              u"Path",   u"Secure", u"Version", u"Expires"};
// No ZelString here: the store saves from the plug-in object's static
// destructor, which may run after this file's.
constexpr const char16_t* kCountKey = u"Cookie\\CookieItemNum";

ZelString ItemKey(int32_t item, Field field) {
    return ZelString::Format(u"CookieItem%d\\%s", item, kFieldNames[field]);
}

// The sections from CookieItem0 on that are there, up to the stored count.
int32_t ItemsPresent(const ZelIniFile& ini) {
    int32_t count = ZelTextUtil::Atoi(ini.GetKey(kCountKey).GetBuffer());
    int32_t n = 0;
    while (n < count && ini.HasKey(ItemKey(n, kName))) ++n;
    return n;
}

bool PathExists(const ZelString& path) {
    ZELDATETIME date;
    return ZelOSUtil::GetPathDateTime(path, &date) == 0;
}

// Writes ini to "~name" beside path, which then takes path's place: true
// when it did. A failed write leaves the file at path as it was.
bool WriteThroughTemporary(ZelIniFile* ini, const ZelString& path) {
    ZelString temporary = path.GetFilePath() * (ZelString(u"~") + path.GetFileName());
    if (ini->SaveToFile(temporary) == 0 && ZelOSUtil::RenameFile(temporary, path) == 0) return true;
    ZelOSUtil::DeleteFile(temporary);
    return false;
}

ZelString* FieldOf(Cookie& c, Field field) {
    ZelString* fields[kFields] = {&c.name,   &c.value,  &c.comment, &c.commentUrl, &c.domain,
                                  &c.path,   &c.secure, &c.version, &c.expires};
    return fields[field];
}

}  // namespace

int32_t CookieJar::SetCookies(const ZelString& headerBlock) {
    for (int32_t start = 0; start < headerBlock.GetLength();) {
        int32_t end = headerBlock.Find(u"\r\n", start);
        ZelString line = headerBlock.Mid(start, end < 0 ? ZelString::kRest : end - start);
        ZelString text;
        if (HeaderValue(line, u"set-cookie", text)) {
            if (end < 0) return -1;
            Cookie cookie;
            if (cookie.Parse(text)) Merge(cookie);
        }
        if (end < 0) break;
        start = end + 2;
    }
    return 0;
}

int32_t CookieJar::AddCookieHeader(ZelStrings& lines, bool overHttps) {
    int32_t at = -1;
    for (int32_t i = 0; i < lines.GetCount();) {
        ZelString text;
        if (!HeaderValue(*lines.GetAt(i), u"cookie", text)) {
            ++i;
            continue;
        }
        for (const CookieAttribute& pair : CookieAttribute::Split(text)) {
            if (!pair.hasValue) continue;
            Cookie cookie;
            cookie.name = pair.name;
            cookie.value = pair.value;
            if (!cookie.IsSafe()) continue;
            if (Cookie* known = Find(cookie.name)) known->value = cookie.value;
            else m_cookies.push_back(cookie);
        }
        // One Cookie line goes out: the first one's place is kept.
        if (at < 0) at = i++;
        else lines.RemoveAt(i, 1);
    }
    if (at < 0) at = lines.AddEmpty(1);
    ZelString& line = *lines.GetAt(at);
    line = u"Cookie:";
    bool written = false;
    for (const Cookie& c : m_cookies) {
        if (!c.IsValid() || !c.Matches(overHttps)) continue;
        line += written ? u"; " : u" ";
        line += c.name;
        line += u"=";
        line += c.value;
        written = true;
    }
    if (!written) lines.RemoveAt(at, 1);
    return 0;
}

int32_t CookieJar::ReadCookie(ByteBuffer& buffer) {
    buffer.Rewind();
    ZelString texts[12];
    for (ZelString& text : texts) buffer.ReadString(text);
    if (buffer.HasError()) return -1;
    Cookie cookie;
    cookie.name = texts[0];
    cookie.value = texts[1];
    cookie.comment = texts[2];
    cookie.commentUrl = texts[3];
    cookie.discard = ZelTextUtil::Atoi(texts[4].GetBuffer()) != 0 ? 1 : 0;
    cookie.domain = texts[5];
    // An empty max-age is none given.
    if (!texts[6].IsEmpty()) {
        cookie.maxAge = ZelTextUtil::Atou(texts[6].GetBuffer());
        cookie.maxAgeGiven = true;
    }
    cookie.path = texts[7];
    cookie.port = texts[8];
    cookie.secure = texts[9];
    cookie.secureOnly = !texts[9].IsEmpty();
    cookie.version = texts[10];
    cookie.expires = texts[11];
    if (!cookie.IsSafe()) return -1;
    Merge(cookie);
    return 0;
}

int32_t CookieJar::GetCookies(CookieValueList& out, bool overHttps) const {
    for (const Cookie& c : m_cookies) {
        if (!c.IsValid() || !c.Matches(overHttps)) continue;
        CookieValue& entry = out.GetAt(out.AddEmpty(1));
        entry.name = c.name;
        entry.value = c.value;
    }
    return 0;
}

int32_t CookieJar::GetCookie(const ZelString& name, ZelString& value, bool overHttps) const {
    for (const Cookie& c : m_cookies) {
        if (c.name != name) continue;
        if (!c.IsValid() || !c.Matches(overHttps)) return -1;
        value = c.value;
        return 0;
    }
    return -1;
}

void CookieJar::SetPath(const ZelString& path) {
    if (path == m_path) return;
    m_path = path;
    m_loaded = m_fileExists = false;
    if (!m_path.IsEmpty()) Load();
}

void CookieJar::Load() {
    ZelIniFile* ini = ZelIniFile::Create();
    if (ini->LoadFmFile(m_path) != 0) {
        ini->Release();
        // A file that is there but cannot be read is left alone for good.
        m_loaded = !PathExists(m_path);
        return;
    }
    // What the jar took before its file was read is newer than the file.
    std::vector<Cookie> held;
    held.swap(m_cookies);
    int32_t items = ItemsPresent(*ini);
    for (int32_t i = 0; i < items; ++i) {
        Cookie cookie;
        for (int32_t f = 0; f < kFields; ++f) *FieldOf(cookie, Field(f)) = ini->GetKey(ItemKey(i, Field(f)));
        cookie.secureOnly = !cookie.secure.IsEmpty();
        if (cookie.IsSafe()) Merge(cookie);
    }
    ini->Release();
    for (const Cookie& cookie : held) Merge(cookie);
    m_loaded = m_fileExists = true;
}

void CookieJar::Save() {
    if (m_path.IsEmpty() || !m_loaded) return;
    ZelIniFile* ini = ZelIniFile::Create();
    int32_t count = 0;
    for (const Cookie& c : m_cookies) {
        ZelString expires = c.ExpiresToSave();
        if (!c.IsValid() || expires.IsEmpty()) continue;
        Cookie saved = c;
        saved.expires = expires;
        // A bare secure attribute has no text; the file keeps its mark.
        if (saved.secureOnly && saved.secure.IsEmpty()) saved.secure = u"1";
        for (int32_t f = 0; f < kFields; ++f) ini->SetKey(ItemKey(count, Field(f)), *FieldOf(saved, Field(f)), 1);
        ++count;
    }
    ini->SetKey(kCountKey, ZelString(count, 1), 1);
    if (count > 0 || m_fileExists) {
        ZelOSUtil::CreateFolder(m_path.GetFilePath());
        if (WriteThroughTemporary(ini, m_path)) m_fileExists = true;
    }
    ini->Release();
}

bool CookieJar::ConvertOldFile(const ZelString& from, const ZelString& to) {
    if (PathExists(to)) return false;
    ZelIniFile* ini = ZelIniFile::Create();
    // Only a regular file that holds a cookie count is an older cookie file.
    if (ini->LoadFmFile(from) != 0 || !ini->HasKey(kCountKey)) {
        ini->Release();
        return false;
    }
    int32_t items = ItemsPresent(*ini);
    for (int32_t i = 0; i < items; ++i) ini->SetKey(ItemKey(i, kName), ZelString(u"C") + ini->GetKey(ItemKey(i, kName)), 0);
    bool written = WriteThroughTemporary(ini, to);
    ini->Release();
    if (!written) return false;
    ZelIniFile* check = ZelIniFile::Create();
    bool readsBack = check->LoadFmFile(to) == 0 && ItemsPresent(*check) == items;
    check->Release();
    ZelOSUtil::DeleteFile(readsBack ? from : to);
    return readsBack;
}

void CookieJar::Merge(const Cookie& cookie) {
    if (Cookie* known = Find(cookie.name)) *known = cookie;
    else m_cookies.push_back(cookie);
}

Cookie* CookieJar::Find(const ZelString& name) {
    for (Cookie& c : m_cookies)
        if (c.name == name) return &c;
    return nullptr;
}
