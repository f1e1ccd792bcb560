/*
 * Runs a real nginx as a child process on a loopback port, with its files in a temporary folder.
 * Settings, extra configuration text and certificates are gathered first; Start turns them into
 * nginx.conf, spawns the program and polls until it answers. Files under www can be written at any
 * time, since nginx reads them from disk per request. m_pid tells whether a server is running: it
 * is -1 before Start and after Stop.
 */
#include "support/NginxServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// A port nobody listens on now; nginx takes it moments later.
int FreePort() {
    // The address keeps port 0, so bind lets the kernel choose a free port and getsockname reports
    // it. Closing the socket gives the port back for nginx to take. A failure gives 0.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

bool Accepts(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    // The connection is closed at once; only whether something accepted it matters.
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// True only for exit status 0. The output is thrown away, so callers must supply their own error
// text, and the shell splits the command at spaces, so paths put into it must hold none.
bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

NginxServer::NginxServer() {
    // nginx creates the last folder of a temp path such as tmp/body itself, but not its parent, so
    // tmp has to exist before Start.
    for (const char* folder : {"www", "tmp", "tls"}) std::filesystem::create_directories(m_folder.OsPath(folder));
}

NginxServer::~NginxServer() { Stop(); }

bool NginxServer::Available() { return access(kProgram, X_OK) == 0; }

void NginxServer::WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::path file = m_folder.OsPath("www/" + path);
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of the statement, so the bytes are on file when the
    // method returns.
    std::ofstream(file, std::ios::binary) << bytes;
}

bool NginxServer::SetModified(const std::string& path, std::time_t when) {
    // The two fields are access and modification time; both get the same value.
    utimbuf times{when, when};
    return utime(m_folder.OsPath("www/" + path).c_str(), &times) == 0;
}

std::string NginxServer::HttpDate(std::time_t when) {
    char text[64];
    std::tm parts{};
    gmtime_r(&when, &parts);
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

bool NginxServer::EnableTls(std::string& error, const std::string& names) {
    std::string dir = m_folder.OsPath("tls");
    // The server's names go into subjectAltName, where TLS clients look for them; the subject's CN
    // is only a label. The file is handed to the signing step through -extfile.
    std::ofstream(dir + "/server.ext") << "subjectAltName=" << names
                                       << "\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature\n"
                                          "extendedKeyUsage=serverAuth\n";
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // Three steps, each needing the files of the one before: a self-signed CA, the server's key
    // with its signing request, then the certificate signed by that CA. The && chain stops at the
    // first failure.
    bool ok = Run("openssl req -x509" + key + " -keyout " + dir + "/ca.key -out " + dir +
                  "/ca.crt -days 2 -subj /CN=vek-test-ca -addext basicConstraints=critical,CA:TRUE -addext "
                  "keyUsage=critical,keyCertSign,cRLSign") &&
              Run("openssl req" + key + " -keyout " + dir + "/server.key -out " + dir +
                  "/server.csr -subj /CN=vek-test-server") &&
              Run("openssl x509 -req -in " + dir + "/server.csr -CA " + dir + "/ca.crt -CAkey " + dir +
                  "/ca.key -CAcreateserial -days 2 -out " + dir + "/server.crt -extfile " + dir + "/server.ext");
    if (!ok) error = "openssl could not make the test certificates";
    // This flag makes WriteConfig add ssl to the listen line and Url answer https, so it has to be
    // set before Start.
    m_tls = ok;
    return ok;
}

bool NginxServer::WriteConfig(std::string& error) {
    std::string d = m_folder.OsPath();
    std::ofstream conf(d + "/nginx.conf");
    // With daemon and master_process off, nginx stays the single process that was spawned, so
    // m_pid is the server itself and kill and waitpid reach it. The top-level text comes first
    // because load_module must stand before the events and http blocks.
    conf << m_main << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << d << "/nginx.pid;\nerror_log " << d
         << "/error.log warn;\nevents { worker_connections 64; }\nhttp {\n"
         << "  log_format vek '$request $status ims=\"$http_if_modified_since\" ius=\"$http_if_unmodified_since\" "
            "range=\"$http_range\" cookie=\"$http_cookie\"';\n  access_log " << d << "/access.log vek;\n"
         << "  client_body_temp_path " << d << "/tmp/body;\n  proxy_temp_path " << d << "/tmp/proxy;\n"
         << "  fastcgi_temp_path " << d << "/tmp/fastcgi;\n  uwsgi_temp_path " << d << "/tmp/uwsgi;\n"
         << "  scgi_temp_path " << d << "/tmp/scgi;\n"
         << "  types { text/html html; text/plain txt; }\n  default_type application/octet-stream;\n"
         << "  server {\n    listen 127.0.0.1:" << m_port << (m_tls ? " ssl" : "") << ";\n"
         << "    server_name localhost;\n    root " << d << "/www;\n    absolute_redirect off;\n";
    if (m_tls)
        conf << "    ssl_certificate " << d << "/tls/server.crt;\n    ssl_certificate_key " << d
             << "/tls/server.key;\n";
    conf << m_extra << "  }\n}\n";
    if (!conf) error = "cannot write the nginx configuration";
    return bool(conf);
}

bool NginxServer::Start(std::string& error) {
    if (!Available()) {
        error = std::string(kProgram) + " is not installed (scripts/install-deps.sh)";
        return false;
    }
    // The port may be taken between the probe and nginx's bind: try another.
    for (int attempt = 0; attempt < 5 && m_pid < 0; ++attempt) {
        // Each attempt has its own port, so the configuration is written again each time.
        m_port = FreePort();
        if (!WriteConfig(error)) return false;
        std::string prefix = m_folder.OsPath() + "/", conf = prefix + "nginx.conf", log = prefix + "error.log";
        // The -e option names the error log for messages that come before the configuration is
        // read, so that ErrorLog can show those too.
        std::vector<char*> argv = {const_cast<char*>(kProgram), const_cast<char*>("-p"), prefix.data(),
                                   const_cast<char*>("-e"),     log.data(),             const_cast<char*>("-c"),
                                   conf.data(),                 nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, kProgram, nullptr, nullptr, argv.data(), environ) != 0) {
            error = "cannot start nginx";
            return false;
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // nginx has already exited, perhaps because the port was taken. It is reaped here, and
            // pid becomes -1 so that the kill below is skipped and the next attempt begins.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                break;
            }
            // The pid file is written once nginx holds its port.
            if (std::filesystem::exists(prefix + "nginx.pid") && Accepts(m_port)) {
                m_pid = pid;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Still running but not ready after ten seconds: it is killed and reaped before another
        // attempt.
        if (m_pid < 0 && pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    if (m_pid < 0) error = "nginx did not start: " + ErrorLog();
    return m_pid >= 0;
}

void NginxServer::Stop() {
    if (m_pid < 0) return;
    kill(m_pid, SIGTERM);
    std::error_code ignored;
    // A pid file left behind would make a later Start believe too early that the new process holds
    // its port.
    std::filesystem::remove(m_folder.OsPath("nginx.pid"), ignored);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // SIGTERM gets five seconds to work, then SIGKILL follows. Either way waitpid collects the
    // child, so no zombie remains.
    while (waitpid(m_pid, nullptr, WNOHANG) != m_pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_pid = -1;
}

// The path is appended as it is, so it should begin with a slash.
std::string NginxServer::Url(const std::string& path) const {
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}
