#pragma once
#include <string>

#include "zelcore/ZelString.h"

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The file-system path of name inside the folder (the folder itself for
    // an empty name).
    std::string OsPath(const std::string& name = "") const;
    // The same path in the program's form, "\" separated.
    ZelString Path(const std::string& name = "") const;

    void Write(const std::string& name, const std::string& bytes) const;
    // The file's bytes; empty when it cannot be read.
    std::string Read(const std::string& name) const;

private:
    std::string m_path;
};
