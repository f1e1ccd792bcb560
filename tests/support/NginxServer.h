#pragma once
#include <sys/types.h>

#include <ctime>
#include <string>

#include "support/TempFolder.h"

// Debian's nginx run by the test itself: a configuration, a document root
// and every file nginx writes live in a temporary folder; it listens on a
// free port of 127.0.0.1 only and stops with the object.
class NginxServer {
public:
    static constexpr const char* kProgram = "/usr/sbin/nginx";

    NginxServer();
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // Whether nginx is installed (scripts/install-deps.sh puts it there).
    static bool Available();

    // A file under the document root (folders made as needed).
    void WriteFile(const std::string& path, const std::string& bytes);
    // Sets the modification time of a file under the document root, which
    // nginx sends as its Last-Modified.
    bool SetModified(const std::string& path, std::time_t when);
    // A time as an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT").
    static std::string HttpDate(std::time_t when);
    // Configuration text added inside the server block before Start, such
    // as "location /old { return 302 /new.html; }".
    void AddConfig(const std::string& text) { m_extra += text + "\n"; }
    // Configuration text at the top level, such as a load_module line.
    void AddMainConfig(const std::string& text) { m_main += text + "\n"; }
    // Serves https with a certificate for the given subject names, issued
    // at test time by a CA of its own (see CaFile). Before Start.
    bool EnableTls(std::string& error, const std::string& names = "IP:127.0.0.1,DNS:localhost");

    // Writes the configuration, starts nginx and waits until it accepts.
    bool Start(std::string& error);
    void Stop();

    int Port() const { return m_port; }
    // "http://127.0.0.1:PORT" + path (https once TLS is on).
    std::string Url(const std::string& path) const;
    // The CA certificate that issued the server's (PEM), after EnableTls.
    std::string CaFile() const { return m_folder.OsPath("tls/ca.crt"); }
    // nginx's error log, for a failure's message.
    std::string ErrorLog() const { return m_folder.Read("error.log"); }
    // One line per request served so far: the request line, the status and
    // the request's If-Modified-Since, If-Unmodified-Since, Range and Cookie
    // lines ("-" where it had none), as in
    // "GET /a.html HTTP/1.1 304 ims=\"...\" ius=\"-\" range=\"-\" cookie=\"-\"".
    std::string AccessLog() const { return m_folder.Read("access.log"); }

private:
    bool WriteConfig(std::string& error);

    TempFolder m_folder;
    std::string m_main;
    std::string m_extra;
    bool m_tls = false;
    int m_port = 0;
    pid_t m_pid = -1;
};
