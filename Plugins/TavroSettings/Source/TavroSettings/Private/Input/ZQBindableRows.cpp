// Building the bindable rows: profile rows from the player-mappable mappings, context rows merged
// by merge key, the pause rows, their conflict groups and order, and the core binding table.
#include "Input/ZQInputService.h"

#include "Engine/LocalPlayer.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "GameFramework/InputSettings.h"
#include "Input/ZQInputNames.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroSettingsProjectSettings.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// Slots 0 to 6 have a bit of their own in UsedSlots; 7 and above share bit 7. FillProfileSlots
	// hands out only numbers below this one.
	constexpr uint8 UnspecifiedSlot = 7;

	// The player mappings of one mapping name, gathered from a key profile or the contexts.
	struct FProfileAggregate
	{
		FName MappingName;
		const UInputAction* Action = nullptr;
		FText DisplayName;
		FText DisplayCategory;
		// Keyboard and mouse, then gamepad.
		TArray<FZQProfileSlot> Entries[2];
		// Bit n: slot n is used by the name.
		uint32 UsedSlots = 0;
	};

	// What one build reads again and again, made once.
	struct FRowBuild
	{
		FRowBuild(IZQRuntimeServices& InRuntime, TMap<FString, int32>& InCategoryOrder, const TSet<FName>& InReservedKeys)
			: Runtime(InRuntime), CategoryOrder(InCategoryOrder), ReservedKeys(InReservedKeys)
		{
		}

		IZQRuntimeServices& Runtime;
		// A reference to the caller's map, so what AssignCategory is handed for each row is the
		// service's own order, which this build does not clear first.
		TMap<FString, int32>& CategoryOrder;
		const TSet<FName>& ReservedKeys;
		// Indexed by device, 0 for keyboard and mouse, 1 for gamepad. BuildBindableRows replaces
		// both numbers with the model's before rows are made.
		int32 SlotCounts[2] = {2, 1};
		TArray<UInputMappingContext*> Contexts;
		TArray<FZQBindingRowDef> Rows;
		int32 Sequence = 0;

		// The reference points into Rows and may dangle after the next AddRow, so finish one row
		// before adding another. Sequence records the order of making, which SortRows uses as its
		// last criterion.
		FZQBindingRowDef& AddRow(uint8 Device)
		{
			FZQBindingRowDef& Row = Rows.AddDefaulted_GetRef();
			Row.Device = Device;
			Row.Sequence = Sequence++;
			return Row;
		}
	};

	const TCHAR* DeviceWord(uint8 Device)
	{
		return Device == 1 ? TEXT("gamepad") : TEXT("kbm");
	}

	bool IsUsableKey(const FKey& Key)
	{
		return Key.IsValid() && !Key.IsTouch() && !Key.IsGesture();
	}

	// A key no row can rebind: a two- or three-dimensional axis, a one-dimensional axis off the
	// gamepad, or a reserved key.
	bool IsLockingKey(const FKey& Key, const TSet<FName>& ReservedKeys)
	{
		// MouseX is a one-dimensional axis off the gamepad and locks its row; a gamepad trigger
		// axis is one-dimensional too but stays rebindable unless reserved.
		return Key.IsAxis2D() || Key.IsAxis3D() || (Key.IsAxis1D() && !Key.IsGamepadKey()) || ReservedKeys.Contains(Key.GetFName());
	}

	bool IsRowLocked(const FZQBindingRowDef& Row, const TSet<FName>& ReservedKeys)
	{
		// The first default key alone decides. A row whose first slot is empty stays unlocked,
		// whatever its second slot holds.
		return !Row.DefaultKeys.IsEmpty() && Row.DefaultKeys[0].IsValid() && IsLockingKey(Row.DefaultKeys[0], ReservedKeys);
	}

	FText PlainText(const FString& Text)
	{
		return FText::AsCultureInvariant(Text);
	}

	UEnhancedInputUserSettings* FindFirstUserSettings()
	{
		UEnhancedInputUserSettings* Found = nullptr;
		ZQInput::ForEachLocalPlayer([&Found](ULocalPlayer* Player) {
			const UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player);
			// The first player with settings wins; the Found check keeps later players from
			// replacing the result.
			if (!Found && Subsystem)
			{
				Found = Subsystem->GetUserSettings();
			}
		});
		return Found;
	}

	// Index maps a name to a position rather than a pointer, because the array may move as it
	// grows. For the same reason the returned reference is good only until the next name is added.
	FProfileAggregate& FindOrAddAggregate(TArray<FProfileAggregate>& Aggregates, TMap<FName, int32>& Index, FName MappingName)
	{
		if (const int32* Found = Index.Find(MappingName))
		{
			return Aggregates[*Found];
		}
		Index.Add(MappingName, Aggregates.Num());
		FProfileAggregate& Added = Aggregates.AddDefaulted_GetRef();
		Added.MappingName = MappingName;
		return Added;
	}

	void GatherFromProfile(const UEnhancedPlayerMappableKeyProfile& Profile, TArray<FProfileAggregate>& Aggregates, TMap<FName, int32>& Index)
	{
		for (const TPair<FName, FKeyMappingRow>& Row : Profile.GetPlayerMappingRows())
		{
			FProfileAggregate& Aggregate = FindOrAddAggregate(Aggregates, Index, Row.Key);
			for (const FPlayerKeyMapping& Mapping : Row.Value.Mappings)
			{
				const uint8 Slot = uint8(Mapping.GetSlot());
				// The bit is set before the key is looked at, so a slot with an unusable key still
				// counts as taken. The Min keeps the shift in range: slot 9 marks bit 7.
				Aggregate.UsedSlots |= 1u << FMath::Min<uint8>(Slot, UnspecifiedSlot);
				if (!Aggregate.Action)
				{
					Aggregate.Action = Mapping.GetAssociatedInputAction();
				}
				if (Aggregate.DisplayName.IsEmpty())
				{
					Aggregate.DisplayName = Mapping.GetDisplayName();
				}
				if (Aggregate.DisplayCategory.IsEmpty())
				{
					Aggregate.DisplayCategory = Mapping.GetDisplayCategory();
				}
				// The current key only helps to choose the device when there is no default. The
				// entry still stores the default key, so a mapping bound only by the player gets a
				// row on that device with an empty default.
				const FKey& Key = Mapping.GetDefaultKey().IsValid() ? Mapping.GetDefaultKey() : Mapping.GetCurrentKey();
				if (IsUsableKey(Key))
				{
					Aggregate.Entries[Key.IsGamepadKey() ? 1 : 0].Add(FZQProfileSlot{Slot, Mapping.GetHardwareDeviceId().HardwareDeviceIdentifier, Mapping.GetDefaultKey()});
				}
			}
		}
	}

	// Without a key profile (before the first player), the slots are the mappings' order in each context.
	void GatherFromContexts(const TArray<UInputMappingContext*>& Contexts, TArray<FProfileAggregate>& Aggregates, TMap<FName, int32>& Index)
	{
		TMap<FName, uint8> Counts;
		for (const UInputMappingContext* Context : Contexts)
		{
			// Counting restarts in each context, while the aggregates and their used slots carry
			// over. The second context's first mapping of a name therefore asks for slot 0 again,
			// and loses it if an earlier context filled it.
			Counts.Reset();
			for (const FEnhancedActionKeyMapping& Mapping : Context->GetMappings())
			{
				if (!Mapping.Action || !Mapping.IsPlayerMappable())
				{
					continue;
				}
				const FName MappingName = Mapping.GetMappingName();
				const bool bNew = !Index.Contains(MappingName);
				FProfileAggregate& Aggregate = FindOrAddAggregate(Aggregates, Index, MappingName);
				if (bNew)
				{
					Aggregate.Action = Mapping.Action.Get();
					Aggregate.DisplayName = Mapping.GetDisplayName();
					Aggregate.DisplayCategory = Mapping.GetDisplayCategory();
				}
				uint8& Count = Counts.FindOrAdd(MappingName);
				// Three mappings of one name ask for slots 0, 1 and 2; from the seventh on they
				// all ask for slot 6. Count also moves on for an unusable key, so later keys keep
				// their position in the context.
				const uint8 Slot = FMath::Min<uint8>(Count, 6);
				++Count;
				// UsedSlots covers both devices, so a gamepad key cannot take a slot number that a
				// keyboard key of the same name already holds.
				if (IsUsableKey(Mapping.Key) && !(Aggregate.UsedSlots & (1u << Slot)))
				{
					Aggregate.UsedSlots |= 1u << Slot;
					Aggregate.Entries[Mapping.Key.IsGamepadKey() ? 1 : 0].Add(FZQProfileSlot{Slot, NAME_None, Mapping.Key});
				}
			}
		}
	}

	// The key slots of a profile row: its entries by slot, the missing ones on free slot numbers.
	void FillProfileSlots(FZQBindingRowDef& Row, TArray<FZQProfileSlot>& Entries, uint32 UsedSlots, int32 SlotCount)
	{
		// Sorts the aggregate's own entries in place; entries on the same slot keep the order in
		// which they were gathered.
		Entries.StableSort([](const FZQProfileSlot& A, const FZQProfileSlot& B) { return A.Slot < B.Slot; });
		uint32 Used = UsedSlots;
		// With two slots, one keyboard entry on slot 0 and a gamepad entry on slot 1, UsedSlots is
		// binary 11, so the empty second keyboard slot gets number 2. Entries beyond SlotCount are
		// left out of the row.
		for (int32 Index = 0; Index < SlotCount; ++Index)
		{
			FZQProfileSlot Slot;
			if (Index < Entries.Num())
			{
				Slot = Entries[Index];
			}
			else
			{
				// If slots 0 to 6 are all taken, no number is found and the slot keeps its default
				// value.
				for (uint8 Free = 0; Free < UnspecifiedSlot; ++Free)
				{
					if (!(Used & (1u << Free)))
					{
						Slot.Slot = Free;
						Used |= 1u << Free;
						break;
					}
				}
			}
			// Both arrays grow together, so the same index names the profile slot and its default
			// key.
			Row.ProfileSlots.Add(Slot);
			Row.DefaultKeys.Add(Slot.Key);
		}
	}

	void BuildProfileRows(FRowBuild& Build)
	{
		UEnhancedInputUserSettings* Settings = FindFirstUserSettings();
		TMap<FName, TArray<FString>> NamePaths;
		TMap<FName, const UInputMappingContext*> NameContexts;
		for (UInputMappingContext* Context : Build.Contexts)
		{
			// Registration must come before the active profile is read below, since it is what
			// brings the context's player-mappable mappings into the profile.
			if (Settings && !Settings->IsMappingContextRegistered(Context))
			{
				Settings->RegisterInputMappingContext(Context);
			}
			const FString Path = ZQInput::GetContextPath(Context);
			for (const FEnhancedActionKeyMapping& Mapping : Context->GetMappings())
			{
				if (Mapping.IsPlayerMappable())
				{
					// All contexts that hold the name are kept, because FindRowGroup needs them to
					// agree on a group. NameContexts keeps only the first, which supplies the
					// category when the mapping gives none.
					NamePaths.FindOrAdd(Mapping.GetMappingName()).AddUnique(Path);
					NameContexts.FindOrAdd(Mapping.GetMappingName(), Context);
				}
			}
		}
		TArray<FProfileAggregate> Aggregates;
		TMap<FName, int32> Index;
		// No settings or no active profile leads to GatherFromContexts, so rows exist even before
		// a player does.
		const UEnhancedPlayerMappableKeyProfile* Profile = Settings ? Settings->GetActiveKeyProfile() : nullptr;
		if (Profile)
		{
			GatherFromProfile(*Profile, Aggregates, Index);
		}
		else
		{
			GatherFromContexts(Build.Contexts, Aggregates, Index);
		}
		const zq::Model& Model = Build.Runtime.GetModel();
		for (FProfileAggregate& Aggregate : Aggregates)
		{
			const FString MappingName = Aggregate.MappingName.ToString();
			const FString Name = Aggregate.Action ? Aggregate.Action->GetName() : MappingName;
			// The model can hide a row by its action's name or by its mapping name; either is
			// enough, and both devices' rows go.
			if (ZQInput::IsHiddenAction(Model, Name) || ZQInput::IsHiddenAction(Model, MappingName))
			{
				continue;
			}
			// The label comes from the mapping if it has one, then from the recipes, then from the
			// action's name, so each step runs only while the text is still empty.
			FText Label = Aggregate.DisplayName;
			if (Label.IsEmpty())
			{
				Label = ZQInput::FindRecipeActionLabel(Build.Runtime, Name);
			}
			if (Label.IsEmpty())
			{
				Label = PlainText(ZQInput::MakeDisplayName(Name));
			}
			const bool bCategoryGiven = !Aggregate.DisplayCategory.IsEmpty();
			const UInputMappingContext* const* FirstContext = NameContexts.Find(Aggregate.MappingName);
			const FText Category = bCategoryGiven ? Aggregate.DisplayCategory : ZQInput::MakeContextCategory(Build.Runtime, FirstContext ? *FirstContext : nullptr);
			const FString CategoryName = bCategoryGiven ? FString() : ZQInput::MakeContextCategoryName(FirstContext ? *FirstContext : nullptr);
			const TArray<FString>* Paths = NamePaths.Find(Aggregate.MappingName);
			// A name with usable keys on both devices gives two rows: Jump becomes ei:Jump:kbm and
			// ei:Jump:gamepad. A device without entries gets none.
			for (uint8 Device = 0; Device < 2; ++Device)
			{
				if (Aggregate.Entries[Device].IsEmpty())
				{
					continue;
				}
				FZQBindingRowDef& Row = Build.AddRow(Device);
				Row.Id = FString::Printf(TEXT("ei:%s:%s"), *MappingName, DeviceWord(Device));
				Row.Name = Name;
				Row.MappingName = Aggregate.MappingName;
				Row.bPlayerMappable = 1;
				Row.Label = Label;
				Row.Category = Category;
				Row.CategoryName = CategoryName;
				Row.bCategoryGiven = bCategoryGiven ? 1 : 0;
				Row.Action = Aggregate.Action;
				if (Paths)
				{
					Row.ContextPaths = *Paths;
				}
				// Fills DefaultKeys, which IsRowLocked reads on the next line; in the other order
				// no row would be locked.
				FillProfileSlots(Row, Aggregate.Entries[Device], Aggregate.UsedSlots, Build.SlotCounts[Device]);
				Row.bLocked = IsRowLocked(Row, Build.ReservedKeys) ? 1 : 0;
				ZQInput::AssignCategory(Build.Runtime, Build.CategoryOrder, Row);
			}
		}
	}

	// The direction a row of one action among several drives, as "Move (Forward)" shows it.
	struct FDirectionTexts
	{
		FText Label;
		// Decrease, increase; then left, right, back, forward, down, up.
		FText OneAxis[2];
		FText Axes[3][2];

		explicit FDirectionTexts(const IZQRuntimeServices& Runtime)
			: Label(Runtime.GetText(TEXT("input_dir_label"), TEXT("{0} ({1})")))
			, OneAxis{Runtime.GetText(TEXT("input_dir_decrease"), TEXT("Decrease")), Runtime.GetText(TEXT("input_dir_increase"), TEXT("Increase"))}
			, Axes{{Runtime.GetText(TEXT("input_dir_left"), TEXT("Left")), Runtime.GetText(TEXT("input_dir_right"), TEXT("Right"))},
				  {Runtime.GetText(TEXT("input_dir_back"), TEXT("Back")), Runtime.GetText(TEXT("input_dir_forward"), TEXT("Forward"))},
				  {Runtime.GetText(TEXT("input_dir_down"), TEXT("Down")), Runtime.GetText(TEXT("input_dir_up"), TEXT("Up"))}}
		{
		}

		const FText& For(EInputActionValueType ValueType, const ZQInput::FAxisDirection& Direction) const
		{
			// Index 0 is the negative side and 1 the positive. A negated mapping on component 1 of
			// a 2D action reads Axes[1][0], "Back"; on a 1D action it reads "Decrease".
			const int32 Positive = Direction.bNegated ? 0 : 1;
			return ValueType == EInputActionValueType::Axis1D ? OneAxis[Positive] : Axes[FMath::Clamp(Direction.Component, 0, 2)][Positive];
		}
	};

	// The keys the plugin wrote into the context, by mapping index: the rows read the keys from before.
	TMap<int32, FKey> FindOriginalKeys(const TArray<FZQContextKeyEdit>& Edits, const UInputMappingContext* Context)
	{
		TMap<int32, FKey> Original;
		for (const FZQContextKeyEdit& Edit : Edits)
		{
			if (Edit.Context.Get() == Context)
			{
				// FindOrAdd keeps the first edit listed for a mapping, so a later edit of the same
				// index cannot replace its original key.
				Original.FindOrAdd(Edit.MappingIndex, Edit.OriginalKey);
			}
		}
		return Original;
	}

	// The ids of merged rows, and the direction each row of an axis action drives when the action
	// has several rows on the device: Move (Forward), Move (Back).
	void FinishContextRows(FRowBuild& Build, const UInputMappingContext* Context, int32 FirstRow, const TMap<FString, int32>& RowsPerAction, const FDirectionTexts& Directions)
	{
		const TArray<FEnhancedActionKeyMapping>& Mappings = Context->GetMappings();
		// Starts at FirstRow so that only this context's rows are touched; the mapping indices in
		// them are valid for this context's array alone.
		for (int32 RowIndex = FirstRow; RowIndex < Build.Rows.Num(); ++RowIndex)
		{
			FZQBindingRowDef& Row = Build.Rows[RowIndex];
			const UInputAction* Action = Row.Action.Get();
			if (Row.ContextMappings.Num() > 1)
			{
				// Waits until all mappings are read, because the id is made from the full set of
				// keys and the number of mappings. Until then the row carries the id of its first
				// mapping.
				Row.Id = ZQInput::MakeMergedRowId(Context, Action, Row.DefaultKeys, Row.ContextMappings.Num());
			}
			const int32* RowCount = RowsPerAction.Find(Row.Name + TEXT("|") + DeviceWord(Row.Device));
			const int32 FirstMapping = Row.ContextMappings[0].MappingIndex;
			// W and S on Move that form two keyboard rows become "Move (Forward)" and "Move
			// (Back)". A single row, a Boolean action or an analog key, which has no one
			// direction, keeps the plain label.
			if (RowCount && *RowCount >= 2 && Action && Action->ValueType != EInputActionValueType::Boolean && Mappings.IsValidIndex(FirstMapping)
				&& !Row.DefaultKeys[0].IsAnalog())
			{
				const FText& Direction = Directions.For(Action->ValueType, ZQInput::ResolveAxisDirection(Mappings[FirstMapping]));
				Row.Label = FText::Format(FTextFormat(Directions.Label), Row.Label, Direction);
			}
		}
	}

	void BuildContextRows(FRowBuild& Build, UInputMappingContext* Context, bool bUserSettingsOn, const TArray<FZQContextKeyEdit>& Edits, const FDirectionTexts& Directions)
	{
		const zq::Model& Model = Build.Runtime.GetModel();
		const FString Path = ZQInput::GetContextPath(Context);
		const FText Category = ZQInput::MakeContextCategory(Build.Runtime, Context);
		const FString CategoryName = ZQInput::MakeContextCategoryName(Context);
		const bool bDescribed = !Context->ContextDescription.IsEmpty();
		const TMap<int32, FKey> OriginalKeys = Edits.IsEmpty() ? TMap<int32, FKey>() : FindOriginalKeys(Edits, Context);
		TSet<FString> MadeIds;
		TMap<FString, int32> MergeRows;
		TMap<FString, int32> RowsPerAction;
		const int32 FirstRow = Build.Rows.Num();
		const TArray<FEnhancedActionKeyMapping>& Mappings = Context->GetMappings();
		for (int32 MappingIndex = 0; MappingIndex < Mappings.Num(); ++MappingIndex)
		{
			const FEnhancedActionKeyMapping& Mapping = Mappings[MappingIndex];
			const UInputAction* Action = Mapping.Action.Get();
			// With user settings on, player-mappable mappings already have their rows from
			// BuildProfileRows and would appear twice. With them off, they are handled here like
			// the rest.
			if (!Action || (bUserSettingsOn && Mapping.IsPlayerMappable()))
			{
				continue;
			}
			const FKey* Original = OriginalKeys.Find(MappingIndex);
			// Mapping.Key may be a key the plugin wrote for a rebinding; using it would turn the
			// player's choice into the row's default.
			const FKey Key = Original ? *Original : Mapping.Key;
			if (!IsUsableKey(Key))
			{
				continue;
			}
			const uint8 Device = Key.IsGamepadKey() ? 1 : 0;
			const FString Name = Action->GetName();
			if (ZQInput::IsHiddenAction(Model, Name))
			{
				continue;
			}
			const FString Id = Path + TEXT("/") + ZQInput::MakeActionKeyId(Action, Key);
			bool bMade = false;
			// The set reports through bMade whether the id was already there, so a second mapping
			// of the same action and key in this context is dropped.
			MadeIds.Add(Id, &bMade);
			if (bMade)
			{
				continue;
			}
			// An empty merge key keeps a locked key in a row of its own: it joins no row, and no
			// later key joins it.
			const FString Merge = IsLockingKey(Key, Build.ReservedKeys) ? FString() : ZQInput::MakeMergeKey(Mapping, Key, Device);
			if (const int32* Merged = Merge.IsEmpty() ? nullptr : MergeRows.Find(Merge))
			{
				FZQBindingRowDef& Into = Build.Rows[*Merged];
				// The number of mappings is also the next free key slot. With two slots, a third
				// key of the same merge key finds the row full and falls through to a new row;
				// MergeRows then points there, so a fourth key joins the third.
				if (Into.ContextMappings.Num() < Into.DefaultKeys.Num())
				{
					// DefaultKeys and ContextMappings share their index: key n belongs to mapping
					// n.
					Into.DefaultKeys[Into.ContextMappings.Num()] = Key;
					Into.ContextMappings.Add(FZQRowMapping{MappingIndex, Id});
					continue;
				}
			}
			// Taken before AddRow, so it is the index the new row will have.
			const int32 RowIndex = Build.Rows.Num();
			FZQBindingRowDef& Row = Build.AddRow(Device);
			Row.Id = Id;
			Row.Name = Name;
			Row.Context = Context;
			Row.Action = Action;
			Row.ContextMappings.Add(FZQRowMapping{MappingIndex, Id});
			Row.ContextPaths.Add(Path);
			Row.Label = Mapping.GetDisplayName();
			if (Row.Label.IsEmpty())
			{
				Row.Label = ZQInput::FindRecipeActionLabel(Build.Runtime, Name);
			}
			if (Row.Label.IsEmpty())
			{
				Row.Label = PlainText(ZQInput::MakeDisplayName(Name));
			}
			if (!Mapping.GetDisplayCategory().IsEmpty())
			{
				Row.Category = Mapping.GetDisplayCategory();
				Row.bCategoryGiven = 1;
			}
			else
			{
				Row.Category = Category;
				Row.CategoryName = CategoryName;
				// A context with a description counts as giving the category, even though the
				// mapping itself names none.
				Row.bCategoryGiven = bDescribed ? 1 : 0;
			}
			// Sized to the device's slot count at once, so unfilled slots hold invalid keys that
			// later mappings can take. The write to slot 0 below needs a count of at least one.
			Row.DefaultKeys.SetNum(Build.SlotCounts[Device]);
			Row.DefaultKeys[0] = Key;
			Row.bLocked = IsLockingKey(Key, Build.ReservedKeys) ? 1 : 0;
			ZQInput::AssignCategory(Build.Runtime, Build.CategoryOrder, Row);
			// Merged mappings never get here, so this counts rows and not keys: W and Up merged
			// into one row add 1. FinishContextRows looks it up with the same name and device
			// text.
			++RowsPerAction.FindOrAdd(Name + TEXT("|") + DeviceWord(Device));
			if (!Merge.IsEmpty())
			{
				MergeRows.Add(Merge, RowIndex);
			}
		}
		FinishContextRows(Build, Context, FirstRow, RowsPerAction, Directions);
	}

	void BuildPauseRows(FRowBuild& Build)
	{
		const UTavroSettingsProjectSettings* Project = GetDefault<UTavroSettingsProjectSettings>();
		// Pause rows exist only while the pause menu is on and no pause action is set; with an
		// action set, PauseKeys gives no rows.
		if (!Project || !Project->bPauseMenu || !Project->PauseAction.IsNull())
		{
			return;
		}
		for (uint8 Device = 0; Device < 2; ++Device)
		{
			TArray<FKey, TInlineAllocator<4>> Keys;
			for (const FKey& Key : Project->PauseKeys)
			{
				if (Keys.Num() >= Build.SlotCounts[Device])
				{
					break;
				}
				// PauseKeys of P, gamepad menu button, P give a keyboard row with P once and a
				// gamepad row with the button.
				if (IsUsableKey(Key) && Key.IsGamepadKey() == (Device == 1) && !Keys.Contains(Key))
				{
					Keys.Add(Key);
				}
			}
			if (Keys.IsEmpty())
			{
				continue;
			}
			FZQBindingRowDef& Row = Build.AddRow(Device);
			Row.Id = FString(TEXT("zq:pause:")) + DeviceWord(Device);
			// The row has no action, context or mapping. Without context paths FindRowGroup
			// returns -1, so it sorts among the rows without a group.
			Row.Name = TEXT("ZQ_Pause");
			Row.Label = Build.Runtime.GetText(TEXT("input_pause"), TEXT("Pause Menu"));
			Row.DefaultKeys.SetNum(Build.SlotCounts[Device]);
			for (int32 Slot = 0; Slot < Keys.Num(); ++Slot)
			{
				Row.DefaultKeys[Slot] = Keys[Slot];
			}
			Row.bLocked = 1;
			ZQInput::AssignCategory(Build.Runtime, Build.CategoryOrder, Row);
		}
	}

	// The one group all of the row's contexts belong to; -1 without one.
	int32 FindRowGroup(const FZQBindingRowDef& Row, const TMap<FString, int32>& ContextGroupIndex)
	{
		int32 Group = INDEX_NONE;
		for (const FString& Path : Row.ContextPaths)
		{
			const int32* Found = ContextGroupIndex.Find(Path);
			// Contexts in groups 0 and 1 give -1, and so does one unlisted or shared context
			// beside grouped ones. A row gets a group only when all its contexts name the same
			// one.
			if (!Found || *Found < 0 || (Group != INDEX_NONE && *Found != Group))
			{
				return INDEX_NONE;
			}
			Group = *Found;
		}
		return Group;
	}
	// The keys no row may take: the recipes' reserve statements, the project's, Escape, the
	// gamepad's menu button, F13 and the console keys.
	void GatherReservedKeys(const zq::Model& Model, const UTavroSettingsProjectSettings* Project, TSet<FName>& ReservedKeys)
	{
		// Rebuilt from nothing each time, so a key dropped from the recipes or the project becomes
		// free again at the next build.
		ReservedKeys.Reset();
		for (const std::string& Key : Model.input.reservedKeys)
		{
			ReservedKeys.Add(FName(ZQText::ToFString(Key)));
		}
		if (Project)
		{
			for (const FKey& Key : Project->ReservedKeys)
			{
				ReservedKeys.Add(Key.GetFName());
			}
		}
		ReservedKeys.Add(EKeys::Escape.GetFName());
		ReservedKeys.Add(EKeys::Gamepad_Special_Right.GetFName());
		ReservedKeys.Add(FName(TEXT("F13")));
		if (const UInputSettings* InputSettings = GetDefault<UInputSettings>())
		{
			for (const FKey& Key : InputSettings->ConsoleKeys)
			{
				ReservedKeys.Add(Key.GetFName());
			}
		}
	}

	// The recipes' groups in order, each context with the first group that lists it; the shared
	// contexts with none.
	void GatherConflictGroups(IZQRuntimeServices& Runtime, TArray<FZQConflictGroup>& Groups, TMap<FString, int32>& ContextGroupIndex)
	{
		const zq::InputBlock& Input = Runtime.GetModel().input;
		Groups.Reset();
		ContextGroupIndex.Reset();
		for (int32 GroupIndex = 0; GroupIndex < int32(Input.groups.size()); ++GroupIndex)
		{
			const zq::InputGroup& Group = Input.groups[size_t(GroupIndex)];
			const FString Id = ZQText::ToFString(Group.id);
			Groups.Add(FZQConflictGroup{Id, Group.label.source.empty() ? PlainText(ZQInput::MakeDisplayName(Id)) : Runtime.MakeText(Group.label)});
			for (const std::string& Path : Group.contexts)
			{
				// FindOrAdd leaves an existing entry alone, which is what makes the first group
				// win. Paths are normalized because rows look them up in that form.
				ContextGroupIndex.FindOrAdd(ZQInput::NormalizeContextPath(ZQText::ToFString(Path)), GroupIndex);
			}
		}
		for (const std::string& Path : Input.sharedContexts)
		{
			// Runs after the groups, so a context listed both in a group and as shared stays in
			// its group.
			ContextGroupIndex.FindOrAdd(ZQInput::NormalizeContextPath(ZQText::ToFString(Path)), INDEX_NONE);
		}
	}

	// Groups first (none before any), then categories, then the order the rows were made in.
	void SortRows(TArray<FZQBindingRowDef>& Rows, const TMap<FString, int32>& ContextGroupIndex)
	{
		for (FZQBindingRowDef& Row : Rows)
		{
			// Set for all rows before the sort, because the comparison reads it and needs the
			// values to hold still.
			Row.GroupIndex = FindRowGroup(Row, ContextGroupIndex);
		}
		Rows.StableSort([](const FZQBindingRowDef& A, const FZQBindingRowDef& B) {
			if (A.GroupIndex != B.GroupIndex)
			{
				// No group is -1 and so comes before group 0.
				return A.GroupIndex < B.GroupIndex;
			}
			if (A.CategoryOrder != B.CategoryOrder)
			{
				return A.CategoryOrder < B.CategoryOrder;
			}
			return A.Sequence < B.Sequence;
		});
	}

	// One binding-table action per row, in row order.
	std::vector<zq::BindingAction> MakeBindingActions(const TArray<FZQBindingRowDef>& Rows, const TArray<FZQConflictGroup>& Groups)
	{
		std::vector<zq::BindingAction> Actions;
		Actions.reserve(size_t(Rows.Num()));
		for (const FZQBindingRowDef& Row : Rows)
		{
			zq::BindingAction& Action = Actions.emplace_back();
			Action.Id = ZQText::ToStdString(Row.Id);
			Action.ActionName = ZQText::ToStdString(Row.Name);
			Action.Label = ZQText::ToStdString(Row.Label.ToString());
			Action.Group = ZQText::ToStdString(Row.CategoryName);
			Action.DeviceKind = Row.Device;
			Action.DefaultKeys.reserve(size_t(Row.DefaultKeys.Num()));
			// Empty slots are passed on too, so a key's position in the table's list stays its
			// slot number.
			for (const FKey& Key : Row.DefaultKeys)
			{
				Action.DefaultKeys.push_back(ZQInput::KeyToName(Key));
			}
			Action.Locked = Row.bLocked != 0;
			// A row without a group has index -1, fails this check and leaves ConflictGroup at its
			// default.
			if (Groups.IsValidIndex(Row.GroupIndex))
			{
				Action.ConflictGroup = ZQText::ToStdString(Groups[Row.GroupIndex].Id);
			}
		}
		return Actions;
	}
}

