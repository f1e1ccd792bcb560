#pragma once
#include <string>

// A new empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& GetPath() const { return m_path; }
    // The file's whole content ("" when it cannot be read).
    static std::string ReadFile(const std::string& path);

private:
    std::string m_path;
};
