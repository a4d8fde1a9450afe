// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/UserSettings/EnhancedInputUserSettings.h: a player's key profiles and remapped keys.
#pragma once

#include "CoreMinimal.h"
#include "EnhancedActionKeyMapping.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/SaveGame.h"
#include "GameplayTagContainer.h"
#include "InputCoreTypes.h"
#include "Templates/SubclassOf.h"
#include "EnhancedInputUserSettings.generated.h"

class UEnhancedInputUserSettings;
class UInputAction;
class UInputMappingContext;
class ULocalPlayer;

// Which of a mapping name's keys a player mapping is.
UENUM(BlueprintType)
enum class EPlayerMappableKeySlot : uint8
{
	First = 0,
	Second,
	Third,
	Fourth,
	Fifth,
	Sixth,
	Seventh,
	// Any slot, in queries.
	Unspecified,
	Max UMETA(Hidden),
};

// What MapPlayerKey and UnMapPlayerKey act on: the (mapping name, slot, device) mapping of a
// profile (the active one when ProfileIdString is empty).
USTRUCT(BlueprintType)
struct ENHANCEDINPUT_API FMapPlayerKeyArgs
{
	GENERATED_BODY()

	FMapPlayerKeyArgs() : bCreateMatchingSlotIfNeeded(true), bDeferOnSettingsChangedBroadcast(false) {}

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	FName MappingName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	EPlayerMappableKeySlot Slot = EPlayerMappableKeySlot::First;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	FKey NewKey;

	// The hardware device identifier's name; none for any device.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	FName HardwareDeviceId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	FString ProfileIdString;

	// MapPlayerKey creates the mapping when the slot has none.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	bool bCreateMatchingSlotIfNeeded;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	bool bDeferOnSettingsChangedBroadcast;
};

// One key of a mapping name as the player set it: its default key and its current key.
USTRUCT(BlueprintType)
struct ENHANCEDINPUT_API FPlayerKeyMapping
{
	GENERATED_BODY()

	FPlayerKeyMapping();
	FPlayerKeyMapping(const FEnhancedActionKeyMapping& OriginalMapping, EPlayerMappableKeySlot InSlot = EPlayerMappableKeySlot::Unspecified, const FHardwareDeviceIdentifier& InHardwareDevice = FHardwareDeviceIdentifier::Invalid);

	static FPlayerKeyMapping InvalidMapping;

	bool IsCustomized() const { return CurrentKey != DefaultKey; }
	bool IsValid() const { return !MappingName.IsNone(); }
	const FKey& GetCurrentKey() const { return CurrentKey; }
	const FKey& GetDefaultKey() const { return DefaultKey; }
	FText GetDisplayName() const { return DisplayName; }
	FText GetDisplayCategory() const { return DisplayCategory; }
	FName GetMappingName() const { return MappingName; }
	EPlayerMappableKeySlot GetSlot() const { return Slot; }
	const FHardwareDeviceIdentifier& GetHardwareDeviceId() const { return HardwareDeviceId; }
	const UInputAction* GetAssociatedInputAction() const { return AssociatedInputAction; }
	bool IsDirty() const { return bIsDirty; }

	void ResetToDefault();
	void SetCurrentKey(const FKey& NewKey);
	void SetHardwareDeviceId(const FHardwareDeviceIdentifier& InDeviceId);

	// A mapping is the same mapping when name, slot and device are the same.
	bool operator==(const FPlayerKeyMapping& Other) const;
	bool operator!=(const FPlayerKeyMapping& Other) const { return !(*this == Other); }
	friend ENHANCEDINPUT_API uint32 GetTypeHash(const FPlayerKeyMapping& InMapping);

protected:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Enhanced Input|User Settings")
	FName MappingName;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Enhanced Input|User Settings")
	FText DisplayName;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Enhanced Input|User Settings")
	FText DisplayCategory;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Enhanced Input|User Settings")
	EPlayerMappableKeySlot Slot = EPlayerMappableKeySlot::Unspecified;

	UPROPERTY(Transient)
	bool bIsDirty = false;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Enhanced Input|User Settings")
	FKey DefaultKey;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Enhanced Input|User Settings")
	FKey CurrentKey;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Enhanced Input|User Settings")
	FHardwareDeviceIdentifier HardwareDeviceId;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Enhanced Input|User Settings")
	TObjectPtr<const UInputAction> AssociatedInputAction = nullptr;