// Gathers reserved keys and groups first, since the row builders and the sort read them, then
// makes the rows, sorts them, and only then publishes them with their index and the core table.
// The contexts must already be in LoadedContexts; a path without a live context is skipped.
void FZQInputService::BuildBindableRows()
{
	if (!Runtime->ManagesKeyBindings())
	{
		// When the plugin does not manage bindings, rows, groups and table actions are emptied so
		// that nothing from an earlier build stays in use.
		Bridge.RowDefs.Empty();
		Bridge.RowIndex.Empty();
		Bridge.ConflictGroups.Empty();
		Bridge.ContextGroupIndex.Empty();
		BindingTable.SetActions({});
		return;
	}
	const zq::Model& Model = Runtime->GetModel();
	const UTavroSettingsProjectSettings* Project = GetDefault<UTavroSettingsProjectSettings>();
	const bool bUserSettingsOn = AreUserSettingsOn();
	// Both the model and the project must allow it; either one can switch it off.
	const bool bRemap = Model.input.remapUnmappable && (!Project || Project->bRemapUnmappableActions);
	GatherReservedKeys(Model, Project, Bridge.ReservedKeys);
	GatherConflictGroups(*Runtime, Bridge.ConflictGroups, Bridge.ContextGroupIndex);

	FRowBuild Build(*Runtime, Bridge.CategoryOrder, Bridge.ReservedKeys);
	Build.SlotCounts[0] = ZQInput::GetDeviceSlotCount(Model, 0);
	Build.SlotCounts[1] = ZQInput::GetDeviceSlotCount(Model, 1);
	for (const FString& Path : Bridge.ContextPaths)
	{
		const TWeakObjectPtr<UInputMappingContext>* Loaded = Bridge.LoadedContexts.Find(Path);
		if (UInputMappingContext* Context = Loaded ? Loaded->Get() : nullptr)
		{
			Build.Contexts.Add(Context);
		}
	}
	if (bUserSettingsOn)
	{
		BuildProfileRows(Build);
	}
	// User settings on with remapping off gives profile rows only; both on gives profile rows plus
	// context rows for the other mappings. With user settings off, context rows are built whatever
	// bRemap says, as they are then the only source besides the pause keys.
	if (bRemap || !bUserSettingsOn)
	{
		const FDirectionTexts Directions(*Runtime);
		for (UInputMappingContext* Context : Build.Contexts)
		{
			BuildContextRows(Build, Context, bUserSettingsOn, Bridge.ContextKeyEdits, Directions);
		}
	}
	BuildPauseRows(Build);
	SortRows(Build.Rows, Bridge.ContextGroupIndex);

	Bridge.RowDefs = MoveTemp(Build.Rows);
	// The index holds positions, so it can be built only after the sort; anything that reorders
	// RowDefs later must rebuild it.
	Bridge.RowIndex.Reset();
	for (int32 Index = 0; Index < Bridge.RowDefs.Num(); ++Index)
	{
		Bridge.RowIndex.Add(Bridge.RowDefs[Index].Id, Index);
	}
	// Made from the sorted rows, so the actions are handed over in the same order as RowDefs and
	// under the same ids.
	BindingTable.SetActions(MakeBindingActions(Bridge.RowDefs, Bridge.ConflictGroups));
	std::vector<std::string> Reserved;
	Reserved.reserve(size_t(Bridge.ReservedKeys.Num()));
	for (const FName& Key : Bridge.ReservedKeys)
	{
		Reserved.push_back(ZQText::ToStdString(Key.ToString()));
	}
	BindingTable.SetReservedKeys(MoveTemp(Reserved));
}
