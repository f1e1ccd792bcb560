#pragma once
#include <string>

// The save folder the plug-in keeps its files in, with what the plug-in
// expects to find there: the host ini naming it ("System\SaveDir"),
// "Vek/VekOnline.cfg" with the private server's address, and the folders
// "Catch", "Download", "Install" and "Cookie". Folders the host creates are
// private to the user (cookies and the cache are kept in the clear).
class HostSaveFolder {
public:
    static constexpr const char* kIniName = "vekhost.ini";
    static constexpr const char* kDefaultServerIp = "127.0.0.1";
    static constexpr const char* kDefaultServerPort = "8600";

    // path may be relative; it is made absolute.
    explicit HostSaveFolder(const std::string& path);

    // Creates what is missing and writes System\SaveDir into the host ini
    // unless it names this folder already. The server's address is written
    // only where the file has none; a file that needs nothing is left as is.
    bool Prepare(std::string& error);

    const std::string& GetPath() const { return m_path; }
    std::string GetIniPath() const { return m_path + "/" + kIniName; }
    // The same in program form ("\" separated); valid after Prepare.
    const std::string& GetProgramPath() const { return m_programPath; }
    std::string GetIniProgramPath() const { return m_programPath + "\\" + kIniName; }

private:
    bool WriteHostIni(std::string& error);
    bool WriteServerConfig(std::string& error);

    std::string m_path;
    std::string m_programPath;
};
