#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "browser/CookieJar.h"
#include "browser/CookieStore.h"

class ZelEngine;

// The plug-in's cookie store: one jar per host and port, each kept in the
// file "host[_port].ckex" of the cookie folder. Not counted; it lives as
// long as the plug-in object and writes every jar when it goes.
//
// A URL leads to a jar by the host and port of "scheme://[user@]host[:port]"
// at its start; http and https of one host share it. A URL without one
// (relative, without a host, a port that is not a number, a host longer
// than 200 units or starting with ".") has no jar and no cookies.
class CookieManager : public CookieStore {
public:
    CookieManager() = default;
    ~CookieManager();
    CookieManager(const CookieManager&) = delete;
    CookieManager& operator=(const CookieManager&) = delete;

    // SetCookies answers -1 for a URL without a jar; AddCookieHeader leaves
    // the lines of such a URL as they are. The other three answer -1 unless
    // the URL is an "http://" or "https://" one (in any case).
    int32_t SetCookies(const ZelString& url, const ZelString& headerBlock) override;
    int32_t AddCookieHeader(const ZelString& url, ZelStrings& headerLines) override;
    int32_t ReadCookie(const ZelString& url, ByteBuffer& cookie) override;
    int32_t GetCookies(const ZelString& url, CookieValueList& out) override;
    int32_t GetCookie(const ZelString& url, const ZelString& name, ZelString& value) override;

    // Files are read and written only once both the host engine and the
    // folder are set; jars made before then read their files at that point.
    void SetOwner(ZelEngine* owner);
    // The cookie folder ending with "\" (the save folder's "Cookie\"), or
    // empty when there is no save folder. Converts the older files found
    // there (ConvertOldFiles).
    void SetFolder(const ZelString& folder);
    // Writes every jar's file (CookieJar::Save).
    void Save();

    // The index of the URL's jar, made (and its file read) when missing; -1
    // for a URL without a jar.
    int32_t FindJar(const ZelString& url);
    int32_t GetJarCount() const { return int32_t(m_jars.size()); }
    const CookieJar& GetJar(int32_t index) const { return *m_jars[size_t(index)]; }
    // "host[_port].ckex" in lower case, the host's units other than a-z,
    // 0-9, "." and "-" as "_"; empty for a URL without a jar.
    static ZelString JarFileName(const ZelString& url);

    // Turns the files of the cookie folder that are not ".ckex" files (nor
    // "vekcatch.dat") but read as cookie files into "name.ckex", each
    // cookie's name prefixed with "C". A conversion never replaces a file
    // that is there, and the older file is deleted only once the new one
    // reads back.
    void ConvertOldFiles();

private:
    bool CanKeepFiles() const { return m_owner && !m_folder.IsEmpty(); }
    // Gives every jar its file under the folder (or none).
    void PlaceJars();
    // True for the URLs the host-facing operations accept.
    static bool IsHttpUrl(const ZelString& url);
    static bool IsHttpsUrl(const ZelString& url);

    ZelString m_folder;
    std::vector<std::unique_ptr<CookieJar>> m_jars;
    ZelEngine* m_owner = nullptr;
};