	friend class UEnhancedInputUserSettings;
};

// Every player mapping of one mapping name.
USTRUCT(BlueprintType)
struct ENHANCEDINPUT_API FKeyMappingRow
{
	GENERATED_BODY()

	bool HasAnyMappings() const { return !Mappings.IsEmpty(); }

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Enhanced Input|User Settings")
	TSet<FPlayerKeyMapping> Mappings;
};

// A query of a profile's player mappings.
USTRUCT(BlueprintType)
struct ENHANCEDINPUT_API FPlayerMappableKeyQueryOptions
{
	GENERATED_BODY()

	FPlayerMappableKeyQueryOptions() : bMatchBasicKeyTypes(true), bMatchKeyAxisType(false) {}

	// The mapping name whose mappings are asked for.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	FName MappingName;

	// Only mappings whose default key is this key; any default key when it is not valid.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	FKey KeyToMatch;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	EPlayerMappableKeySlot SlotToMatch = EPlayerMappableKeySlot::Unspecified;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	bool bMatchBasicKeyTypes;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	bool bMatchKeyAxisType;
};

// One profile of a player's keys: a row of player mappings per mapping name.
UCLASS(BlueprintType)
class ENHANCEDINPUT_API UEnhancedPlayerMappableKeyProfile : public UObject
{
	GENERATED_BODY()

public:
	const FString& GetProfileIdString() const { return ProfileIdentifierString; }
	FText GetProfileDisplayName() const { return DisplayName; }
	FPlatformUserId GetOwningUserId() const { return OwningUserId; }
	const TMap<FName, FKeyMappingRow>& GetPlayerMappingRows() const { return PlayerMappedKeys; }

	// The keys a rebuild maps for one of a context's mappings: none keeps the mapping's own key,
	// several give a copy of the mapping per key. By default the keys of QueryPlayerMappedKeys for
	// the mapping's name and key.
	virtual int32 GetPlayerMappedKeysForRebuildControlMappings(const FEnhancedActionKeyMapping& DefaultMapping, TArray<FKey>& OutKeys) const;
	// The current keys of the name's mappings whose default key is the key to match; to the
	// name's first mapping also those without a default key. Returns how many it added.
	virtual int32 QueryPlayerMappedKeys(const FPlayerMappableKeyQueryOptions& Options, TArray<FKey>& OutKeys) const;

	const FKeyMappingRow* FindKeyMappingRow(const FName MappingName) const;
	FKeyMappingRow* FindKeyMappingRowMutable(const FName MappingName);
	// The mapping of the arguments' name, slot and device; null when there is none.
	virtual FPlayerKeyMapping* FindKeyMapping(const FMapPlayerKeyArgs& InArgs) const;
	UFUNCTION(BlueprintCallable, Category = "Enhanced Input|User Settings", meta = (DisplayName = "Find Key Mapping"))
	void K2_FindKeyMapping(FPlayerKeyMapping& OutKeyMapping, const FMapPlayerKeyArgs& InArgs) const;
	// Every mapping returns to its default key.
	virtual void ResetToDefault();

protected:
	friend class UEnhancedInputUserSettings;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Enhanced Input|User Settings")
	FString ProfileIdentifierString;

	FPlatformUserId OwningUserId;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Enhanced Input|User Settings")
	FText DisplayName;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Enhanced Input|User Settings")
	TMap<FName, FKeyMappingRow> PlayerMappedKeys;
};

// What CreateNewKeyProfile makes.
USTRUCT(BlueprintType)
struct ENHANCEDINPUT_API FPlayerMappableKeyProfileCreationArgs
{
	GENERATED_BODY()

	FPlayerMappableKeyProfileCreationArgs() : bSetAsCurrentProfile(true) {}

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	TSubclassOf<UEnhancedPlayerMappableKeyProfile> ProfileType;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	FGameplayTag ProfileIdentifier;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	FString ProfileStringIdentifier;

	FPlatformUserId UserId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	FText DisplayName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Enhanced Input|User Settings")
	bool bSetAsCurrentProfile;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FEnhancedInputUserSettingsChanged, UEnhancedInputUserSettings*, Settings);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FEnhancedInputUserSettingsApplied);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FMappableKeyProfileChanged, const UEnhancedPlayerMappableKeyProfile*, NewProfile);

