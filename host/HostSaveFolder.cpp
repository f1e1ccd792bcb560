#include "host/HostSaveFolder.h"

#include <filesystem>

#include "host/HostIniFile.h"
#include "host/ProgramPath.h"

namespace fs = std::filesystem;

namespace {

// Creates path (and its parents) when missing; the folder itself becomes
// private to the user, parents get the usual permissions.
bool MakeFolder(const fs::path& path, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    if (!fs::create_directories(path, ec) && ec) {
        error = "cannot create " + path.string() + ": " + ec.message();
        return false;
    }
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
    return true;
}

}  // namespace

HostSaveFolder::HostSaveFolder(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec).lexically_normal();
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    m_path = p.string();
}

bool HostSaveFolder::Prepare(std::string& error) {
    if (!ProgramPath::FromLinux(m_path, m_programPath)) {
        error = "the save folder cannot hold a \"\\\" in its path: " + m_path;
        return false;
    }
    fs::path root(m_path);
    for (const char* sub : {"", "Vek", "Catch", "Download", "Install", "Cookie"})
        if (!MakeFolder(*sub ? root / sub : root, error)) return false;
    return WriteHostIni(error) && WriteServerConfig(error);
}

bool HostSaveFolder::WriteHostIni(std::string& error) {
    HostIniFile ini;
    std::string path = GetIniPath();
    ini.Load(path);  // an unreadable ini is rewritten
    ini.Set("System", "SaveDir", m_programPath);
    if (ini.Save(path)) return true;
    error = "cannot write " + path;
    return false;
}

bool HostSaveFolder::WriteServerConfig(std::string& error) {
    HostIniFile cfg;
    std::string path = m_path + "/Vek/VekOnline.cfg";
    if (!cfg.Load(path)) {
        error = "cannot read " + path;
        return false;
    }
    bool changed = !fs::exists(path);
    std::string value;
    if (!cfg.Get("LumoInfo", "IPStr", value) || value.empty()) {
        cfg.Set("LumoInfo", "IPStr", kDefaultServerIp);
        changed = true;
    }
    if (!cfg.Get("LumoInfo", "Port", value) || value.empty()) {
        cfg.Set("LumoInfo", "Port", kDefaultServerPort);
        changed = true;
    }
    if (!changed || cfg.Save(path)) return true;
    error = "cannot write " + path;
    return false;
}
