// A toast drawn by a project's widget: the toast stack shows and hides it; a world going away lets
// go of the widget without telling it.
#pragma once

#include "CoreMinimal.h"
#include "Screens/ZQScreen.h"
#include "TavroSettingsMenuTypes.h"
#include "UI/SZQToastStack.h"
#include "UObject/StrongObjectPtr.h"

class SBox;
class UClass;
class UTavroToastWidget;
class UWorld;

class FZQWidgetToast final : public IZQProjectToast
{
public:
	FZQWidgetToast(UTavroToastWidget* InWidget, const FTavroToast& InToast);
	~FZQWidgetToast() override;
	FZQWidgetToast(const FZQWidgetToast&) = delete;
	FZQWidgetToast& operator=(const FZQWidgetToast&) = delete;

	// A box made on the first call around the widget's Slate widget; empty once released.
	TSharedRef<SWidget> GetWidget() override;
	// OnToastShown with the toast.
	void Show() override;
	// OnToastHidden, once after a show.
	void Hide() override;
	// Lets go of the widget; no event fires afterwards.
	void Release();

	UTavroToastWidget* GetToastWidget() const { return Widget.Get(); }
	const FTavroToast& GetToast() const { return Toast; }

private:
	void HandleWorldGoing(UWorld* World);

	TStrongObjectPtr<UTavroToastWidget> Widget;
	FTavroToast Toast;
	TSharedPtr<SBox> Box;
	bool bShown = false;
	FDelegateHandle TearDownHandle;
	FDelegateHandle CleanupHandle;
};

namespace ZQScreens
{
	// The project settings' toast class when usable.
	UClass* FindToastWidgetClass();
	UTavroToastWidget* CreateToastWidget(const FZQScreenContext& Context, UClass* Class);
	// The project's own toast for the player; null without a usable class or widget.
	TSharedPtr<IZQProjectToast> MakeWidgetToast(const FZQScreenContext& Context, const FTavroToast& Toast);
}
