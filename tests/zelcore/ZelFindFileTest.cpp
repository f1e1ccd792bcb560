/*
 * Walks folders by pattern and compares the names found, in order, with the expected lists. The
 * walk starts on its first match, and an empty name marks its end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "zelcore/ZelFindFile.h"

namespace {

std::vector<std::string> Walk(const ZelString& pattern) {
    std::vector<std::string> names;
    // A walk object is expected even when nothing matches, so a missing folder shows as an empty
    // name and not as null.
    ZelFindFile* find = ZelFindFile::FindFirst(pattern, 0);
    EXPECT_NE(find, nullptr);
    for (; !find->GetName().IsEmpty(); find->FindNext()) names.push_back(ToUtf8(find->GetName()));
    EXPECT_EQ(find->FindNext(), -1) << "the walk stays at its end";
    find->Release();
    return names;
}

}  // namespace

TEST(ZelFindFile, WalksMatchingEntriesInNameOrder) {
    TempFolder dir;
    // Written out of order, so that a sorted result cannot come from the order of creation.
    for (const char* name : {"b.txt", "a", "VekCatch.DAT", "site.ckex", "c.TXT"}) dir.Write(name, "x");
    ASSERT_EQ(mkdir(dir.OsPath("sub").c_str(), 0700), 0);
    dir.Write("sub/hidden", "x");

    using Names = std::vector<std::string>;
    // Capitals sort before small letters, although masks ignore case: "*.txt" also finds c.TXT.
    // The file inside sub is absent because the walk does not descend.
    const Names all = {".", "..", "VekCatch.DAT", "a", "b.txt", "c.TXT", "site.ckex", "sub"};
    struct Case {
        const char16_t* mask;
        Names expected;
    } cases[] = {
        {u"*", all},
        {u"*.*", all},  // every name, with or without a dot
        {u"*.txt", {"b.txt", "c.TXT"}},
        {u"?", {".", "a"}},
        {u"*.ckex", {"site.ckex"}},
        {u"v*.dat", {"VekCatch.DAT"}},
        {u"none*", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Walk(dir.Path() * c.mask), c.expected) << ToUtf8(ZelString(c.mask));
    EXPECT_EQ(Walk(dir.Path() + u"/*.txt"), (Names{"b.txt", "c.TXT"}));
}

TEST(ZelFindFile, MissingFolderEndsAtOnce) {
    TempFolder dir;
    EXPECT_TRUE(Walk(dir.Path("gone") * u"*.*").empty());
    EXPECT_TRUE(Walk(ZelString()).empty());
}
