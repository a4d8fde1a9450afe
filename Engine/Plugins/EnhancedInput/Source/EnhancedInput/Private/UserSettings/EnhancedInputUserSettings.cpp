// A player's key profiles: player mappings made from registered contexts, remapped and reset.
#include "UserSettings/EnhancedInputUserSettings.h"

#include "Engine/LocalPlayer.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "InputMappingContext.h"
#include "StandIn/EnhancedInputStandIn.h"
#include "StandIn/GameplayTagsStandIn.h"

namespace
{
	const TCHAR* const DefaultProfileId = TEXT("Default");

	// Why MapPlayerKey or UnMapPlayerKey did nothing.
	FGameplayTag NoKeyProfileTag()
	{
		return StandIn::MakeGameplayTag(TEXT("InputUserSettings.FailureReasons.NoKeyProfile"));
	}
	FGameplayTag InvalidMappingNameTag()
	{
		return StandIn::MakeGameplayTag(TEXT("InputUserSettings.FailureReasons.InvalidMappingName"));
	}
	FGameplayTag NoMatchingMappingsTag()
	{
		return StandIn::MakeGameplayTag(TEXT("InputUserSettings.FailureReasons.NoMatchingMappings"));
	}

	// A mapping's device matches the arguments' device name; none matches mappings without a device.
	bool MatchesDevice(const FPlayerKeyMapping& Mapping, FName HardwareDeviceId)
	{
		return Mapping.GetHardwareDeviceId().HardwareDeviceIdentifier == HardwareDeviceId;
	}
}

// Copied out by K2_FindKeyMapping when nothing matches, as it has no return value to report that.
FPlayerKeyMapping FPlayerKeyMapping::InvalidMapping;

FPlayerKeyMapping::FPlayerKeyMapping() = default;

// Name and texts come through the mapping's settings. Both keys start as the context's key, so a
// new mapping stands at its default.
FPlayerKeyMapping::FPlayerKeyMapping(const FEnhancedActionKeyMapping& OriginalMapping, EPlayerMappableKeySlot InSlot, const FHardwareDeviceIdentifier& InHardwareDevice)
	: MappingName(OriginalMapping.GetMappingName())
	, DisplayName(OriginalMapping.GetDisplayName())
	, DisplayCategory(OriginalMapping.GetDisplayCategory())
	, Slot(InSlot)
	, DefaultKey(OriginalMapping.Key)
	, CurrentKey(OriginalMapping.Key)
	, HardwareDeviceId(InHardwareDevice)
	, AssociatedInputAction(OriginalMapping.Action)
{
}

void FPlayerKeyMapping::ResetToDefault()
{
	// Once set, the flag stays set here: going back to the default is a change too, while a reset
	// that alters nothing leaves the flag alone.
	bIsDirty |= CurrentKey != DefaultKey;
	CurrentKey = DefaultKey;
}

void FPlayerKeyMapping::SetCurrentKey(const FKey& NewKey)
{
	bIsDirty |= CurrentKey != NewKey;
	CurrentKey = NewKey;
}

// The device is part of equality and hash, so set it before the mapping goes into a row's set, not
// while it is stored there.
void FPlayerKeyMapping::SetHardwareDeviceId(const FHardwareDeviceIdentifier& InDeviceId)
{
	HardwareDeviceId = InDeviceId;
}

// A mapping is identified by name, slot and device. The keys are left out, so remapping does not
// turn it into another mapping.
bool FPlayerKeyMapping::operator==(const FPlayerKeyMapping& Other) const
{
	return MappingName == Other.MappingName && Slot == Other.Slot && HardwareDeviceId.HardwareDeviceIdentifier == Other.HardwareDeviceId.HardwareDeviceIdentifier;
}

