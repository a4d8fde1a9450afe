// The compiler's id → position map: every id found at its position through many regrowths, a new
// id never shadowing an old one, a cleared map reused and views of longer texts looked up.
#include "Recipe/ZQCompiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zq::model_detail
{
namespace
{

std::string Id(int n)
{
    return "page_" + std::to_string(n % 7) + ".setting_" + std::to_string(n);
}

TEST(ZQCompilerIdMap, FindsEveryIdThroughGrowthAndClear)
{
    IdMap ids;
    constexpr int kCount = 5000;
    for (const bool reserved : {false, true})
    {
        SCOPED_TRACE(reserved ? "reserved" : "grown one by one");
        ids.clear();
        if (reserved)
        {
            ids.reserve(kCount);
        }
        for (int n = 0; n < kCount; ++n)
        {
            ASSERT_TRUE(ids.emplace(Id(n), n).second);
        }
        ASSERT_EQ(ids.size(), static_cast<std::size_t>(kCount));
        for (int n = 0; n < kCount; ++n)
        {
            ASSERT_EQ(ids.at(Id(n)), n) << Id(n);
        }
        EXPECT_EQ(ids.find(Id(kCount)), ids.end());
        EXPECT_EQ(ids.at("page_0"), -1);
        EXPECT_FALSE(ids.contains(""));
    }
}

TEST(ZQCompilerIdMap, EmplaceKeepsAndIndexingAddsAtZero)
{
    IdMap ids;
    EXPECT_EQ(ids.find("a"), ids.end());
    EXPECT_TRUE(ids.emplace("a", 3).second);
    const auto again = ids.emplace("a", 9);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->second, 3);
    EXPECT_EQ(ids["b"], 0);
    ids["b"] = -1; // a position of -1 reads as absent to the compiler, but the entry stays
    EXPECT_EQ(ids.at("b"), -1);
    EXPECT_TRUE(ids.contains("b"));
    EXPECT_EQ(ids.size(), 2u);
    ids.clear();
    EXPECT_EQ(ids.size(), 0u);
    EXPECT_FALSE(ids.contains("a"));
    EXPECT_TRUE(ids.emplace("a", 1).second);
    EXPECT_EQ(ids.at("a"), 1);
}

TEST(ZQCompilerIdMap, LooksUpViewsCutFromLongerTexts)
{
    IdMap ids;
    ids.emplace("video.vsync", 4);
    ids.emplace("video", 2);
    const std::string text = "video.vsync.extra";
    const std::string_view all = text;
    struct Case
    {
        std::string_view view;
        std::int64_t position;
    };
    const Case cases[] = {
        {all.substr(0, 11), 4},  // "video.vsync"
        {all.substr(0, 5), 2},   // "video"
        {all.substr(0, 10), -1}, // "video.vsyn": a prefix of an id is not the id
        {all.substr(6, 5), -1},  // "vsync"
        {all, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.view));
        EXPECT_EQ(ids.at(c.view), c.position);
        EXPECT_EQ(ids.contains(c.view), c.position >= 0);
    }
}

} // namespace
} // namespace zq::model_detail
