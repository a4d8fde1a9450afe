// Tags match by name and by their dotted hierarchy; a container keeps each tag once.
#include "EngineTestHarness.h"
#include "GameplayTagContainer.h"
#include "StandIn/GameplayTagsStandIn.h"

// Checks tag matching and container bookkeeping against tags made by name. The first test puts
// each pair of tags through the tag's own queries and through a container holding just that tag,
// and expects the same answers from both. The second follows one container through adding,
// removing and resetting.
class FGameplayTagTest : public FEngineTest
{
};

TEST_F(FGameplayTagTest, TagsMatchThemselvesAndTheirParents)
{
	struct FCase
	{
		const TCHAR* Tag;
		const TCHAR* Other;
		bool bMatches;
		bool bMatchesExact;
	};
	// Matching goes from child to parent only: A.B.C matches A.B, but A.B does not match A.B.C.
	// Whole segments are compared, so A.BC is no child of A.B, and letter case is ignored.
	const FCase Cases[] = {
		{TEXT("A.B.C"), TEXT("A.B.C"), true, true},
		{TEXT("A.B.C"), TEXT("A.B"), true, false},
		{TEXT("A.B.C"), TEXT("A"), true, false},
		{TEXT("A.B"), TEXT("A.B.C"), false, false},
		{TEXT("A.BC"), TEXT("A.B"), false, false},
		{TEXT("a.b"), TEXT("A.B"), true, true},
		{TEXT("A"), TEXT(""), false, false},
		{TEXT(""), TEXT(""), false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s / %s"), Case.Tag, Case.Other)));
		const FGameplayTag Tag = StandIn::MakeGameplayTag(Case.Tag);
		const FGameplayTag Other = StandIn::MakeGameplayTag(Case.Other);
		EXPECT_EQ(Tag.MatchesTag(Other), Case.bMatches);
		EXPECT_EQ(Tag.MatchesTagExact(Other), Case.bMatchesExact);
		FGameplayTagContainer Container;
		Container.AddTag(Tag);
		EXPECT_EQ(Container.HasTag(Other), Case.bMatches);
		EXPECT_EQ(Container.HasTagExact(Other), Case.bMatchesExact);
	}
	EXPECT_FALSE(FGameplayTag().IsValid());
	EXPECT_EQ(FGameplayTag(), FGameplayTag::EmptyTag);
}

TEST_F(FGameplayTagTest, AContainerKeepsEachValidTagOnceInOrder)
{
	FGameplayTagContainer Container;
	EXPECT_TRUE(Container.IsEmpty());
	// The second X.One adds nothing, and the first one keeps its place in front of X.Two.
	for (const TCHAR* Name : {TEXT("X.One"), TEXT("X.Two"), TEXT("X.One"), TEXT("")})
	{
		Container.AddTag(StandIn::MakeGameplayTag(Name));
	}
	EXPECT_EQ(Container.Num(), 2);
	EXPECT_EQ(Container.ToStringSimple(), FString(TEXT("X.One, X.Two")));
	EXPECT_EQ(Container.First().ToString(), FString(TEXT("X.One")));
	EXPECT_TRUE(Container.RemoveTag(StandIn::MakeGameplayTag(TEXT("X.One"))));
	// Removing the tag again reports false, since the first removal already took it out.
	EXPECT_FALSE(Container.RemoveTag(StandIn::MakeGameplayTag(TEXT("X.One"))));
	EXPECT_EQ(Container.ToStringSimple(true), FString(TEXT("\"X.Two\"")));
	Container.Reset();
	EXPECT_EQ(Container.Num(), 0);
	EXPECT_FALSE(Container.IsValid());
}
