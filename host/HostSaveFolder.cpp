/*
 * Makes the save folder ready for the plug-in. The constructor only settles the absolute path;
 * Prepare then derives the program form, creates the folders and writes the two ini files, in that
 * order, because the writers need both the program path and the folders. It stops at the first
 * step that fails, with the reason in error.
 */
#include "host/HostSaveFolder.h"

#include <filesystem>

#include "host/HostText.h"
#include "host/ProgramPath.h"
#include "zelcore/ZelIniFile.h"

namespace fs = std::filesystem;

namespace {

// Creates path (and its parents) when missing; the folder itself becomes
// private to the user, parents get the usual permissions.
bool MakeFolder(const fs::path& path, std::string& error) {
    std::error_code ec;
    // A folder that already exists keeps the permissions it has.
    if (fs::is_directory(path, ec)) return true;
    // create_directories also returns false when it had nothing to create, so only the error code
    // tells a failure.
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
    // A path such as "/a/b/" keeps its closing slash when normalized and has no file name; its
    // parent is "/a/b". The root itself is left alone.
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    m_path = p.string();
}

bool HostSaveFolder::Prepare(std::string& error) {
    if (!ProgramPath::FromLinux(m_path, m_programPath)) {
        error = "the save folder cannot hold a \"\\\" in its path: " + m_path;
        return false;
    }
    fs::path root(m_path);
    // The empty name is the save folder itself. It comes first so that it is made private; created
    // as a parent of "Vek" it would get the usual permissions.
    for (const char* sub : {"", "Vek", "Catch", "Download", "Install", "Cookie"})
        if (!MakeFolder(*sub ? root / sub : root, error)) return false;
    return WriteHostIni(error) && WriteServerConfig(error);
}

bool HostSaveFolder::WriteHostIni(std::string& error) {
    ZelIniFile* ini = ZelIniFile::Create();
    ZelString path = HostText::ToZel(GetIniProgramPath());
    ZelString saveDir = HostText::ToZel(m_programPath);
    // A missing or unreadable ini is written anew; one that names the folder already is left.
    bool changed = ini->LoadFmFile(path) != 0 || ini->GetKey(u"System\\SaveDir") != saveDir;
    ini->SetKey(u"System\\SaveDir", saveDir, 1);
    bool saved = !changed || ini->SaveToFile(path) == 0;
    ini->Release();
    if (!saved) error = "cannot write " + GetIniPath();
    return saved;
}

bool HostSaveFolder::WriteServerConfig(std::string& error) {
    ZelIniFile* cfg = ZelIniFile::Create();
    ZelString path = HostText::ToZel(m_programPath + "\\Vek\\VekOnline.cfg");
    // Any load failure counts as a change, so a missing file gets written.
    bool changed = cfg->LoadFmFile(path) != 0;
    // Only what is missing or empty gets a default: the user's server stays.
    const char16_t* keys[] = {u"LumoInfo\\IPStr", u"LumoInfo\\Port"};
    const char* defaults[] = {kDefaultServerIp, kDefaultServerPort};
    for (int i = 0; i < 2; ++i) {
        // Each key is judged by itself: a file with an address but no port keeps the address and
        // gains port 8600.
        if (!cfg->GetKey(keys[i]).IsEmpty()) continue;
        cfg->SetKey(keys[i], HostText::ToZel(defaults[i]), 1);
        changed = true;
    }
    bool saved = !changed || cfg->SaveToFile(path) == 0;
    cfg->Release();
    if (!saved) error = "cannot write " + m_path + "/Vek/VekOnline.cfg";
    return saved;
}
