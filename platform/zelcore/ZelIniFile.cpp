/*
 * Keeps an ini file as an ordered list of sections, each with an ordered list of keys, and
 * searches both linearly. Public calls split a key path first and then look up the two parts.
 * SetKey and Parse both end in Store, which is why loaded and set keys follow the same rules for
 * duplicates and new sections. Saving walks the lists in order, so a file keeps its order of
 * sections and keys, while skipped lines are lost.
 */
#include "zelcore/ZelIniFile.h"

#include <string>

#include "zelcore/ZelMemStream.h"

namespace {

// Later separators stay in the name: "A\B/C" gives section "A" and name "B/C".
void SplitKeyPath(const ZelString& keyPath, ZelString& section, ZelString& name) {
    const char16_t* s = keyPath.GetBuffer();
    int32_t len = keyPath.GetLength();
    int32_t at = 0;
    while (at < len && s[at] != u'\\' && s[at] != u'/') ++at;
    if (at == len) {
        section.Clear();
        name = keyPath;
    } else {
        section = ZelString(s, at);
        name = ZelString(s + at + 1, len - at - 1);
    }
}


}  // namespace

ZelIniFile* ZelIniFile::Create() { return new ZelIniFile(); }

void ZelIniFile::Free() { m_sections.clear(); }

void ZelIniFile::Releasei() { delete this; }

int32_t ZelIniFile::FindSection(const ZelString& name) const {
    for (size_t i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].name == name) return int32_t(i);
    return -1;
}

int32_t ZelIniFile::FindKey(const Section& section, const ZelString& name) const {
    for (size_t i = 0; i < section.keys.size(); ++i)
        if (section.keys[i].name == name) return int32_t(i);
    return -1;
}

// The pointer aims into m_sections, so it holds only until the sections or keys change; GetKey
// therefore hands out a copy.
const ZelString* ZelIniFile::FindValue(const ZelString& keyPath) const {
    ZelString section, name;
    SplitKeyPath(keyPath, section, name);
    int32_t s = FindSection(section);
    if (s < 0) return nullptr;
    int32_t k = FindKey(m_sections[size_t(s)], name);
    return k < 0 ? nullptr : &m_sections[size_t(s)].keys[size_t(k)].value;
}

ZelString ZelIniFile::GetKey(const ZelString& keyPath) const {
    const ZelString* value = FindValue(keyPath);
    return value ? *value : ZelString();
}

bool ZelIniFile::HasKey(const ZelString& keyPath) const { return FindValue(keyPath) != nullptr; }

void ZelIniFile::Store(const ZelString& section, const ZelString& name, const ZelString& value) {
    int32_t s = FindSection(section);
    if (s < 0) {
        // Keys outside any section must come before the first "[Section]".
        s = section.IsEmpty() ? 0 : int32_t(m_sections.size());
        // The unnamed section is written without a header, so anywhere but at index 0 its keys
        // would be read back as part of the section before it.
        m_sections.insert(m_sections.begin() + s, Section{section, {}});
    }
    // Taken after the insert, which may move the sections in memory.
    Section& sec = m_sections[size_t(s)];
    int32_t k = FindKey(sec, name);
    if (k < 0) sec.keys.push_back(Key{name, value});
    else sec.keys[size_t(k)].value = value;
}

int32_t ZelIniFile::SetKey(const ZelString& keyPath, const ZelString& value, int32_t flag) {
    ZelString section, name;
    SplitKeyPath(keyPath, section, name);
    // A path such as "Section\" has no name, and Parse would skip its "=value" line on the next
    // load.
    if (name.IsEmpty()) return -1;
    if (flag == 0) {
        int32_t s = FindSection(section);
        if (s < 0 || FindKey(m_sections[size_t(s)], name) < 0) return -1;
    }
    ZelString v(value);
    for (int32_t i = 0; i < v.GetLength(); ++i)
        if (v.GetData()[i] == u'\r' || v.GetData()[i] == u'\n') v.GetData()[i] = u' ';
    Store(section, name, v);
    return 0;
}

int32_t ZelIniFile::SaveToStream(ZelStream* stream) {
    if (!stream) return -1;
    std::string out;
    for (const Section& sec : m_sections) {
        if (!sec.name.IsEmpty()) {
            out += '[';
            out += sec.name.ToUtf8String();
            out += "]\r\n";
        }
        for (const Key& key : sec.keys) {
            out += key.name.ToUtf8String();
            out += '=';
            out += key.value.ToUtf8String();
            out += "\r\n";
        }
    }
    // A zero-size write does not count as one written item, so an empty file has to succeed here.
    if (out.empty()) return 0;
    return stream->Write(out.data(), int32_t(out.size()), 1) == 1 ? 0 : -1;
}

int32_t ZelIniFile::LoadFmStream(ZelStream* stream) {
    if (!stream) return -1;
    ZelMemStream* mem = ZelMemStream::Create();
    mem->CopyFrom(stream);
    ZelString text;
    text.FromUtf8(reinterpret_cast<const char*>(mem->GetData()), mem->GetSize());
    mem->Release();
    // The old content goes only after the new text has been read and converted.
    m_sections.clear();
    Parse(text);
    return 0;
}

void ZelIniFile::Parse(const ZelString& text) {
    const char16_t* s = text.GetBuffer();
    int32_t len = text.GetLength();
    int32_t pos = len > 0 && s[0] == 0xFEFF ? 1 : 0;  // a byte-order mark of an editor
    ZelString section;
    while (pos < len) {
        int32_t end = pos;
        while (end < len && s[end] != u'\n') ++end;
        // Fixed before the CR is cut off, so that the next line starts after the LF and not on it.
        int32_t next = end + 1;
        if (end > pos && s[end - 1] == u'\r') --end;
        const char16_t* line = s + pos;
        int32_t n = end - pos;
        int32_t eq = 0;
        while (eq < n && line[eq] != u'=') ++eq;
        if (n > 0 && line[0] == u'[') {
            int32_t close = 1;
            while (close < n && line[close] != u']') ++close;
            // A header without "]" leaves the current section in force, and its line is not tried
            // as a key even if it holds "=".
            if (close < n) section = ZelString(line + 1, close - 1);
        } else if (eq > 0 && eq < n) {
            // "a=b=c" has eq = 1 and n = 5, giving name "a" and the 3-unit value "b=c".
            Store(section, ZelString(line, eq), ZelString(line + eq + 1, n - eq - 1));
        }
        pos = next;
    }
}
