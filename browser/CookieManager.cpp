/*
 * Leads each call for a URL to the jar of its host and port, making the jar on first use.
 * JarFileName reduces the URL to a file name, which serves both as the key FindJar searches by and
 * as the name on disk. Jars work in memory until an owner and a folder are both set; PlaceJars
 * then hands each its path, at which point it reads its file. Save, also run by the destructor,
 * writes them back.
 */
#include "browser/CookieManager.h"

#include "zelcore/ZelFindFile.h"
#include "zelcore/ZelTextUtil.h"

namespace {

constexpr int32_t kMaxHostLength = 200;

bool IsAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool StartsWithLower(const ZelString& text, const char16_t* prefix) {
    int32_t n = ZelTextUtil::Strlen(prefix);
    return text.GetLength() >= n && text.Left(n).ToLower() == prefix;
}

}  // namespace

CookieManager::~CookieManager() { Save(); }

// "user@Shop:8080" after the scheme gives "shop_8080.ckex". An empty result is the one sign of
// refusal, and FindJar turns it into -1.
ZelString CookieManager::JarFileName(const ZelString& url) {
    const char16_t* s = url.GetBuffer();
    int32_t len = url.GetLength();
    // The scheme: a letter, then letters, digits, "+", "-" or ".", then "://".
    int32_t at = 0;
    while (at < len && (IsAlpha(s[at]) || (at > 0 && (IsDigit(s[at]) || s[at] == u'+' || s[at] == u'-' || s[at] == u'.'))))
        ++at;
    if (at == 0 || url.Mid(at, 3) != u"://") return ZelString();
    // A backslash ends the host just as "/" does, so neither can get into the file name.
    int32_t start = at + 3, end = start;
    while (end < len && s[end] != u'/' && s[end] != u'?' && s[end] != u'#' && s[end] != u'\\') ++end;
    // user:password@ never reaches a file name.
    for (int32_t i = start; i < end; ++i)
        if (s[i] == u'@') start = i + 1;
    int32_t hostEnd = end;
    // The colons inside brackets belong to an IPv6 address, so the port is looked for only after
    // the "]". "[::1]:80" becomes "___1__80.ckex".
    if (start < end && s[start] == u'[') {
        int32_t close = start;
        while (close < end && s[close] != u']') ++close;
        if (close == end) return ZelString();
        hostEnd = close + 1;
        if (hostEnd < end && s[hostEnd] != u':') return ZelString();
    } else {
        // The last ":" wins, and any earlier one stays in the host to become "_" below.
        for (int32_t i = start; i < end; ++i)
            if (s[i] == u':') hostEnd = i;
    }
    // "host:" yields an empty port and shares the jar of "host", while "host:80" gets a jar of its
    // own, as no default port is filled in.
    ZelString port = hostEnd < end ? url.Mid(hostEnd + 1, end - hostEnd - 1) : ZelString();
    for (int32_t i = 0; i < port.GetLength(); ++i)
        if (!IsDigit(*port.GetAt(i))) return ZelString();
    int32_t hostLength = hostEnd - start;
    if (hostLength == 0 || hostLength > kMaxHostLength || s[start] == u'.') return ZelString();
    ZelString name = url.Mid(start, hostLength).ToLower();
    char16_t* units = name.GetData();
    for (int32_t i = 0; i < hostLength; ++i)
        if (!(IsAlpha(units[i]) || IsDigit(units[i]) || units[i] == u'.' || units[i] == u'-')) units[i] = u'_';
    if (!port.IsEmpty()) name += ZelString(u"_") + port;
    name += u".ckex";
    return name;
}

int32_t CookieManager::FindJar(const ZelString& url) {
    ZelString name = JarFileName(url);
    if (name.IsEmpty()) return -1;
    for (size_t i = 0; i < m_jars.size(); ++i)
        if (m_jars[i]->GetFileName() == name) return int32_t(i);
    // Jars are only ever appended, so an index handed out earlier stays good.
    m_jars.push_back(std::make_unique<CookieJar>(name));
    if (CanKeepFiles()) m_jars.back()->SetPath(m_folder * name);
    return int32_t(m_jars.size() - 1);
}

bool CookieManager::IsHttpsUrl(const ZelString& url) { return StartsWithLower(url, u"https://"); }

bool CookieManager::IsHttpUrl(const ZelString& url) { return StartsWithLower(url, u"http://") || IsHttpsUrl(url); }

int32_t CookieManager::SetCookies(const ZelString& url, const ZelString& headerBlock) {
    int32_t jar = FindJar(url);
    return jar < 0 ? -1 : m_jars[size_t(jar)]->SetCookies(headerBlock);
}

int32_t CookieManager::AddCookieHeader(const ZelString& url, ZelStrings& headerLines) {
    int32_t jar = FindJar(url);
    if (jar >= 0) m_jars[size_t(jar)]->AddCookieHeader(headerLines, IsHttpsUrl(url));
    return 0;
}

int32_t CookieManager::ReadCookie(const ZelString& url, ByteBuffer& cookie) {
    // The scheme is checked before FindJar, which would otherwise make a jar for a URL that is
    // then refused.
    int32_t jar = IsHttpUrl(url) ? FindJar(url) : -1;
    return jar < 0 ? -1 : m_jars[size_t(jar)]->ReadCookie(cookie);
}

int32_t CookieManager::GetCookies(const ZelString& url, CookieValueList& out) {
    int32_t jar = IsHttpUrl(url) ? FindJar(url) : -1;
    return jar < 0 ? -1 : m_jars[size_t(jar)]->GetCookies(out, IsHttpsUrl(url));
}

int32_t CookieManager::GetCookie(const ZelString& url, const ZelString& name, ZelString& value) {
    int32_t jar = IsHttpUrl(url) ? FindJar(url) : -1;
    return jar < 0 ? -1 : m_jars[size_t(jar)]->GetCookie(name, value, IsHttpsUrl(url));
}

void CookieManager::SetOwner(ZelEngine* owner) {
    m_owner = owner;
    PlaceJars();
}

void CookieManager::SetFolder(const ZelString& folder) {
    m_folder = folder;
    // Conversion goes first because PlaceJars makes the jars read their files at once, and a file
    // converted later would be missed.
    ConvertOldFiles();
    PlaceJars();
}

void CookieManager::PlaceJars() {
    // An empty path stops a jar from saving but leaves its cookies in memory.
    for (auto& jar : m_jars) jar->SetPath(CanKeepFiles() ? m_folder * jar->GetFileName() : ZelString());
}

void CookieManager::Save() {
    for (auto& jar : m_jars) jar->Save();
}

void CookieManager::ConvertOldFiles() {
    if (!CanKeepFiles()) return;
    ZelFindFile* finder = ZelFindFile::FindFirst(m_folder * u"*", 0);
    for (; !finder->GetName().IsEmpty(); finder->FindNext()) {
        const ZelString& name = finder->GetName();
        if (name == u"." || name == u".." || name.ToLower() == u"vekcatch.dat" || name.GetFileExt() == u"ckex")
            continue;
        ZelString base = name.GetFileNameNoExt();
        // "a.dat" and "a.txt" both aim at "a.ckex"; once one has been converted, the other is left
        // as it is.
        if (!base.IsEmpty()) CookieJar::ConvertOldFile(m_folder * name, m_folder * (base + u".ckex"));
    }
    finder->Release();
}
