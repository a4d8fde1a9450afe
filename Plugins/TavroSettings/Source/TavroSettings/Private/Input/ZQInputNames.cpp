// The small rules the bindable rows share.
#include "Input/ZQInputNames.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Input/ZQBindingRows.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"
#include "InputTriggers.h"
#include "Runtime/IZQRuntimeServices.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// The component each component moves to under each order of the swizzle modifier.
	constexpr int32 SwizzleTable[5][3] = {
		{1, 0, 2}, // YXZ
		{2, 1, 0}, // ZYX
		{0, 2, 1}, // XZY
		{2, 0, 1}, // YZX
		{1, 2, 0}, // ZXY
	};

	// The text after the last "/".
	FString PathShortName(const FString& Path)
	{
		// A path without a slash comes back whole; one that ends in a slash gives an empty string.
		int32 Slash = INDEX_NONE;
		return Path.FindLastChar(TCHAR('/'), Slash) ? Path.Mid(Slash + 1) : Path;
	}

	bool IsWordSeparator(TCHAR Char)
	{
		return Char == TCHAR('_') || Char == TCHAR('-') || Char == TCHAR(' ');
	}

	// A space goes before Char when a new word starts there.
	bool StartsWord(const FString& Name, int32 Index)
	{
		// Reads the character before Index, so Index must be at least 1; MakeDisplayName checks
		// that before it calls.
		const TCHAR Char = Name[Index];
		const TCHAR Previous = Name[Index - 1];
		const bool bHasNext = Index + 1 < Name.Len();
		// "MoveForward" breaks before the F, and "Move2D" breaks before the D as well as before
		// the 2, giving "Move 2 D".
		if (FChar::IsUpper(Char) && (FChar::IsLower(Previous) || FChar::IsDigit(Previous)))
		{
			return true;
		}
		if (FChar::IsUpper(Char) && FChar::IsUpper(Previous) && bHasNext && FChar::IsLower(Name[Index + 1]))
		{
			return true;
		}
		// Only the first digit of a number opens a word, so "Slot12" gives "Slot 12".
		return FChar::IsDigit(Char) && !FChar::IsDigit(Previous);
	}

	// The source string of a text, else its displayed string.
	FString GetSourceName(const FText& Text)
	{
		// The source string is the same in every culture, which lets the result serve as a stable
		// name; the displayed string is only the fallback.
		const FString* Source = FTextInspector::GetSourceString(Text);
		return Source && !Source->IsEmpty() ? *Source : Text.ToString();
	}

	bool MatchesRule(const zq::InputActionRule& Rule, const FString& Name)
	{
		// The pattern has to cover the whole name, not a part of it, and letter case does not
		// count.
		return Name.MatchesWildcard(ZQText::ToFString(Rule.pattern), ESearchCase::IgnoreCase);
	}
}

