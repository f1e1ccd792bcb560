/*
 * Makes a uniquely named folder, turns names into paths inside it, and deletes the tree at the
 * end.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TestSupport.h"

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vektest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) abort();
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code form reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::OsPath(const std::string& name) const { return name.empty() ? m_path : m_path + "/" + name; }

ZelString TempFolder::Path(const std::string& name) const {
    std::string p = OsPath(name);
    // "/tmp/a" becomes "\tmp\a".
    for (char& c : p)
        if (c == '/') c = '\\';
    return Z(p);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(OsPath(name), std::ios::binary) << bytes;
}

std::string TempFolder::Read(const std::string& name) const {
    std::ifstream in(OsPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