// Must use no field that operator== ignores, or equal mappings could hash differently and a set
// would hold both.
uint32 GetTypeHash(const FPlayerKeyMapping& InMapping)
{
	return HashCombine(HashCombine(GetTypeHash(InMapping.MappingName), GetTypeHash(static_cast<uint8>(InMapping.Slot))), GetTypeHash(InMapping.HardwareDeviceId.HardwareDeviceIdentifier));
}

// Asks for the current keys of all slots that belong to the mapping's default key. A mapping that
// is not player-mappable has no name and therefore no row, so nothing is added and the rebuild
// uses its own key.
int32 UEnhancedPlayerMappableKeyProfile::GetPlayerMappedKeysForRebuildControlMappings(const FEnhancedActionKeyMapping& DefaultMapping, TArray<FKey>& OutKeys) const
{
	FPlayerMappableKeyQueryOptions Options;
	Options.MappingName = DefaultMapping.GetMappingName();
	Options.KeyToMatch = DefaultMapping.Key;
	Options.SlotToMatch = EPlayerMappableKeySlot::Unspecified;
	return QueryPlayerMappedKeys(Options, OutKeys);
}

// Appends to OutKeys without emptying it and returns how many keys were added. Cleared keys are
// added too, as invalid keys, which is how a rebuild tells a cleared mapping from an unknown one.
int32 UEnhancedPlayerMappableKeyProfile::QueryPlayerMappedKeys(const FPlayerMappableKeyQueryOptions& Options, TArray<FKey>& OutKeys) const
{
	const FKeyMappingRow* Row = FindKeyMappingRow(Options.MappingName);
	if (!Row)
	{
		return 0;
	}
	// Mappings without a default key were added by the player; they go with the name's first mapping.
	const FPlayerKeyMapping* FirstMapping = nullptr;
	for (const FPlayerKeyMapping& Mapping : Row->Mappings)
	{
		FirstMapping = &Mapping;
		break;
	}
	// Say a name has defaults Space and Enter, in that order, and a slot added by the player with
	// F. A query for Space returns the first slot's key and F; a query for Enter returns only the
	// second slot's key. F is thus mapped once and not once per default.
	const bool bFirstMapping = Options.KeyToMatch.IsValid() && FirstMapping && FirstMapping->GetDefaultKey() == Options.KeyToMatch;
	int32 Added = 0;
	for (const FPlayerKeyMapping& Mapping : Row->Mappings)
	{
		if (Options.SlotToMatch != EPlayerMappableKeySlot::Unspecified && Mapping.GetSlot() != Options.SlotToMatch)
		{
			continue;
		}
		const bool bMatches = !Options.KeyToMatch.IsValid() || Mapping.GetDefaultKey() == Options.KeyToMatch || (bFirstMapping && !Mapping.GetDefaultKey().IsValid());
		if (bMatches)
		{
			OutKeys.Add(Mapping.GetCurrentKey());
			++Added;
		}
	}
	return Added;
}

const FKeyMappingRow* UEnhancedPlayerMappableKeyProfile::FindKeyMappingRow(const FName MappingName) const
{
	return PlayerMappedKeys.Find(MappingName);
}

FKeyMappingRow* UEnhancedPlayerMappableKeyProfile::FindKeyMappingRowMutable(const FName MappingName)
{
	return PlayerMappedKeys.Find(MappingName);
}

// Slot and device must both match exactly; no slot acts as a wildcard here. The pointer leads into
// the row's set, so adding a mapping to that row may leave it dangling.
FPlayerKeyMapping* UEnhancedPlayerMappableKeyProfile::FindKeyMapping(const FMapPlayerKeyArgs& InArgs) const
{
	const FKeyMappingRow* Row = FindKeyMappingRow(InArgs.MappingName);
	if (!Row)
	{
		return nullptr;
	}
	for (const FPlayerKeyMapping& Mapping : Row->Mappings)
	{
		if (Mapping.GetSlot() == InArgs.Slot && MatchesDevice(Mapping, InArgs.HardwareDeviceId))
		{
			// The set hashes name, slot and device only, so the keys may change in place.
			return const_cast<FPlayerKeyMapping*>(&Mapping);
		}
	}
	return nullptr;
}