namespace ZQInput
{
	FString MakeDisplayName(const FString& Name)
	{
		FString Copy = Name;
		// The break below keeps this to one prefix: "IA_Input_Fire" loses "IA_" and becomes "Input
		// Fire". The match is case sensitive, so "ia_fire" keeps its letters and becomes "Ia
		// fire".
		for (const TCHAR* Prefix : {TEXT("IA_"), TEXT("IMC_"), TEXT("InputAction_"), TEXT("Input_")})
		{
			const int32 PrefixLength = FCString::Strlen(Prefix);
			// The prefix must be shorter than the name, so a name that is nothing but "IA_" is not
			// cut down to an empty string.
			if (PrefixLength < Copy.Len() && Copy.StartsWith(Prefix, ESearchCase::CaseSensitive))
			{
				Copy.RightChopInline(PrefixLength);
				break;
			}
		}
		FString Result;
		Result.Reserve(Copy.Len() + 4);
		for (int32 Index = 0; Index < Copy.Len(); ++Index)
		{
			const TCHAR Char = Copy[Index];
			const bool bEndsInSpace = !Result.IsEmpty() && Result[Result.Len() - 1] == TCHAR(' ');
			if (IsWordSeparator(Char))
			{
				// A run of separators gives one space, and separators at the start give none.
				if (!Result.IsEmpty() && !bEndsInSpace)
				{
					Result.AppendChar(TCHAR(' '));
				}
				continue;
			}
			if (Index > 0 && !Result.IsEmpty() && !bEndsInSpace && StartsWord(Copy, Index))
			{
				Result.AppendChar(TCHAR(' '));
			}
			Result.AppendChar(Char);
		}
		// A separator at the end of the name has left a space behind; it goes here.
		Result.TrimStartAndEndInline();
		// A name made only of separators, such as "___", ends up here and is shown unchanged
		// rather than as a blank row.
		if (Result.IsEmpty())
		{
			return Name;
		}
		// Only the plain letters a to z are raised; any other first character stays as it is.
		if (Result[0] >= TCHAR('a') && Result[0] <= TCHAR('z'))
		{
			Result[0] = TCHAR(Result[0] - TCHAR('a') + TCHAR('A'));
		}
		return Result;
	}

	FString GetContextPath(const UObject* Context)
	{
		if (!Context)
		{
			return FString();
		}
		const UObject* Outer = Context->GetOuter();
		// Only an object directly inside its package can take the short form. IMC_Default in
		// "/Game/Input/IMC_Default" gives the package name, while an object Foo in that package
		// gives "/Game/Input/IMC_Default.Foo", so the two never share a path.
		if (Outer && Outer == Context->GetPackage())
		{
			const FString PackageName = Outer->GetName();
			if (Context->GetName().Equals(PathShortName(PackageName), ESearchCase::IgnoreCase))
			{
				return PackageName;
			}
		}
		return Context->GetPathName();
	}

	FString NormalizeContextPath(const FString& Path)
	{
		FString Left;
		FString Right;
		// The split is at the first dot. A path without one is already in the short form, and
		// "/Game/Input/IMC_A.IMC_B" stays whole because its two names differ.
		if (!Path.Split(TEXT("."), &Left, &Right, ESearchCase::CaseSensitive, ESearchDir::FromStart))
		{
			return Path;
		}
		return PathShortName(Left).Equals(Right, ESearchCase::IgnoreCase) ? Left : Path;
	}

	UInputMappingContext* LoadContext(const FString& Path)
	{
		if (Path.IsEmpty())
		{
			return nullptr;
		}
		// Undoes the shortening of GetContextPath, since the loader is given a full object path:
		// "/Game/Input/IMC_Default" becomes "/Game/Input/IMC_Default.IMC_Default". An object of
		// another class may load, but the cast then turns it into null.
		const FString ObjectPath = Path.Contains(TEXT(".")) ? Path : Path + TEXT(".") + PathShortName(Path);
		// The caller reports a path that does not load, naming the recipe.
		return Cast<UInputMappingContext>(StaticLoadObject(UObject::StaticClass(), nullptr, *ObjectPath, nullptr, LOAD_NoWarn));
	}

	bool IsAssetObject(const UObject* Object)
	{
		if (!Object || Object->HasAnyFlags(RF_Transient | RF_ClassDefaultObject) || !Object->HasAnyFlags(RF_Public))
		{
			return false;
		}
		// The direct outer must be the package itself, so an object nested inside another asset
		// does not pass.
		const UPackage* Package = Cast<UPackage>(Object->GetOuter());
		return Package && Package != GetTransientPackage() && !Package->HasAnyFlags(RF_Transient);
	}

	FString MakeActionKeyId(const UInputAction* Action, const FKey& Key)
	{
		// A null action is written as "None", so the id keeps its two parts.
		return (Action ? Action->GetName() : FString(TEXT("None"))) + TEXT("/") + Key.GetFName().ToString();
	}

