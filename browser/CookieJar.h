#pragma once
#include <cstdint>
#include <vector>

#include "browser/Cookie.h"
#include "browser/CookieValue.h"

class ByteBuffer;
class ZelStrings;

// The cookies of one host and port, in order of first arrival (a cookie set
// again under its name keeps its place), and the ini file that keeps them
// across runs. A jar writes its file only after it has read it (or found
// none), so that the cookies stored for its host are never lost.
class CookieJar {
public:
    explicit CookieJar(const ZelString& fileName) : m_fileName(fileName) {}
    CookieJar(const CookieJar&) = delete;
    CookieJar& operator=(const CookieJar&) = delete;

    const ZelString& GetFileName() const { return m_fileName; }
    const std::vector<Cookie>& GetCookieList() const { return m_cookies; }

    // Takes every "Set-Cookie:" line of a response header block (lines end
    // with CR LF; the name in any case, at the start of a line). 0, or -1
    // when a Set-Cookie line has no CR LF after it (that line is not taken).
    int32_t SetCookies(const ZelString& headerBlock);
    // Merges the pairs of the request's "Cookie:" lines into the jar, then
    // leaves one line "Cookie: a=1; b=2" of the cookies to send in the place
    // of the first, or none when there is nothing to send. Returns 0.
    int32_t AddCookieHeader(ZelStrings& lines, bool overHttps);
    // Merges one serialized cookie (twelve strings, see CookieStore): 0, or
    // -1 for a damaged record or a cookie IsSafe refuses.
    int32_t ReadCookie(ByteBuffer& cookie);
    int32_t GetCookies(CookieValueList& out, bool overHttps) const;
    int32_t GetCookie(const ZelString& name, ZelString& value, bool overHttps) const;

    // The file's full path (empty for none); a new path is read at once,
    // its cookies joined by those the jar holds already.
    void SetPath(const ZelString& path);
    // Writes the cookies that are valid and have an expiry date (dense
    // sections CookieItem0...) through a temporary file that then takes the
    // file's place. Nothing is written before the file was read, nor when
    // there is nothing to keep and there was no file.
    void Save();

    // Converts the older cookie file from (a regular file with a cookie
    // count) into the file to, each cookie's name prefixed with "C", and
    // deletes from once to reads back. Never replaces a file at to. True
    // when it converted.
    static bool ConvertOldFile(const ZelString& from, const ZelString& to);

private:
    void Load();
    // Replaces the cookie of the same name whole, or appends it.
    void Merge(const Cookie& cookie);
    Cookie* Find(const ZelString& name);

    ZelString m_fileName;
    ZelString m_path;
    std::vector<Cookie> m_cookies;
    bool m_loaded = false;      // the file at m_path was read, or there was none
    bool m_fileExists = false;  // ... and there was one
};
