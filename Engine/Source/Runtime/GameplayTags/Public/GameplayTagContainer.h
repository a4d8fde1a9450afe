// Mirrors the engine's Runtime/GameplayTags/Classes/GameplayTagContainer.h: tags and tag containers.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "GameplayTagContainer.generated.h"

namespace StandIn
{
	struct FGameplayTagAccess;
}

// A hierarchical name ("InputUserSettings.FailureReasons.NoKeyProfile"); none by default.
USTRUCT(BlueprintType)
struct GAMEPLAYTAGS_API FGameplayTag
{
	GENERATED_BODY()

	FGameplayTag() = default;

	bool IsValid() const { return !TagName.IsNone(); }
	const FName& GetTagName() const { return TagName; }
	FString ToString() const { return TagName.ToString(); }
	// True when this tag is TagToCheck or lies under it ("A.B" matches "A").
	bool MatchesTag(const FGameplayTag& TagToCheck) const;
	bool MatchesTagExact(const FGameplayTag& TagToCheck) const { return TagToCheck.IsValid() && TagName == TagToCheck.TagName; }

	bool operator==(const FGameplayTag& Other) const { return TagName == Other.TagName; }
	bool operator!=(const FGameplayTag& Other) const { return TagName != Other.TagName; }
	friend uint32 GetTypeHash(const FGameplayTag& Tag) { return GetTypeHash(Tag.TagName); }

	static const FGameplayTag EmptyTag;

private:
	friend struct StandIn::FGameplayTagAccess;
	explicit FGameplayTag(const FName& InTagName) : TagName(InTagName) {}

	UPROPERTY(VisibleAnywhere, Category = GameplayTags)
	FName TagName;
};

// A set of tags in the order they were added.
USTRUCT(BlueprintType)
struct GAMEPLAYTAGS_API FGameplayTagContainer
{
	GENERATED_BODY()

	FGameplayTagContainer() = default;

	void AddTag(const FGameplayTag& TagToAdd);
	bool RemoveTag(const FGameplayTag& TagToRemove);
	void Reset() { GameplayTags.Reset(); }
	// True when a tag of the container matches TagToCheck or lies under it.
	bool HasTag(const FGameplayTag& TagToCheck) const;
	bool HasTagExact(const FGameplayTag& TagToCheck) const;
	int32 Num() const { return GameplayTags.Num(); }
	bool IsEmpty() const { return GameplayTags.IsEmpty(); }
	bool IsValid() const { return !GameplayTags.IsEmpty(); }
	FGameplayTag First() const { return GameplayTags.IsEmpty() ? FGameplayTag() : GameplayTags[0]; }
	FString ToStringSimple(bool bQuoted = false) const;

	bool operator==(const FGameplayTagContainer& Other) const { return GameplayTags == Other.GameplayTags; }

	static const FGameplayTagContainer EmptyContainer;

private:
	UPROPERTY(BlueprintReadOnly, Category = GameplayTags)
	TArray<FGameplayTag> GameplayTags;
};
