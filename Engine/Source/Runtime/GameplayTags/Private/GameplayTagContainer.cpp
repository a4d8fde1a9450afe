// Tags match by name and by the dotted hierarchy; containers keep each tag once.
#include "GameplayTagContainer.h"

#include "StandIn/GameplayTagsStandIn.h"

const FGameplayTag FGameplayTag::EmptyTag;
const FGameplayTagContainer FGameplayTagContainer::EmptyContainer;

namespace StandIn
{
	// The name constructor of FGameplayTag is private; this friend struct is the door through
	// which MakeGameplayTag reaches it.
	struct FGameplayTagAccess
	{
		static FGameplayTag Make(const FName TagName) { return FGameplayTag(TagName); }
	};

	FGameplayTag MakeGameplayTag(const FName TagName)
	{
		return FGameplayTagAccess::Make(TagName);
	}
}

bool FGameplayTag::MatchesTag(const FGameplayTag& TagToCheck) const
{
	// An invalid tag matches nothing, not even another invalid one, although operator== calls two
	// such tags equal.
	if (!IsValid() || !TagToCheck.IsValid())
	{
		return false;
	}
	if (TagName == TagToCheck.TagName)
	{
		return true;
	}
	const FString Name = TagName.ToString();
	const FString Parent = TagToCheck.TagName.ToString();
	// The dot test keeps out siblings that share a prefix: "A.BC" against "A.B" has 'C' at index 3
	// and fails, while "A.B.C" has the dot there and passes. The length test must come first, as
	// it keeps that index inside Name.
	return Name.Len() > Parent.Len() && Name[Parent.Len()] == TCHAR('.') && Name.StartsWith(Parent, ESearchCase::IgnoreCase);
}

void FGameplayTagContainer::AddTag(const FGameplayTag& TagToAdd)
{
	if (TagToAdd.IsValid())
	{
		GameplayTags.AddUnique(TagToAdd);
	}
}

bool FGameplayTagContainer::RemoveTag(const FGameplayTag& TagToRemove)
{
	return GameplayTags.Remove(TagToRemove) > 0;
}

bool FGameplayTagContainer::HasTag(const FGameplayTag& TagToCheck) const
{
	for (const FGameplayTag& Tag : GameplayTags)
	{
		if (Tag.MatchesTag(TagToCheck))
		{
			return true;
		}
	}
	return false;
}

bool FGameplayTagContainer::HasTagExact(const FGameplayTag& TagToCheck) const
{
	// Without the validity test, an invalid tag would rely on the container holding none.
	return TagToCheck.IsValid() && GameplayTags.Contains(TagToCheck);
}

FString FGameplayTagContainer::ToStringSimple(bool bQuoted) const
{
	FString Text;
	for (const FGameplayTag& Tag : GameplayTags)
	{
		if (!Text.IsEmpty())
		{
			Text += TEXT(", ");
		}
		Text += bQuoted ? TEXT("\"") + Tag.ToString() + TEXT("\"") : Tag.ToString();
	}
	return Text;
}
