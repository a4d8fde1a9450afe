// Tests of the store's revision: every change of what conditions read moves it, in the layer and in
// the layers above it; reads and repeated facts leave it; no two stores share a number.
#include "ZQStore.h"
#include "Store/ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zq::test
{
namespace
{

// Applies changes to two stores built on one model, a shared layer and a player layer stacked on
// it, and compares each store's revision before and after. The steps run in table order on the
// same pair, so each begins with the values, pending entries and facts that earlier steps left. A
// second test covers the opposite case with a single store, then looks at the numbers that further
// stores start with. The recipe supplies a setting that waits to be applied, a preset with its
// target, and a page the player serves itself.
Model RevisionModel()
{
    return CompileModel(R"(
page video "Video" {
  toggle vsync "VSync" {
    default true
    apply pending
  }
  choice quality "Quality" {
    default high
    options {
      low "Low" {
        set video.shadows low
      }
      high "High" {
        set video.shadows high
      }
    }
  }
  choice shadows "Shadows" {
    default high
    options {
      low "Low"
      high "High"
    }
  }
}
page audio "Audio" {
  slider volume "Volume" {
    range 0 .. 1
    default 0.8
  }
}
)");
}

// rfind with position 0 can match only at the very start, so audio.volume gives 0 and belongs to
// the player layer, while video.vsync gives npos and is left to the parent.
bool OnlyAudio(const std::string& id)
{
    return id.rfind("audio.", 0) == 0;
}

} // namespace

TEST(StoreRevision, EveryChangeOfWhatConditionsReadMovesItInTheLayerAndTheLayersAboveIt)
{
    const Model model = RevisionModel();
    struct Case
    {
        const char* What;
        std::function<void(Store& shared, Store& player)> Change;
        // The player has no field of its own because its number has to move in every row; this one
        // is false where only the player is touched.
        bool bMovesShared;
    };
    const Case cases[] = {
        {"a value changed", [](Store& shared, Store&) { shared.ChangeValue("video.shadows", Value::FromString("low"), nullptr); }, true},
        {"a value written directly", [](Store& shared, Store&) { shared.SetValue("video.vsync", Value::FromBool(false), true); }, true},
        {"a pending value", [](Store& shared, Store&) { shared.ChangeValue("video.vsync", Value::FromBool(false), nullptr); }, true},
        {"pending values applied", [](Store& shared, Store&) { shared.ApplyPending(); }, true},
        {"pending values discarded", [](Store& shared, Store&) { shared.DiscardAllPending(); }, true},
        {"a preset applied", [](Store& shared, Store&) { shared.ChangeValue("video.quality", Value::FromString("low"), nullptr); }, true},
        {"values loaded", [](Store& shared, Store&) { shared.LoadValues({{"video.shadows", Value::FromString("low")}}); }, true},
        {"a setting reset", [](Store& shared, Store&) { shared.ResetSetting("video.shadows", nullptr); }, true},
        {"everything reset", [](Store& shared, Store&) { shared.ResetAll(nullptr); }, true},
        {"a fact set", [](Store& shared, Store&) { shared.SetFact("net.client", Value::FromBool(true)); }, true},
        {"a fact erased", [](Store& shared, Store&) { shared.SetFact("net.client", Value{}); }, true},
        {"the platforms", [](Store& shared, Store&) { shared.SetPlatforms({"windows", "desktop"}); }, true},
        {"an engine default", [](Store& shared, Store&) { shared.SetEngineDefault("video.vsync", Value::FromBool(false)); }, true},
        {"the player's own value", [](Store&, Store& player) { player.ChangeValue("audio.volume", Value::FromNumber(0.2), nullptr); }, false},
        {"the player's own fact", [](Store&, Store& player) { player.SetFact("net.host", Value::FromBool(true)); }, false},
        {"the player's layer put on its parent again", [](Store& shared, Store& player) { SetParentLayer(player, &shared, OnlyAudio); }, false},
    };
    Store shared(model);
    Store player(model);
    SetParentLayer(player, &shared, OnlyAudio);
    // With net.client already false, the row that sets it to true is a real change of value, and
    // the row after that has a fact to erase.
    shared.SetFact("net.client", Value::FromBool(false));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.What);
        const std::uint64_t sharedBefore = shared.GetRevision();
        const std::uint64_t playerBefore = player.GetRevision();
        test.Change(shared, player);
        // Comparing two bools checks both directions: a row marked false fails if the shared
        // number moves.
        EXPECT_EQ(shared.GetRevision() != sharedBefore, test.bMovesShared);
        // This holds even for changes to video ids, which the player does not serve itself.
        EXPECT_NE(player.GetRevision(), playerBefore);
    }
}

TEST(StoreRevision, ReadsAndARepeatedFactLeaveItAndNoTwoStoresShareANumber)
{
    const Model model = RevisionModel();
    Store first(model);
    first.SetFact("net.standalone", Value::FromBool(true));
    const std::uint64_t before = first.GetRevision();
    // What a frame's conditions do: read values and facts, and hear the same facts again.
    EXPECT_EQ(first.GetValue("video.shadows").ToText(), "high");
    EXPECT_TRUE(first.Lookup("net.standalone").IsTruthy());
    EXPECT_FALSE(first.Lookup("net.client").IsTruthy());
    first.SetFact("net.standalone", Value::FromBool(true));
    // Erasing a fact that was never set changes nothing, so the number has to stay as well.
    first.SetFact("net.other", Value{});
    EXPECT_EQ(first.GetRevision(), before);

    // A store made later, even at the place of one that went, never reads as an older one.
    const std::uint64_t firstRevision = first.GetRevision();
    std::uint64_t last = firstRevision;
    for (int made = 0; made < 3; ++made)
    {
        Store later(model);
        EXPECT_GT(later.GetRevision(), last);
        // Each new store is compared with the one made just before it, so the numbers must keep
        // rising and not merely differ from the first.
        last = later.GetRevision();
    }
    EXPECT_EQ(first.GetRevision(), firstRevision);
}

} // namespace zq::test
