// A toast drawn by a project's widget: its events and its release when the world goes.
#include "Screens/ZQWidgetToast.h"

#include "Engine/World.h"
#include "Screens/ZQProjectWidgets.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroToastWidget.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SNullWidget.h"

FZQWidgetToast::FZQWidgetToast(UTavroToastWidget* InWidget, const FTavroToast& InToast) : Widget(InWidget), Toast(InToast)
{
	if (InWidget)
	{
		InWidget->SetToast(Toast);
	}
	// The toast lives with the stack, not with the world: a level change releases it at once.
	TearDownHandle = FWorldDelegates::OnWorldBeginTearDown.AddRaw(this, &FZQWidgetToast::HandleWorldGoing);
	// Both delegates hold a raw pointer to this toast, so both handles must be kept for the
	// destructor. When a world triggers both, the second call finds no widget and does nothing.
	CleanupHandle = FWorldDelegates::OnWorldCleanup.AddLambda([this](UWorld* World, bool, bool) { HandleWorldGoing(World); });
}

FZQWidgetToast::~FZQWidgetToast()
{
	// The delegates are unbound before anything else, since a binding left behind would call into
	// a destroyed toast.
	FWorldDelegates::OnWorldBeginTearDown.Remove(TearDownHandle);
	FWorldDelegates::OnWorldCleanup.Remove(CleanupHandle);
	Release();
}

TSharedRef<SWidget> FZQWidgetToast::GetWidget()
{
	if (!Box)
	{
		UTavroToastWidget* Shown = Widget.Get();
		Box = SNew(SBox)[Shown ? Shown->TakeWidget() : SNullWidget::NullWidget];
	}
	return Box.ToSharedRef();
}

void FZQWidgetToast::Show()
{
	if (UTavroToastWidget* Shown = Widget.Get())
	{
		// The flag is set before the event, so a Hide made from inside OnToastShown still fires
		// OnToastHidden.
		bShown = true;
		Shown->OnToastShown(Toast);
	}
}

void FZQWidgetToast::Hide()
{
	UTavroToastWidget* Shown = Widget.Get();
	// A Hide without a Show before it, or a second Hide, fires nothing. Clearing the flag before
	// the event keeps a nested Hide from repeating it.
	if (Shown && bShown)
	{
		bShown = false;
		Shown->OnToastHidden();
	}
}

void FZQWidgetToast::Release()
{
	if (Box)
	{
		Box->SetContent(SNullWidget::NullWidget);
	}
	// OnToastHidden is not fired here. With the widget and the flag cleared, a later Show or Hide
	// does nothing either.
	Widget.Reset();
	bShown = false;
}

void FZQWidgetToast::HandleWorldGoing(UWorld* World)
{
	const UTavroToastWidget* Shown = Widget.Get();
	const UWorld* Own = Shown ? Shown->GetWorld() : nullptr;
	// An unknown world on either side counts as a match, so the widget is not kept by mistake. A
	// toast in world A ignores the cleanup of world B, but is released for A or for a null world.
	if (Shown && (!Own || !World || Own == World))
	{
		Release();
	}
}

UClass* ZQScreens::FindToastWidgetClass()
{
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	if (!Settings || Settings->ToastWidgetClass.IsNull())
	{
		return nullptr;
	}
	return KeepUsableClass(Settings->ToastWidgetClass.LoadSynchronous(), UTavroToastWidget::StaticClass());
}

UTavroToastWidget* ZQScreens::CreateToastWidget(const FZQScreenContext& Context, UClass* Class)
{
	return Cast<UTavroToastWidget>(CreateProjectWidget(Context, Class, UTavroToastWidget::StaticClass()));
}

TSharedPtr<IZQProjectToast> ZQScreens::MakeWidgetToast(const FZQScreenContext& Context, const FTavroToast& Toast)
{
	// The class may be null here; the widget is then null too, and the check below covers both
	// cases.
	UTavroToastWidget* Widget = CreateToastWidget(Context, FindToastWidgetClass());
	if (!Widget)
	{
		return nullptr;
	}
	return MakeShared<FZQWidgetToast>(Widget, Toast);
}
