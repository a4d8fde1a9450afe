// Input actions and mapping contexts are data assets of the Enhanced Input module.
#include "EngineTestHarness.h"
#include "Engine/DataAsset.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "UObject/UObjectGlobals.h"

// Checks that the two asset classes are registered under their script paths, derive directly from
// UDataAsset and can be instantiated, while UDataAsset itself is abstract.
class FInputAssetClassTest : public FEngineTest
{
};

TEST_F(FInputAssetClassTest, ClassesAreFoundByTheirEnginePaths)
{
	struct FCase
	{
		const TCHAR* Path;
		UClass* Class;
	};
	const FCase Cases[] = {
		{TEXT("/Script/EnhancedInput.InputAction"), UInputAction::StaticClass()},
		{TEXT("/Script/EnhancedInput.InputMappingContext"), UInputMappingContext::StaticClass()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Path));
		// FindObject loads nothing, so the class has to be registered already under exactly this
		// path.
		EXPECT_EQ(FindObject<UClass>(nullptr, Case.Path), Case.Class);
		EXPECT_EQ(Case.Class->GetSuperClass(), UDataAsset::StaticClass());
		EXPECT_NE(NewObject<UObject>(GetTransientPackage(), Case.Class), nullptr);
	}
	EXPECT_TRUE(UDataAsset::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
}