void UEnhancedPlayerMappableKeyProfile::K2_FindKeyMapping(FPlayerKeyMapping& OutKeyMapping, const FMapPlayerKeyArgs& InArgs) const
{
	const FPlayerKeyMapping* Found = FindKeyMapping(InArgs);
	OutKeyMapping = Found ? *Found : FPlayerKeyMapping::InvalidMapping;
}

// Mappings added by the player stay in their rows but return to their invalid default key, so a
// rebuild maps nothing for them. Nothing is broadcast or rebuilt here; ApplySettings puts the keys
// into effect.
void UEnhancedPlayerMappableKeyProfile::ResetToDefault()
{
	for (TPair<FName, FKeyMappingRow>& Row : PlayerMappedKeys)
	{
		for (FPlayerKeyMapping& Mapping : Row.Value.Mappings)
		{
			Mapping.ResetToDefault();
		}
	}
}

UEnhancedInputUserSettings* UEnhancedInputUserSettings::LoadOrCreateSettings(ULocalPlayer* LocalPlayer)
{
	if (!LocalPlayer)
	{
		return nullptr;
	}
	UClass* Class = GetDefault<UEnhancedInputDeveloperSettings>()->UserSettingsClass.LoadSynchronous();
	// A configured class that is missing, abstract or unrelated falls back to the engine's own, so
	// the player still gets settings.
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract) || !Class->IsChildOf(UEnhancedInputUserSettings::StaticClass()))
	{
		Class = UEnhancedInputUserSettings::StaticClass();
	}
	UEnhancedInputUserSettings* Settings = NewObject<UEnhancedInputUserSettings>(LocalPlayer, Class);
	Settings->Initialize(LocalPlayer);
	return Settings;
}

void UEnhancedInputUserSettings::Initialize(ULocalPlayer* InLocalPlayer)
{
	OwningLocalPlayer = InLocalPlayer;
	// With profiles already present, a call only changes the owner, and no second default profile
	// is made.
	if (!SavedKeyProfilesMap.IsEmpty())
	{
		return;
	}
	FPlayerMappableKeyProfileCreationArgs Args;
	Args.ProfileType = GetDefault<UEnhancedInputDeveloperSettings>()->DefaultPlayerMappableKeyProfileClass.LoadSynchronous();
	// CreateNewKeyProfile refuses a null or abstract type, which would leave the settings without
	// an active profile.
	if (!Args.ProfileType.Get() || Args.ProfileType.Get()->HasAnyClassFlags(CLASS_Abstract))
	{
		Args.ProfileType = UEnhancedPlayerMappableKeyProfile::StaticClass();
	}
	Args.ProfileStringIdentifier = DefaultProfileId;
	Args.DisplayName = FText::FromString(DefaultProfileId);
	Args.UserId = InLocalPlayer ? InLocalPlayer->GetPlatformUserId() : FPlatformUserId();
	Args.bSetAsCurrentProfile = true;
	CreateNewKeyProfile(Args);
}

void UEnhancedInputUserSettings::ApplySettings()
{
	++ApplyCount;
	OnSettingsApplied.Broadcast();
	const ULocalPlayer* LocalPlayer = GetLocalPlayer();
	if (UEnhancedInputLocalPlayerSubsystem* Subsystem = LocalPlayer ? LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>() : nullptr)
	{
		// The request is not forced, so the rebuild waits until the frame ends. Key changes made
		// by then, including those of the listeners just called, are part of it.
		Subsystem->RequestRebuildControlMappings(FModifyContextOptions(), EInputMappingRebuildType::Rebuild);
	}
}

void UEnhancedInputUserSettings::SaveSettings()
{
	++SaveCount;
}

void UEnhancedInputUserSettings::AsyncSaveSettings()
{
	++AsyncSaveCount;
}

