// A UMG list that builds one row widget per row of a settings page.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroSettingsValueTypes.h"
#include "Templates/SubclassOf.h"
#include "TavroSettingsList.generated.h"

class UPanelWidget;
class UTavroKeyBindingWidget;
class UTavroSectionHeaderWidget;
class UTavroSettingWidget;

UCLASS(Abstract)
class TAVROSETTINGS_API UTavroSettingsList : public UUserWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings", meta = (GetOptions = "GetPageIdOptions"))
	FString PageId;

	// The row widget made for each kind of setting.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	TMap<ETavroSettingKind, TSubclassOf<UTavroSettingWidget>> RowClasses;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	TSubclassOf<UTavroKeyBindingWidget> KeyBindingRowClass;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	TSubclassOf<UTavroSectionHeaderWidget> SectionHeaderClass;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bShowAdvanced = true;

	// The panel that receives the rows.
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UPanelWidget> Rows;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	UTavroSettingWidget* FindRow(FString SettingId) const;

	UFUNCTION()
	TArray<FString> GetPageIdOptions() const;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void Rebuild();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void SetPage(FString NewPageId);

private:
	// The row widgets built so far, by row id.
	UPROPERTY(Transient)
	TMap<FString, TObjectPtr<UWidget>> BuiltWidgets;
};
