// What the input service's tests share: a game with Enhanced Input, runtimes over recipe texts that
// manage key bindings while the engine's own runtime leaves them alone, mapping contexts that are
// assets of their packages, and the rows written one per line.
#pragma once

#include "CoreMinimal.h"
#include "DriverTestSupport.h"
#include "EnhancedInputTest.h"
#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "UObject/StrongObjectPtr.h"

#include <initializer_list>
#include <string>

class UEnhancedInputDeveloperSettings;
class UTavroSettingsProjectSettings;

class FZQInputServiceTest : public FEnhancedInputTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	// A runtime that manages key bindings, over the recipe text (nothing when it is empty).
	static TSharedRef<FZQRuntime> MakeInputRuntime(const std::string& Recipe, const FZQRuntimeOptions& Options = FZQRuntimeOptions());
	// Compiles the recipe into the runtime's model; false, with the errors in the test, when it does not compile.
	static bool UseInputRecipe(FZQRuntime& Runtime, const std::string& Recipe);
	// A mapping context that is the asset of its package: "/Game/Input/IMC_Default" is the object
	// IMC_Default in that package.
	UInputMappingContext* MakeAssetContext(const TCHAR* PackageName);
	// The contexts taken in, in order, and the rows built from them.
	static void BuildRowsOf(FZQRuntime& Runtime, std::initializer_list<UInputMappingContext*> Contexts);

	// "<id> | <label> | <category> <order> | kbm or gamepad | <key>, <key> (- for none)", then
	// "| locked" and "| group <index>" when they hold.
	static FString DescribeRow(const FZQBindingRowDef& Row);
	static TArray<FString> DescribeRows(FZQRuntime& Runtime);
	static const FZQBindingRowDef* FindRow(FZQRuntime& Runtime, const FString& Id);

	static UTavroSettingsProjectSettings& Project();
	static UEnhancedInputDeveloperSettings& Developer();

private:
	TArray<TStrongObjectPtr<UObject>> Assets;
	struct FSaved;
	TSharedPtr<FSaved> Saved;
};

// Row id to key names, "id=A,B; id=C", and rows written that way back.
FString DescribeBindingRows(const zq::BindingOverrides& Rows);
zq::BindingOverrides MakeBindingRows(std::initializer_list<std::pair<const std::string, std::vector<std::string>>> Rows);
// Key names joined with ",", "-" for an invalid key.
FString DescribeKeys(const TArray<FKey>& Keys);

// Lines joined for a readable failure.
inline std::string JoinLines(const TArray<FString>& Lines)
{
	return TCHAR_TO_UTF8(*FString::Join(Lines, TEXT("\n")));
}