// Gives a slot of a name a new key, adding the slot if it is absent and the arguments allow it. On
// failure a reason tag is added and nothing changes or is broadcast. No rebuild is requested here;
// that is left to ApplySettings.
void UEnhancedInputUserSettings::MapPlayerKey(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason)
{
	UEnhancedPlayerMappableKeyProfile* Profile = InArgs.ProfileIdString.IsEmpty() ? GetActiveKeyProfile() : GetKeyProfileWithId(InArgs.ProfileIdString);
	if (!Profile)
	{
		FailureReason.AddTag(NoKeyProfileTag());
		return;
	}
	FKeyMappingRow* Row = Profile->FindKeyMappingRowMutable(InArgs.MappingName);
	// A name must already have a row from a registered context, since a new slot takes its details
	// from an existing mapping.
	if (!Row || !Row->HasAnyMappings())
	{
		FailureReason.AddTag(InvalidMappingNameTag());
		return;
	}
	// An invalid NewKey is stored like any other and leaves the slot without a key.
	if (FPlayerKeyMapping* Mapping = Profile->FindKeyMapping(InArgs))
	{
		Mapping->SetCurrentKey(InArgs.NewKey);
	}
	else if (InArgs.bCreateMatchingSlotIfNeeded && InArgs.Slot < EPlayerMappableKeySlot::Unspecified)
	{
		// A new slot of the name: the name's details, no default key.
		FPlayerKeyMapping Created;
		// The first mapping serves as the template; its name, texts and action carry over, and the
		// fields that differ are set below.
		for (const FPlayerKeyMapping& Existing : Row->Mappings)
		{
			Created = Existing;
			break;
		}
		// Slot and device are hashed, so they must be final before the mapping enters the set.
		Created.Slot = InArgs.Slot;
		Created.HardwareDeviceId = FHardwareDeviceIdentifier(NAME_None, InArgs.HardwareDeviceId, EHardwareDevicePrimaryType::Unspecified);
		// An invalid default marks the slot as the player's own: QueryPlayerMappedKeys returns it
		// with the name's first mapping, and a reset clears it.
		Created.DefaultKey = EKeys::Invalid;
		Created.CurrentKey = InArgs.NewKey;
		// Set by hand, because writing CurrentKey directly bypasses SetCurrentKey.
		Created.bIsDirty = true;
		Row->Mappings.Add(Created);
	}
	else
	{
		FailureReason.AddTag(NoMatchingMappingsTag());
		return;
	}
	// A caller with several changes can defer the broadcast on all but the last, so listeners
	// react once.
	if (!InArgs.bDeferOnSettingsChangedBroadcast)
	{
		OnSettingsChanged.Broadcast(this);
	}
}

// Puts a slot back to its default and does not simply clear it: a slot made from a context gets
// the context's key again, while one added by the player ends up with no key.
void UEnhancedInputUserSettings::UnMapPlayerKey(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason)
{
	UEnhancedPlayerMappableKeyProfile* Profile = InArgs.ProfileIdString.IsEmpty() ? GetActiveKeyProfile() : GetKeyProfileWithId(InArgs.ProfileIdString);
	if (!Profile)
	{
		FailureReason.AddTag(NoKeyProfileTag());
		return;
	}
	FPlayerKeyMapping* Mapping = Profile->FindKeyMapping(InArgs);
	// An unknown name and an unknown slot give the same reason here, whereas MapPlayerKey tells
	// them apart.
	if (!Mapping)
	{
		FailureReason.AddTag(NoMatchingMappingsTag());
		return;
	}
	Mapping->ResetToDefault();
	if (!InArgs.bDeferOnSettingsChangedBroadcast)
	{
		OnSettingsChanged.Broadcast(this);
	}
}

