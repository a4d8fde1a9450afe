// A UMG list that builds one row widget per row of a settings page.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroSettingsPageTypes.h"
#include "TavroSettingsValueTypes.h"
#include "Templates/SubclassOf.h"
#include "TavroSettingsList.generated.h"

class FZQWidgetSubscription;
struct FZQRowOwnerLink;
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

	// Builds the page again; with bKeepFocus the focused row keeps the player's focus.
	void Rebuild(bool bKeepFocus);
	// Follows the runtime's events for the list's player.
	void Subscribe();
	// Updates the rows in place while the page has the same rows (a row that already shows its
	// description is left alone), else builds it again.
	void RefreshRows();
	// Infos holds the description of each setting id of the page's sections, in their order.
	void Populate(const FTavroPageInfo& Page, const TArray<FTavroSettingInfo>& Infos, bool bKeepFocus);
	// Whether the row at that place in the row order has a widget that can take focus.
	bool CanFocusRow(int32 RowIndex) const;
	// An action row asked for a page: SetPage.
	void HandleOpenPage(const FString& NewPageId);

	// A row widget entered the player's focus path.
	void SetFocusedRowId(const FString& InRowId) { FocusedRowId = InRowId; }
	const FString& GetFocusedRowId() const { return FocusedRowId; }
	const TArray<FString>& GetRowOrder() const { return RowOrder; }
	UWidget* FindRowWidget(const FString& RowId) const;

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;

private:
	// The row widgets built so far, by row id.
	UPROPERTY(Transient)
	TMap<FString, TObjectPtr<UWidget>> BuiltWidgets;

	// The row ids in display order.
	TArray<FString> RowOrder;
	FString FocusedRowId;
	TSharedPtr<FZQWidgetSubscription> Subscription;
	// What the rows know of the list.
	TSharedPtr<FZQRowOwnerLink> RowLink;
};