// A local player's input settings: its key profiles, one of them active, and the mapping contexts
// whose player-mappable mappings the profiles hold.
UCLASS(config = GameUserSettings)
class ENHANCEDINPUT_API UEnhancedInputUserSettings : public USaveGame
{
	GENERATED_BODY()

public:
	// A new settings object of the configured class for the player, initialised for it.
	static UEnhancedInputUserSettings* LoadOrCreateSettings(ULocalPlayer* LocalPlayer);
	// Starts the player's settings with the profile "Default", active.
	virtual void Initialize(ULocalPlayer* InLocalPlayer);

	// Rebuilds the player's mappings with the settings in force.
	UFUNCTION(BlueprintCallable, Category = "Enhanced Input|User Settings")
	virtual void ApplySettings();
	UFUNCTION(BlueprintCallable, Category = "Enhanced Input|User Settings")
	virtual void SaveSettings();
	UFUNCTION(BlueprintCallable, Category = "Enhanced Input|User Settings")
	virtual void AsyncSaveSettings();

	// Sets the current key of the (name, slot, device) mapping; a failure leaves a tag in FailureReason.
	UFUNCTION(BlueprintCallable, Category = "Enhanced Input|User Settings")
	virtual void MapPlayerKey(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason);
	// Returns the (name, slot, device) mapping to its default key.
	UFUNCTION(BlueprintCallable, Category = "Enhanced Input|User Settings")
	virtual void UnMapPlayerKey(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason);

	// Null for an identifier that is taken and for a class that is not a concrete key profile.
	virtual UEnhancedPlayerMappableKeyProfile* CreateNewKeyProfile(const FPlayerMappableKeyProfileCreationArgs& InArgs);
	virtual bool SetActiveKeyProfile(const FString& InProfileId);
	virtual const FString& GetActiveKeyProfileId() const;
	virtual UEnhancedPlayerMappableKeyProfile* GetActiveKeyProfile() const;
	virtual UEnhancedPlayerMappableKeyProfile* GetKeyProfileWithId(const FString& ProfileId) const;
	const TMap<FString, TObjectPtr<UEnhancedPlayerMappableKeyProfile>>& GetAllSavedKeyProfiles() const { return SavedKeyProfilesMap; }

	// Adds the context's player-mappable mappings to every profile; false when it is null or
	// already registered.
	virtual bool RegisterInputMappingContext(const UInputMappingContext* IMC);
	virtual bool UnregisterInputMappingContext(const UInputMappingContext* IMC);
	virtual bool IsMappingContextRegistered(const UInputMappingContext* IMC) const;
	const TSet<TObjectPtr<const UInputMappingContext>>& GetRegisteredInputMappingContexts() const { return RegisteredMappingContexts; }
	const UInputAction* FindInputActionForMapping(const FName MappingName) const;

	ULocalPlayer* GetLocalPlayer() const;

	UPROPERTY(BlueprintAssignable, Category = "Enhanced Input|User Settings")
	FEnhancedInputUserSettingsChanged OnSettingsChanged;

	UPROPERTY(BlueprintAssignable, Category = "Enhanced Input|User Settings")
	FEnhancedInputUserSettingsApplied OnSettingsApplied;

	UPROPERTY(BlueprintAssignable, Category = "Enhanced Input|User Settings")
	FMappableKeyProfileChanged OnKeyProfileChanged;

protected:
	UPROPERTY()
	TMap<FString, TObjectPtr<UEnhancedPlayerMappableKeyProfile>> SavedKeyProfilesMap;

	UPROPERTY()
	FString CurrentProfileIdentifier;

	UPROPERTY(Transient)
	TSet<TObjectPtr<const UInputMappingContext>> RegisteredMappingContexts;

private:
	friend struct FEnhancedInputUserSettingsAccess;

	void AddContextMappingsToProfile(const UInputMappingContext* IMC, UEnhancedPlayerMappableKeyProfile& Profile) const;

	TWeakObjectPtr<ULocalPlayer> OwningLocalPlayer;
	int32 ApplyCount = 0;
	int32 SaveCount = 0;
	int32 AsyncSaveCount = 0;
};