	FString MakeKeyRowId(const UInputMappingContext* Context, const UInputAction* Action, const FKey& Key)
	{
		// The context path holds slashes of its own, so code that takes an id apart has to search
		// for the last slash, as SplitMergedRowId does.
		return GetContextPath(Context) + TEXT("/") + MakeActionKeyId(Action, Key);
	}

	FString MakeMergedRowId(const UInputMappingContext* Context, const UInputAction* Action, const TArray<FKey>& Keys, int32 Count)
	{
		// With no key to name, the row still gets an id, one that ends in the invalid key's name,
		// "None".
		if (Count < 1 || Keys.IsEmpty())
		{
			return MakeKeyRowId(Context, Action, FKey());
		}
		FString Id = MakeKeyRowId(Context, Action, Keys[0]);
		// Count may be larger than the number of keys; the second bound stops at the last one.
		for (int32 Index = 1; Index < Count && Index < Keys.Num(); ++Index)
		{
			Id += TEXT("+") + Keys[Index].GetFName().ToString();
		}
		return Id;
	}

	void SplitMergedRowId(const FString& Id, TArray<FString>& Out)
	{
		Out.Reset();
		int32 Slash = INDEX_NONE;
		if (!Id.FindLastChar(TCHAR('/'), Slash) || Slash == 0)
		{
			Out.Add(Id);
			return;
		}
		TArray<FString> Pieces;
		// Empty pieces are kept on purpose, so that the check below sees them: "SpaceBar+" gives
		// "SpaceBar" and an empty piece, and the id is then returned whole instead of being read
		// as one key.
		Id.Mid(Slash + 1).ParseIntoArray(Pieces, TEXT("+"), false);
		if (Pieces.Num() < 2 || Pieces.ContainsByPredicate([](const FString& Piece) { return Piece.IsEmpty(); }))
		{
			Out.Add(Id);
			return;
		}
		// The head keeps its slash, so each piece can be appended directly to form a single-key
		// id.
		const FString Head = Id.Left(Slash + 1);
		for (const FString& Piece : Pieces)
		{
			Out.Add(Head + Piece);
		}
	}

	// Starts at X, where a plain key's value arrives, and follows the modifiers in their stored
	// order, because order changes the result. A YXZ swizzle followed by a negate of all axes
	// gives Y, negated. A negate of X alone flips the value when it comes before that swizzle, but
	// not after it, when the value already sits on Y.
	FAxisDirection ResolveAxisDirection(const FEnhancedActionKeyMapping& Mapping)
	{
		FAxisDirection Direction;
		for (const TObjectPtr<UInputModifier>& Modifier : Mapping.Modifiers)
		{
			if (const UInputModifierSwizzleAxis* Swizzle = Cast<UInputModifierSwizzleAxis>(Modifier.Get()))
			{
				const int32 Order = int32(Swizzle->Order);
				// An order outside the table leaves the component where it is.
				if (Order >= 0 && Order < 5)
				{
					Direction.Component = SwizzleTable[Order][Direction.Component];
				}
			}
			else if (const UInputModifierNegate* Negate = Cast<UInputModifierNegate>(Modifier.Get()))
			{
				const bool Flags[3] = {Negate->bX, Negate->bY, Negate->bZ};
				// Each negate toggles the flag, so two that touch the current component cancel
				// out.
				Direction.bNegated ^= Flags[Direction.Component];
			}
		}
		return Direction;
	}