// Makes a profile filled from all registered contexts, stores it under its id and activates it if
// asked. Returns null, with nothing stored, when the type is unusable or the id is empty, None or
// already taken.
UEnhancedPlayerMappableKeyProfile* UEnhancedInputUserSettings::CreateNewKeyProfile(const FPlayerMappableKeyProfileCreationArgs& InArgs)
{
	UClass* ProfileType = InArgs.ProfileType.Get();
	if (!ProfileType || ProfileType->HasAnyClassFlags(CLASS_Abstract) || !ProfileType->IsChildOf(UEnhancedPlayerMappableKeyProfile::StaticClass()))
	{
		return nullptr;
	}
	// The string id goes before the name id. An unset name prints as None, which is why the next
	// check refuses that text.
	const FString ProfileId = InArgs.ProfileStringIdentifier.IsEmpty() ? InArgs.ProfileIdentifier.ToString() : InArgs.ProfileStringIdentifier;
	if (ProfileId.IsEmpty() || ProfileId == TEXT("None") || SavedKeyProfilesMap.Contains(ProfileId))
	{
		return nullptr;
	}
	UEnhancedPlayerMappableKeyProfile* Profile = NewObject<UEnhancedPlayerMappableKeyProfile>(this, ProfileType);
	Profile->ProfileIdentifierString = ProfileId;
	Profile->DisplayName = InArgs.DisplayName;
	Profile->OwningUserId = InArgs.UserId;
	// Contexts registered before this profile existed are added now; later ones arrive through
	// RegisterInputMappingContext.
	for (const TObjectPtr<const UInputMappingContext>& Context : RegisteredMappingContexts)
	{
		AddContextMappingsToProfile(Context, *Profile);
	}
	// Must come before SetActiveKeyProfile, which looks the id up in this map and would fail
	// without it.
	SavedKeyProfilesMap.Add(ProfileId, Profile);
	if (InArgs.bSetAsCurrentProfile)
	{
		SetActiveKeyProfile(ProfileId);
	}
	return Profile;
}

// An unknown id leaves the current profile active and returns false. Choosing the profile that is
// already active broadcasts again. The new keys take effect with the next rebuild, which is not
// requested here.
bool UEnhancedInputUserSettings::SetActiveKeyProfile(const FString& InProfileId)
{
	UEnhancedPlayerMappableKeyProfile* Profile = GetKeyProfileWithId(InProfileId);
	if (!Profile)
	{
		return false;
	}
	CurrentProfileIdentifier = InProfileId;
	OnKeyProfileChanged.Broadcast(Profile);
	return true;
}

const FString& UEnhancedInputUserSettings::GetActiveKeyProfileId() const
{
	return CurrentProfileIdentifier;
}

UEnhancedPlayerMappableKeyProfile* UEnhancedInputUserSettings::GetActiveKeyProfile() const
{
	// Looked up by id on each call, so the result is null whenever the id names no stored profile.
	return GetKeyProfileWithId(CurrentProfileIdentifier);
}

UEnhancedPlayerMappableKeyProfile* UEnhancedInputUserSettings::GetKeyProfileWithId(const FString& ProfileId) const
{
	const TObjectPtr<UEnhancedPlayerMappableKeyProfile>* Found = SavedKeyProfilesMap.Find(ProfileId);
	return Found ? Found->Get() : nullptr;
}

// Adds the context's player-mappable keys to every stored profile, not just the active one, so
// switching profiles needs no new registration. Returns false for a null or already registered
// context.
bool UEnhancedInputUserSettings::RegisterInputMappingContext(const UInputMappingContext* IMC)
{
	if (!IMC || RegisteredMappingContexts.Contains(IMC))
	{
		return false;
	}
	RegisteredMappingContexts.Add(IMC);
	for (const TPair<FString, TObjectPtr<UEnhancedPlayerMappableKeyProfile>>& Pair : SavedKeyProfilesMap)
	{
		if (Pair.Value)
		{
			AddContextMappingsToProfile(IMC, *Pair.Value);
		}
	}
	return true;
}

