#pragma once
#include <string>
#include <vector>

// The host's own ini files, in the layout the platform reads: UTF-8 text,
// "[Section]" lines and "Key=Value" lines, written with CR LF, read with
// CR LF or LF. Lines it does not change are written back as they were.
class HostIniFile {
public:
    // Reads path; a file that does not exist is an empty ini.
    bool Load(const std::string& path);
    bool Save(const std::string& path) const;

    // True and the value when section holds key.
    bool Get(const std::string& section, const std::string& key, std::string& value) const;
    // Replaces the key's value, or adds the key (and the section).
    void Set(const std::string& section, const std::string& key, const std::string& value);

private:
    // Index of the key's line in section, -1 when absent; end receives the
    // index just past the section's last line (-1 without the section).
    int FindKey(const std::string& section, const std::string& key, int& end) const;

    std::vector<std::string> m_lines;
};