	FString MakeMergeKey(const FEnhancedActionKeyMapping& Mapping, const FKey& Key, uint8 Device)
	{
		const UInputAction* Action = Mapping.Action.Get();
		if (!Action || Key.IsAnalog())
		{
			return FString();
		}
		// The full path is used, so two actions with the same short name in different folders stay
		// on separate rows.
		FString MergeKey = Action->GetPathName() + (Device == 1 ? TEXT("|gamepad") : TEXT("|kbm"));
		// Direction separates rows only for actions that carry an axis value. For a 2D move, W
		// with a YXZ swizzle adds "|1+" and S with a negate as well adds "|1-", so they stay
		// apart, while W and Up with equal modifiers can merge.
		if (Action->ValueType != EInputActionValueType::Boolean)
		{
			const FAxisDirection Direction = ResolveAxisDirection(Mapping);
			MergeKey += FString::Printf(TEXT("|%d%s"), Direction.Component, Direction.bNegated ? TEXT("-") : TEXT("+"));
		}
		TArray<FString, TInlineAllocator<8>> ClassNames;
		for (const TObjectPtr<UInputTrigger>& Trigger : Mapping.Triggers)
		{
			if (Trigger)
			{
				ClassNames.Add(Trigger->GetClass()->GetName());
			}
		}
		for (const TObjectPtr<UInputModifier>& Modifier : Mapping.Modifiers)
		{
			// Swizzle and negate are left out because their combined effect is already in the
			// direction part; two routes to the same direction therefore give the same key.
			if (Modifier && !Modifier->IsA<UInputModifierSwizzleAxis>() && !Modifier->IsA<UInputModifierNegate>())
			{
				ClassNames.Add(Modifier->GetClass()->GetName());
			}
		}
		// Sorting makes the key independent of the order in which triggers and modifiers are
		// listed.
		ClassNames.Sort();
		for (const FString& ClassName : ClassNames)
		{
			MergeKey += TEXT("|") + ClassName;
		}
		return MergeKey;
	}

	int32 GetDeviceSlotCount(const zq::Model& Model, uint8 Device)
	{
		const char* const Word = Device == 1 ? "gamepad" : "kbm";
		int32 Largest = 0;
		for (const zq::Page& Page : Model.pages)
		{
			for (const zq::BindingsEntry& Block : Page.bindings)
			{
				if (Block.device == Word)
				{
					Largest = FMath::Max(Largest, int32(Block.slots));
				}
			}
		}
		// Blocks that ask for 0 slots end up here too, just like having no block for the device.
		if (Largest < 1)
		{
			return Device == 1 ? 1 : 2;
		}
		return FMath::Clamp(Largest, 1, 4);
	}

	bool IsDebugOrCheatName(const FString& Name)
	{
		return Name.Contains(TEXT("Debug"), ESearchCase::IgnoreCase) || Name.Contains(TEXT("Cheat"), ESearchCase::IgnoreCase);
	}

	bool IsHiddenAction(const zq::Model& Model, const FString& Name)
	{
		// This comes before the recipe's rules, so no rule can bring such a name back.
		if (IsDebugOrCheatName(Name))
		{
			return true;
		}
		for (const zq::InputActionRule& Rule : Model.input.actionRules)
		{
			if (Rule.hidden && MatchesRule(Rule, Name))
			{
				return true;
			}
		}
		return false;
	}

	FText FindRecipeActionLabel(IZQRuntimeServices& Runtime, const FString& Name)
	{
		// Rules are tried in recipe order and those without a label are passed over, so a narrow
		// pattern has to stand before a broad one to take effect.
		for (const zq::InputActionRule& Rule : Runtime.GetModel().input.actionRules)
		{
			if (!Rule.label.source.empty() && MatchesRule(Rule, Name))
			{
				return Runtime.MakeText(Rule.label);
			}
		}
		return FText::GetEmpty();
	}

	zq::Text MakeCategoryText(const FString& Name)
	{
		const std::string Utf8Name = ZQText::ToStdString(Name);
		return zq::Text("TavroSettings", "input.category." + Utf8Name, Utf8Name);
	}

	FString MakeContextCategoryName(const UInputMappingContext* Context)
	{
		if (!Context)
		{
			return FString();
		}
		// Must choose between description and object name just as MakeContextCategory does, or a
		// row's category name and text would come from different places.
		return Context->ContextDescription.IsEmpty() ? MakeDisplayName(Context->GetName()) : GetSourceName(Context->ContextDescription);
	}

