// The small rules the bindable rows share: readable names, context paths, row ids, merge keys,
// axis directions, slot counts, the recipes' hide, label and category rules, and the local players.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Templates/Function.h"

#include <string>

class IZQRuntimeServices;
class UGameInstance;
class ULocalPlayer;
class UInputAction;
class UInputMappingContext;
class UObject;
struct FEnhancedActionKeyMapping;
struct FZQBindingRowDef;

namespace zq
{
	struct Model;
	struct Text;
}

namespace ZQInput
{
	// "IA_MoveForward" gives "Move Forward": one known prefix off, words split, the first letter
	// upper case; a name that leaves nothing is returned as it came.
	FString MakeDisplayName(const FString& Name);

	// The path that names a mapping context in recipes, ids and tables: the package name for an
	// asset named as its package, else the object's path name; empty for null.
	FString GetContextPath(const UObject* Context);
	// A recipe path in the form GetContextPath gives: "/Game/Input/IMC_Default.IMC_Default" gives
	// "/Game/Input/IMC_Default".
	FString NormalizeContextPath(const FString& Path);
	// Loads the mapping context a recipe path names; null when it does not load or is no context.
	UInputMappingContext* LoadContext(const FString& Path);
	// Not transient, not a class default object, public, directly in a package that is not transient.
	bool IsAssetObject(const UObject* Object);

	// The row id forms: "IA_Jump/SpaceBar", "<context path>/IA_Jump/SpaceBar", and a merged row's
	// id "<context path>/IA_Jump/SpaceBar+Enter" over the first Count keys.
	FString MakeActionKeyId(const UInputAction* Action, const FKey& Key);
	FString MakeKeyRowId(const UInputMappingContext* Context, const UInputAction* Action, const FKey& Key);
	FString MakeMergedRowId(const UInputMappingContext* Context, const UInputAction* Action, const TArray<FKey>& Keys, int32 Count);
	// The single-key row ids a context row id stands for: "<path>/IA_Jump/SpaceBar+Enter" gives
	// "<path>/IA_Jump/SpaceBar" and "<path>/IA_Jump/Enter"; any other id gives itself.
	void SplitMergedRowId(const FString& Id, TArray<FString>& Out);

	// The component (0 X, 1 Y, 2 Z) a mapping's key drives after its swizzle modifiers, and whether
	// its negate modifiers flip it.
	struct FAxisDirection
	{
		int32 Component = 0;
		bool bNegated = false;
	};
	FAxisDirection ResolveAxisDirection(const FEnhancedActionKeyMapping& Mapping);
	// Mappings of one context share a row when their merge keys are equal; empty when the mapping
	// may not be merged (no action, an analog key).
	FString MakeMergeKey(const FEnhancedActionKeyMapping& Mapping, const FKey& Key, uint8 Device);

	// The key slots of a device kind (0 keyboard and mouse, 1 gamepad): the largest slot count of
	// the pages' bindings blocks of that device, 1 to 4; 2 and 1 without one.
	int32 GetDeviceSlotCount(const zq::Model& Model, uint8 Device);

	// Names holding "Debug" or "Cheat", letter case ignored, are never offered for rebinding.
	bool IsDebugOrCheatName(const FString& Name);
	// A Debug or Cheat name, or one a recipe rule hides.
	bool IsHiddenAction(const zq::Model& Model, const FString& Name);
	// The label of the first recipe rule that labels the name; empty when none does.
	FText FindRecipeActionLabel(IZQRuntimeServices& Runtime, const FString& Name);

	// The text record of a category: namespace "TavroSettings", key "input.category." + name,
	// the name as its English text.
	zq::Text MakeCategoryText(const FString& Name);
	// A context's category: its description, else its readable name as a category text; empty for null.
	FText MakeContextCategory(IZQRuntimeServices& Runtime, const UInputMappingContext* Context);
	// The English name of the category MakeContextCategory gives, whatever culture shows it.
	FString MakeContextCategoryName(const UInputMappingContext* Context);
	// Gives the row its category text, name and order: a recipe category's order (and label, for a
	// category the Enhanced Input data did not give), else 1000000 plus the order in which the
	// category was first met, kept in CategoryOrder.
	void AssignCategory(IZQRuntimeServices& Runtime, TMap<FString, int32>& CategoryOrder, FZQBindingRowDef& Row);

	// Every local player of every world context's game instance, in order, each once.
	void ForEachLocalPlayer(TFunctionRef<void(ULocalPlayer*)> Callback);
	// The game instance of the first game or play-in-editor world context; null without one.
	UGameInstance* FindGameInstance();
	// The game instance's first game player; null for a null game instance.
	ULocalPlayer* GetFirstLocalPlayer(UGameInstance* GameInstance);

	// The engine's name of a key as the bindings store it; empty for the invalid key.
	std::string KeyToName(const FKey& Key);
	// The key of a stored name: saved names are outside text, so a name the engine's name table
	// does not hold is not added to it and gives the invalid key, as an empty one does.
	FKey KeyFromName(const std::string& Name);
}
