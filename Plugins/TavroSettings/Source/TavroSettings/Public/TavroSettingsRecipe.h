// The recipe asset: a recipe text kept in the project's content.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TavroSettingsRecipe.generated.h"

// An asset that carries a recipe text, compiled after the shipped recipes and the project recipe.
UCLASS()
class TAVROSETTINGS_API UTavroSettingsRecipe : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Recipe")
	FString Text;

	// The file the text was imported from, relative to the project folder or absolute; may be empty.
	UPROPERTY(EditAnywhere, Category = "Recipe")
	FString SourceFile;

	UPROPERTY(EditAnywhere, Category = "Recipe")
	FString SourceHash;
};