	FText MakeContextCategory(IZQRuntimeServices& Runtime, const UInputMappingContext* Context)
	{
		if (!Context)
		{
			return FText::GetEmpty();
		}
		if (!Context->ContextDescription.IsEmpty())
		{
			return Context->ContextDescription;
		}
		return Runtime.MakeText(MakeCategoryText(MakeDisplayName(Context->GetName())));
	}

	void AssignCategory(IZQRuntimeServices& Runtime, TMap<FString, int32>& CategoryOrder, FZQBindingRowDef& Row)
	{
		// Text and name are set together, so the name is "General" even when the text is shown
		// translated.
		if (Row.Category.IsEmpty())
		{
			Row.Category = Runtime.MakeText(MakeCategoryText(TEXT("General")));
			Row.CategoryName = TEXT("General");
		}
		// A name the builder knew in English stays: a translation from the catalogs carries itself
		// as its source, which would make the category's name follow the culture.
		if (Row.CategoryName.IsEmpty())
		{
			Row.CategoryName = GetSourceName(Row.Category);
		}
		Row.CategoryOrder = -1;
		for (const zq::InputCategory& Category : Runtime.GetModel().input.categories)
		{
			if (ZQText::ToFString(Category.name).Equals(Row.CategoryName, ESearchCase::IgnoreCase))
			{
				Row.CategoryOrder = Category.order;
				// A category text that came with the input data is kept; the recipe then decides
				// only the order.
				if (!Row.bCategoryGiven && !Category.label.source.empty())
				{
					Row.Category = Runtime.MakeText(Category.label);
				}
				return;
			}
		}
		// The map has to be shared by all rows of one list. The first unknown category gets
		// 1000000, the next 1000001, and a later row of the first finds 1000000 again. Recipe
		// categories sort ahead as long as their orders stay below that.
		const int32* Known = CategoryOrder.Find(Row.CategoryName);
		const int32 Order = Known ? *Known : CategoryOrder.Add(Row.CategoryName, CategoryOrder.Num());
		Row.CategoryOrder = 1000000 + Order;
	}

	void ForEachLocalPlayer(TFunctionRef<void(ULocalPlayer*)> Callback)
	{
		if (!GEngine)
		{
			return;
		}
		TArray<const UGameInstance*, TInlineAllocator<4>> Visited;
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			const UGameInstance* GameInstance = Context.OwningGameInstance.Get();
			if (!GameInstance || Visited.Contains(GameInstance))
			{
				continue;
			}
			Visited.Add(GameInstance);
			// This walks the game instance's own player list, so the callback must not add or
			// remove local players.
			for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
			{
				if (Player)
				{
					Callback(Player);
				}
			}
		}
	}

	UGameInstance* FindGameInstance()
	{
		if (!GEngine)
		{
			return nullptr;
		}
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			if (Context.WorldType == EWorldType::Game || Context.WorldType == EWorldType::PIE)
			{
				// The first matching context decides, even if it has no game instance; the search
				// does not go on to a later one.
				return Context.OwningGameInstance.Get();
			}
		}
		return nullptr;
	}

	ULocalPlayer* GetFirstLocalPlayer(UGameInstance* GameInstance)
	{
		return GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
	}

	std::string KeyToName(const FKey& Key)
	{
		return Key.IsValid() ? ZQText::ToStdString(Key.GetFName().ToString()) : std::string();
	}

	FKey KeyFromName(const std::string& Name)
	{
		if (Name.empty())
		{
			return EKeys::Invalid;
		}
		const FName Found(ZQText::ToFString(Name), FNAME_Find);
		if (Found.IsNone())
		{
			return EKeys::Invalid;
		}
		const FKey Key(Found);
		// A name can be in the engine's name table without being a key, so the key itself is
		// checked too.
		return Key.IsValid() ? Key : EKeys::Invalid;
	}
}