// The mappings the context gave to existing profiles stay, along with the player's changes; only
// profiles created later go without them. Registering the context again adds no second copy, as
// default key and action are recognised.
bool UEnhancedInputUserSettings::UnregisterInputMappingContext(const UInputMappingContext* IMC)
{
	return IMC && RegisteredMappingContexts.Remove(IMC) > 0;
}

bool UEnhancedInputUserSettings::IsMappingContextRegistered(const UInputMappingContext* IMC) const
{
	return IMC && RegisteredMappingContexts.Contains(IMC);
}

const UInputAction* UEnhancedInputUserSettings::FindInputActionForMapping(const FName MappingName) const
{
	for (const TObjectPtr<const UInputMappingContext>& Context : RegisteredMappingContexts)
	{
		for (const FEnhancedActionKeyMapping& Mapping : Context->GetMappings())
		{
			// An unnamed mapping is never player-mappable, so asking for NAME_None finds nothing.
			// If several mappings share the name, the first one met decides the action.
			if (Mapping.IsPlayerMappable() && Mapping.GetMappingName() == MappingName)
			{
				return Mapping.Action;
			}
		}
	}
	return nullptr;
}

ULocalPlayer* UEnhancedInputUserSettings::GetLocalPlayer() const
{
	return OwningLocalPlayer.Get();
}

// Gives each player-mappable key of the context a slot in the row of its name, leaving mappings
// the profile already has untouched, so keys the player has changed survive.
void UEnhancedInputUserSettings::AddContextMappingsToProfile(const UInputMappingContext* IMC, UEnhancedPlayerMappableKeyProfile& Profile) const
{
	for (const FEnhancedActionKeyMapping& Mapping : IMC->GetMappings())
	{
		if (!Mapping.IsPlayerMappable())
		{
			continue;
		}
		FKeyMappingRow& Row = Profile.PlayerMappedKeys.FindOrAdd(Mapping.GetMappingName());
		bool bKnown = false;
		for (const FPlayerKeyMapping& Existing : Row.Mappings)
		{
			// Compares the default key, not the current one, so a remapped key is still
			// recognised. Two contexts that map the same key to the same action under one name
			// share one slot.
			bKnown |= Existing.GetDefaultKey() == Mapping.Key && Existing.GetAssociatedInputAction() == Mapping.Action;
		}
		// The count of mappings is the next slot: a row that holds two gives index 2, the third
		// slot.
		const int32 Slot = Row.Mappings.Num();
		// Unspecified bounds the usable slots. A default beyond them gets no player mapping, and a
		// rebuild then uses the context's key for it.
		if (bKnown || Slot >= static_cast<int32>(EPlayerMappableKeySlot::Unspecified))
		{
			continue;
		}
		Row.Mappings.Add(FPlayerKeyMapping(Mapping, static_cast<EPlayerMappableKeySlot>(Slot)));
	}
}

// Reads the call counters on behalf of the free functions below, giving 0 for null settings.
struct FEnhancedInputUserSettingsAccess
{
	static int32 ApplyCount(const UEnhancedInputUserSettings* Settings) { return Settings ? Settings->ApplyCount : 0; }
	static int32 SaveCount(const UEnhancedInputUserSettings* Settings) { return Settings ? Settings->SaveCount : 0; }
	static int32 AsyncSaveCount(const UEnhancedInputUserSettings* Settings) { return Settings ? Settings->AsyncSaveCount : 0; }
};

int32 StandIn::GetApplySettingsCount(const UEnhancedInputUserSettings* Settings)
{
	return FEnhancedInputUserSettingsAccess::ApplyCount(Settings);
}

int32 StandIn::GetSaveSettingsCount(const UEnhancedInputUserSettings* Settings)
{
	return FEnhancedInputUserSettingsAccess::SaveCount(Settings);
}

int32 StandIn::GetAsyncSaveSettingsCount(const UEnhancedInputUserSettings* Settings)
{
	return FEnhancedInputUserSettingsAccess::AsyncSaveCount(Settings);
}
