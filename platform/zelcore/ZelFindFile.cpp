/*
 * Reads the whole folder at once in FindFirst, keeps the names that match and sorts them; GetName
 * and FindNext then only move an index over that list. Changes made to the folder during the walk
 * therefore do not show.
 */
#include "zelcore/ZelFindFile.h"

#include <dirent.h>

#include <algorithm>
#include <string>

#include "zelcore/ZelOsPath.h"
#include "zelcore/ZelTextUtil.h"

namespace {

bool Matches(const char16_t* mask, const char16_t* name) {
    // Iterative wildcard match; a "*" backtracks to its last position only.
    const char16_t *star = nullptr, *resume = nullptr;
    while (*name) {
        if (*mask == u'*') {
            star = mask++;
            resume = name;
        } else if (*mask && (*mask == u'?' || ZelTextUtil::ToLower(*mask) == ZelTextUtil::ToLower(*name))) {
            ++mask;
            ++name;
        } else if (star) {
            // The last star takes one more unit and the rest of the mask is tried again. With mask
            // "*ab" and name "aab" the first try fails at the second "a"; the retry from there
            // matches.
            mask = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*mask == u'*') ++mask;
    return *mask == 0;
}

}  // namespace

ZelFindFile* ZelFindFile::FindFirst(const ZelString& pattern, int32_t /*flags*/) {
    ZelFindFile* find = new ZelFindFile();
    int32_t sep = -1;
    for (int32_t i = 0; i < pattern.GetLength(); ++i)
        if (pattern.GetBuffer()[i] == u'\\' || pattern.GetBuffer()[i] == u'/') sep = i;
    // "\save\*.dat" splits at index 5 into "\save" and "*.dat". A separator at index 0 means the
    // root, as Left(0) would lose it.
    ZelString folder = sep < 0 ? ZelString(u".") : sep == 0 ? ZelString(u"\\") : pattern.Left(sep);
    ZelString mask = pattern.Mid(sep + 1, ZelString::kRest);
    if (mask == u"*.*") mask = u"*";
    std::string os;
    DIR* dir = ZelOsPath::Map(folder, ZelOsPath::kRead, os) ? ::opendir(os.c_str()) : nullptr;
    if (!dir) return find;
    while (const dirent* entry = ::readdir(dir)) {
        ZelString name;
        name.FromUtf8(entry->d_name, int32_t(std::char_traits<char>::length(entry->d_name)));
        if (Matches(mask.GetBuffer(), name.GetBuffer())) find->m_names.push_back(static_cast<ZelString&&>(name));
    }
    ::closedir(dir);
    std::sort(find->m_names.begin(), find->m_names.end(), [](const ZelString& a, const ZelString& b) {
        return ZelTextUtil::Strcmp(a.GetBuffer(), b.GetBuffer()) < 0;
    });
    return find;
}

void ZelFindFile::Free() {
    m_names.clear();
    m_index = 0;
}

void ZelFindFile::Releasei() { delete this; }

const ZelString& ZelFindFile::GetName() const { return m_index < m_names.size() ? m_names[m_index] : m_none; }

int32_t ZelFindFile::FindNext() {
    // The index stops at the size, so further calls at the end keep giving -1.
    if (m_index < m_names.size()) ++m_index;
    return m_index < m_names.size() ? 0 : -1;
}
