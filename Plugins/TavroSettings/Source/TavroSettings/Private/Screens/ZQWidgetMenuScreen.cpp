// The main or pause menu drawn by a project's widget: its box in the screen host, its refresh
// while open, its focus and its release.
#include "Screens/ZQWidgetMenuScreen.h"

#include "Blueprint/UserWidget.h"
#include "Engine/LocalPlayer.h"
#include "Flow/ZQMenus.h"
#include "Runtime/ZQRuntime.h"
#include "Screens/ZQProjectWidgets.h"
#include "TavroMenuScreenWidget.h"
#include "TavroSettingsProjectSettings.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SNullWidget.h"

namespace
{
	bool SameText(const FText& A, const FText& B)
	{
		// FText has no equality operator, so the display strings are compared. Case counts: "Quit"
		// and "QUIT" are different.
		return A.ToString().Equals(B.ToString(), ESearchCase::CaseSensitive);
	}

	bool SameItem(const FTavroMenuItemView& A, const FTavroMenuItemView& B)
	{
		// Refresh relies on this list of fields. A field added to the item view must be compared
		// here too, or a change in it alone would not reach the widget.
		return A.Id == B.Id && SameText(A.Label, B.Label) && A.Action == B.Action && A.bEnabled == B.bEnabled && SameText(A.DisabledReason, B.DisabledReason)
			   && A.bDestructive == B.bDestructive && A.bArrows == B.bArrows;
	}
}

// Title and items start out empty. FillItems has to run before Open, which hands over whatever is
// stored without building it.
FZQWidgetMenuScreen::FZQWidgetMenuScreen(ETavroScreen InKind, const FZQScreenContext& Context, UTavroMenuScreenWidget* InWidget)
	: Kind(InKind), LocalPlayer(Context.LocalPlayer), Runtime(Context.Runtime), Widget(InWidget)
{
}

FZQWidgetMenuScreen::~FZQWidgetMenuScreen()
{
	RemoveTicker();
	ReleaseWidget();
}

void FZQWidgetMenuScreen::RemoveTicker()
{
	if (RefreshTicker.IsValid())
	{
		FTSTicker::RemoveTicker(RefreshTicker);
		RefreshTicker.Reset();
	}
}

TSharedRef<SWidget> FZQWidgetMenuScreen::GetWidget()
{
	if (!Box)
	{
		UTavroMenuScreenWidget* Shown = Widget.Get();
		Box = SNew(SBox)[Shown ? Shown->TakeWidget() : SNullWidget::NullWidget];
	}
	return Box.ToSharedRef();
}

void FZQWidgetMenuScreen::Open()
{
	UTavroMenuScreenWidget* Shown = Widget.Get();
	if (!Shown)
	{
		return;
	}
	// A second Open would otherwise leave the earlier ticker running with its handle overwritten.
	RemoveTicker();
	// The ticker holds the screen weakly: the stack owns it, and a screen that went stops its refresh.
	const TWeakPtr<FZQWidgetMenuScreen> WeakThis = AsWeak();
	const TWeakObjectPtr<UTavroMenuScreenWidget> WeakWidget(Shown);
	RefreshTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.MenuWidgetRefresh"), 0.0f, [WeakThis, WeakWidget](float) {
		// The pinned pointer keeps the screen alive through Refresh, even when the project's
		// refresh event closes it.
		if (const TSharedPtr<FZQWidgetMenuScreen> Screen = WeakThis.Pin(); Screen && WeakWidget.IsValid())
		{
			Screen->Refresh();
		}
		// True keeps the ticker registered, so it runs on every core tick until RemoveTicker takes
		// it out.
		return true;
	});
	// The event reads a local copy, because a refresh from inside it could replace Items.
	const TArray<FTavroMenuItemView> Shared = Items;
	Shown->OnMenuRefresh(Title, Shared);
}

void FZQWidgetMenuScreen::Refresh()
{
	UTavroMenuScreenWidget* Shown = Widget.Get();
	if (!Shown)
	{
		return;
	}
	FText NewTitle;
	TArray<FTavroMenuItemView> NewItems;
	BuildItems(NewTitle, NewItems);
	// Comparing the counts first keeps the loop's index valid in both arrays. Going from 4 items
	// to 5 is a change at once; with 4 and 4 and only the third disabled, the loop stops after
	// index 2.
	bool bSame = SameText(NewTitle, Title) && NewItems.Num() == Items.Num();
	for (int32 Index = 0; bSame && Index < Items.Num(); ++Index)
	{
		bSame = SameItem(NewItems[Index], Items[Index]);
	}
	if (bSame)
	{
		return;
	}
	// The new state is stored before the event fires. A Refresh called from inside the event then
	// compares against it and finds no difference, so it does not fire again.
	Title = NewTitle;
	Items = MoveTemp(NewItems);
	const TArray<FTavroMenuItemView> Shared = Items;
	Shown->OnMenuRefresh(Title, Shared);
}

void FZQWidgetMenuScreen::BuildItems(FText& OutTitle, TArray<FTavroMenuItemView>& OutItems) const
{
	// Without a runtime both outputs are left untouched, so FillItems keeps the empty title and
	// items.
	if (!Runtime)
	{
		return;
	}
	// The player is held weakly and may be null by now; it is passed on as it is.
	ULocalPlayer* Player = LocalPlayer.Get();
	OutTitle = ZQMenus::BuildMenuTitle(Runtime.Get(), Kind, Player, false);
	ZQMenus::BuildMenuItems(Runtime.Get(), Kind, Player, OutItems);
}

void FZQWidgetMenuScreen::FillItems()
{
	BuildItems(Title, Items);
}

void FZQWidgetMenuScreen::Close(TFunction<void()> OnClosed)
{
	// The ticker stops before the widget goes, and the callback comes last because it may destroy
	// this screen.
	RemoveTicker();
	ReleaseWidget();
	if (OnClosed)
	{
		OnClosed();
	}
}

void FZQWidgetMenuScreen::FocusForUser(int32 UserIndex)
{
	ZQScreens::FocusProjectWidget(Widget.Get(), UserIndex);
}

void FZQWidgetMenuScreen::ReleaseWidget()
{
	if (Box)
	{
		Box->SetContent(SNullWidget::NullWidget);
	}
	if (UTavroMenuScreenWidget* Shown = Widget.Get())
	{
		// The widget can outlive this screen if project code still references it, so it is set up
		// again with null before the strong pointer is dropped.
		Shown->Setup(Kind, nullptr);
		Widget.Reset();
	}
}

UClass* ZQScreens::FindMenuWidgetClass(ETavroScreen Kind)
{
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	// Other kinds must be turned away here, because the choice below treats everything that is not
	// the main menu as the pause menu.
	if (!Settings || (Kind != ETavroScreen::MainMenu && Kind != ETavroScreen::PauseMenu))
	{
		return nullptr;
	}
	const TSoftClassPtr<UTavroMenuScreenWidget>& Reference = Kind == ETavroScreen::MainMenu ? Settings->MainMenuWidgetClass : Settings->PauseMenuWidgetClass;
	return Reference.IsNull() ? nullptr : KeepUsableClass(Reference.LoadSynchronous(), UTavroMenuScreenWidget::StaticClass());
}

UTavroMenuScreenWidget* ZQScreens::CreateMenuWidget(const FZQScreenContext& Context, UClass* Class)
{
	return Cast<UTavroMenuScreenWidget>(CreateProjectWidget(Context, Class, UTavroMenuScreenWidget::StaticClass()));
}
