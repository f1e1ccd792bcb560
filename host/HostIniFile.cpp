/*
 * Holds an ini file as its raw lines and edits single lines in place, which is how comments, blank
 * lines and unknown text survive a rewrite. Load fills the list, Get and Set both find their line
 * through FindKey, and nothing reaches the disk until Save.
 */
#include "host/HostIniFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The section named by a "[Name]" line; false for any other line.
bool SectionOf(const std::string& line, std::string& name) {
    std::string t = Trim(line);
    // The size test also keeps front() and back() off an empty string. "[]" passes and names the
    // empty section.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    name = Trim(t.substr(1, t.size() - 2));
    return true;
}

}  // namespace

bool HostIniFile::Load(const std::string& path) {
    m_lines.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return !ec;  // missing is an empty ini
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        m_lines.push_back(line);
    }
    // The loop ends by failing at the end of the file, so only bad() tells a real read error.
    return !in.bad();
}

bool HostIniFile::Save(const std::string& path) const {
    std::ostringstream text;
    for (const std::string& line : m_lines) text << line << "\r\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text.str();
    // Closing flushes the buffer, so a write that fails this late still shows in the result.
    out.close();
    return bool(out);
}

// Looks only in the first section of that name, and the first of duplicate keys wins. Because end
// skips trailing blank lines, a new key joins its section above the gap: for "[A]", "x=1", "",
// "[B]", looking for y in A gives -1 with end 2.
int HostIniFile::FindKey(const std::string& section, const std::string& key, int& end) const {
    end = -1;
    bool inside = false;
    int found = -1;
    for (int i = 0; i < int(m_lines.size()); ++i) {
        std::string name;
        if (SectionOf(m_lines[i], name)) {
            if (inside) break;
            inside = name == section;
            if (inside) end = i + 1;
            continue;
        }
        if (!inside) continue;
        if (!Trim(m_lines[i]).empty()) end = i + 1;
        size_t eq = m_lines[i].find('=');
        if (found < 0 && eq != std::string::npos && Trim(m_lines[i].substr(0, eq)) == key) found = i;
    }
    return found;
}

bool HostIniFile::Get(const std::string& section, const std::string& key, std::string& value) const {
    int end;
    int i = FindKey(section, key, end);
    if (i < 0) return false;
    // Splits at the first "=" and keeps the rest untouched, so "k= a=b" gives " a=b".
    value = m_lines[size_t(i)].substr(m_lines[size_t(i)].find('=') + 1);
    return true;
}

void HostIniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
    int end;
    int i = FindKey(section, key, end);
    std::string line = key + "=" + value;
    if (i >= 0) {
        m_lines[size_t(i)] = line;
    } else if (end >= 0) {
        m_lines.insert(m_lines.begin() + end, line);
    } else {
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!m_lines.empty() && !Trim(m_lines.back()).empty()) m_lines.push_back("");
        m_lines.push_back("[" + section + "]");
        m_lines.push_back(line);
    }
}
