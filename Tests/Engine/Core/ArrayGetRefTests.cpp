// The array's _GetRef additions return the new element also when adding grows the storage.
#include "EngineTestHarness.h"

TEST(ArrayGetRefTest, TheReferenceIsTheNewElementWhileTheArrayGrows)
{
	TArray<FString> Strings;
	TArray<int32> Numbers;
	for (int32 Index = 0; Index < 40; ++Index)
	{
		Strings.AddDefaulted_GetRef() = FString::Printf(TEXT("d%d"), Index);
		Strings.Emplace_GetRef(FString::Printf(TEXT("e%d"), Index)).Append(TEXT("!"));
		Numbers.AddZeroed_GetRef() = Index;
	}
	ASSERT_EQ(Strings.Num(), 80);
	ASSERT_EQ(Numbers.Num(), 40);
	for (int32 Index = 0; Index < 40; ++Index)
	{
		EXPECT_FSTREQ(Strings[2 * Index], FString::Printf(TEXT("d%d"), Index));
		EXPECT_FSTREQ(Strings[2 * Index + 1], FString::Printf(TEXT("e%d!"), Index));
		EXPECT_EQ(Numbers[Index], Index);
	}
}
