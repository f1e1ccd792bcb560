#pragma once
#include <cstdint>
#include <vector>

#include "zelcore/ZelIoObject.h"
#include "zelcore/ZelString.h"

// An ini file: UTF-8 text of "[Section]" lines, each followed by its
// "Name=Value" lines. Written with CR LF, read with CR LF or LF. A value runs
// from the first "=" to the end of its line, blanks included; lines that are
// neither a section nor hold an "=" are skipped; a repeated name keeps its
// last value. Names are compared exactly (case-sensitive).
//
// A key path is "Section\Name" (or "Section/Name"), split at its first
// separator; a path without one names a key before the first section.
class ZelIniFile : public ZelIoObject {
public:
    static ZelIniFile* Create();

    void Free() override;
    void Releasei() override;

    // The value at keyPath; empty when the key is missing.
    ZelString GetKey(const ZelString& keyPath) const;
    // True when the key is there, with an empty value too.
    bool HasKey(const ZelString& keyPath) const;
    // flag 1 sets the value, adding the key and its section when missing
    // (saving a file); flag 0 only changes a key that is already there
    // (rewriting a loaded file) and answers -1 for a missing one. A line
    // break in the value is stored as a blank: a value can never forge
    // further lines of the file. 0 when the value was stored.
    int32_t SetKey(const ZelString& keyPath, const ZelString& value, int32_t flag);

    int32_t SaveToStream(ZelStream* stream) override;
    // Replaces the content with the stream's text (to its end).
    int32_t LoadFmStream(ZelStream* stream) override;

private:
    struct Key {
        ZelString name;
        ZelString value;
    };
    struct Section {
        ZelString name;
        std::vector<Key> keys;
    };

    ZelIniFile() = default;
    int32_t FindSection(const ZelString& name) const;
    int32_t FindKey(const Section& section, const ZelString& name) const;
    const ZelString* FindValue(const ZelString& keyPath) const;
    void Store(const ZelString& section, const ZelString& name, const ZelString& value);
    void Parse(const ZelString& text);

    std::vector<Section> m_sections;
};
