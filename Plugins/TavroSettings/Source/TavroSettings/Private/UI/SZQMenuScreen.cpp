// The main and pause menu screen: construction, its bond with the runtime's events, the item model
// it keeps from frame to frame, the title image, and opening, closing and focus.
#include "UI/SZQMenuScreen.h"

#include "Engine/LocalPlayer.h"
#include "Engine/Texture2D.h"
#include "Flow/ZQMenus.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/ZQInputNames.h"
#include "Input/ZQInputProcessors.h"
#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "Styling/SlateBrush.h"
#include "Types/ISlateMetaData.h"
#include "UI/SZQBackdrop.h"
#include "UI/SZQPaintBox.h"
#include "UI/SZQScaleRoot.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQUISettings.h"
#include "Widgets/Layout/SBox.h"
#include "ZQStore.h"

// Builds the screen and keeps its items, title and focus in step with the runtime. Construct
// settles input method, styles, title image and items before it builds the widget tree from them,
// and subscribes to the runtime last. After that each runtime event does the least work its change
// allows: a new layout, new styles on the standing widgets, or a new tree through RebuildContent.
// RefreshItems may be called as often as wanted, since its key and comparisons stop it early, and
// it keeps every index into Items valid when the list changes.
SZQMenuScreen::SZQMenuScreen() = default;

SZQMenuScreen::~SZQMenuScreen()
{
	if (Runtime)
	{
		// The handlers captured a bare this, and the runtime is shared and may outlive the screen,
		// so all four must be removed here.
		Runtime->OnScreenChanged().Remove(ScreenChangedHandle);
		Runtime->OnRecipesReloaded().Remove(RecipesReloadedHandle);
		Runtime->OnChanged().Remove(LookChangedHandle);
		Runtime->OnValuesChanged().Remove(ValuesChangedHandle);
	}
	UnbindPainters();
	// A completion still waiting is dropped uncalled: the screen that would run it is gone.
	OnClosed = nullptr;
}

void SZQMenuScreen::Construct(const FArguments& InArgs)
{
	Runtime = InArgs._Runtime;
	Kind = InArgs._Kind == ETavroScreen::PauseMenu ? 2 : 1;
	ThemeId = InArgs._ThemeId;
	Player = InArgs._Player;
	ControllerId = InArgs._ControllerId;
	OnItemActivated = InArgs._OnItemActivated;
	OnItemStepped = InArgs._OnItemStepped;
	OnBack = InArgs._OnBack;

	bTestPause = InArgs._bTestPause;
	TestMarkOpacity = 0.0f;
	if (bTestPause)
	{
		AddMetadata(MakeShared<FTagMetaData>(FName(TEXT("TavroSettings.TestPause"))));
	}
	// The tracker is created further down, so the lambda tests the pointer before reading it.
	FZQPadAcceptTarget::Attach(*this, [this]() { return InputTracker && InputTracker->Method == 0; });

	Skin = MakeShared<FZQMenuSkin>();
	Sounds = MakeUnique<FZQMenuSounds>();
	bMuteSounds = InArgs._bMuteSounds;
	Sounds->bMuted = bMuteSounds;
	const float ArgumentScale = InArgs._TitleScale;
	// NaN is the one value unequal to itself and would pass through the clamp unreliably, so it
	// becomes 1. Otherwise 0.05 gives 0.1 and 3 gives 1.
	TitleScale = ArgumentScale == ArgumentScale ? FMath::Clamp(ArgumentScale, 0.1f, 1.0f) : 1.0f;
	InputTracker = MakeUnique<FZQInputDeviceTracker>();
	if (Runtime)
	{
		ViewSize = Runtime->GetScreen().LayoutSize;
	}
	InputTracker->Init(GetInitialInputMethod());

	ResolveStyles(false);
	// The image must load before RefreshItems, which passes on whether TitleBrush exists when it
	// asks for the title.
	LoadTitleImage();
	RefreshItems();
	FocusIndex = GetInitialFocus();
	FocusWeights.Reset();
	FocusWeights.AddZeroed(Items.Num());
	if (FocusWeights.IsValidIndex(FocusIndex))
	{
		FocusWeights[FocusIndex] = 1.0f;
	}

	SetCanTick(true);
	// Held weakly, so that the scale root's lambda never keeps the runtime alive.
	TWeakPtr<FZQRuntime> WeakRuntime = Runtime;
	ChildSlot
	[
		SAssignNew(ScaleRoot, SZQScaleRoot)
			.SetScale([WeakRuntime](float) {
				const TSharedPtr<FZQRuntime> Live = WeakRuntime.Pin();
				if (!Live)
				{
					return 0.0f;
				}
				const FTavroScreenInfo& Screen = Live->GetScreen();
				// A MenuScale of 0.05 or less counts as no scale: 0.04 returns 0, while 0.8 on an
				// adaptive screen returns 0.8.
				return Screen.bAdaptive && Screen.MenuScale > 0.05f ? Screen.MenuScale : 0.0f;
			})
		[
			SAssignNew(ContentBox, SBox)
			[
				BuildContent()
			]
		]
	];

	if (Runtime)
	{
		ScreenChangedHandle = Runtime->OnScreenChanged().AddLambda([this]() { HandleScreenChanged(); });
		RecipesReloadedHandle = Runtime->OnRecipesReloaded().AddLambda([this]() { HandleRecipesReloaded(); });
		LookChangedHandle = Runtime->OnChanged().AddLambda([this]() { HandleLookChanged(); });
		ValuesChangedHandle = Runtime->OnValuesChanged().AddLambda([this]() { HandleValuesChanged(); });
	}
}

void SZQMenuScreen::RefreshItems()
{
	const ETavroScreen MenuKind = Kind == 2 ? ETavroScreen::PauseMenu : ETavroScreen::MainMenu;
	ULocalPlayer* const LivePlayer = Player.Get();
	const bool bImageNotShown = !TitleBrush.IsValid();
	if (ItemsKey.Holds(Runtime.Get(), MenuKind, LivePlayer, bImageNotShown))
	{
		return;
	}
	ItemsKey.Take(Runtime.Get(), MenuKind, LivePlayer, bImageNotShown);
	FText NewTitle;
	if (Runtime)
	{
		const uint32 UnkeptBefore = Runtime->GetUnkeptAnswerCount();
		ZQMenus::BuildMenuItems(Runtime.Get(), MenuKind, LivePlayer, NewItems);
		NewTitle = ZQMenus::BuildMenuTitle(Runtime.Get(), MenuKind, LivePlayer, bImageNotShown);
		// If building the answers raised this count, the key just taken is dropped, so the next
		// call asks the model again instead of trusting this result.
		if (Runtime->GetUnkeptAnswerCount() != UnkeptBefore)
		{
			ItemsKey.Forget();
		}
	}
	else
	{
		NewItems.Reset();
	}
	// The identity test is the cheap one; the strings are compared only when it fails. A changed
	// title alters only the layout and leaves items and focus alone.
	if (!NewTitle.IdenticalTo(Title) && !NewTitle.ToString().Equals(Title.ToString(), ESearchCase::CaseSensitive))
	{
		Title = NewTitle;
		bLayoutDirty = true;
	}

	// Rows are compared by position, so a reordering counts as a change. A field left out of this
	// comparison does not reach Items when it alone changes.
	bool bSame = NewItems.Num() == Items.Num();
	for (int32 Index = 0; bSame && Index < Items.Num(); ++Index)
	{
		const FTavroMenuItemView& A = Items[Index];
		const FTavroMenuItemView& B = NewItems[Index];
		// The runtime hands out its cached texts, so the same text is usually the same object.
		const auto SameText = [](const FText& X, const FText& Y) { return X.IdenticalTo(Y) || X.ToString().Equals(Y.ToString(), ESearchCase::CaseSensitive); };
		bSame = A.Id == B.Id && A.bEnabled == B.bEnabled && A.bDestructive == B.bDestructive && A.bArrows == B.bArrows && A.Action == B.Action && SameText(A.Label, B.Label) &&
			SameText(A.DisabledReason, B.DisabledReason);
	}
	if (bSame)
	{
		return;
	}

	// The focused Id has to be read before the swap, which also hands the old array to NewItems
	// for reuse by the next build.
	const bool bHadFocus = Items.IsValidIndex(FocusIndex);
	const FName FocusedId = bHadFocus ? Items[FocusIndex].Id : NAME_None;
	const bool bWasEmpty = Items.Num() == 0;
	Swap(Items, NewItems);
	int32 Found = INDEX_NONE;
	if (bHadFocus)
	{
		Found = Items.IndexOfByPredicate([FocusedId](const FTavroMenuItemView& Item) { return Item.Id == FocusedId; });
	}
	// Focus follows the Id, so an item moved from row 2 to row 1 keeps it. If the item is gone the
	// index is clamped: focus 3 with three items left becomes 2. Should a destructive item sit
	// there, the initial choice is used instead, so focus does not slide onto it by accident.
	if (Found != INDEX_NONE)
	{
		FocusIndex = Found;
	}
	else if (bWasEmpty)
	{
		FocusIndex = GetInitialFocus();
	}
	else
	{
		FocusIndex = Items.Num() > 0 ? FMath::Clamp(FocusIndex, 0, Items.Num() - 1) : 0;
		if (Items.IsValidIndex(FocusIndex) && Items[FocusIndex].bDestructive)
		{
			FocusIndex = GetInitialFocus();
		}
	}
	FocusWeights.Reset();
	FocusWeights.AddZeroed(Items.Num());
	if (FocusWeights.IsValidIndex(FocusIndex))
	{
		FocusWeights[FocusIndex] = 1.0f;
	}
	// These indexes belonged to the old list and could now name another item.
	HoverIndex = -1;
	PressedIndex = -1;
	PressedArrow = 0;
	bFocusYValid = false;
	bLayoutDirty = true;
	ItemStyleCache.Reset();
	MeasureItems();
	// Null during Construct, where the items are refreshed before the tree exists.
	if (PanelBox)
	{
		PanelBox->Invalidate(EInvalidateWidgetReason::Layout);
	}
}

// Prefers an enabled item that is not destructive, then a disabled one that is not, then row 0.
// With a disabled row, a destructive row and a plain enabled row, the result is 2. An empty list
// also gives 0, so callers check the index before using it.
int32 SZQMenuScreen::GetInitialFocus() const
{
	const int32 FirstUsable = Items.IndexOfByPredicate([](const FTavroMenuItemView& Item) { return Item.bEnabled && !Item.bDestructive; });
	if (FirstUsable != INDEX_NONE)
	{
		return FirstUsable;
	}
	const int32 FirstSafe = Items.IndexOfByPredicate([](const FTavroMenuItemView& Item) { return !Item.bDestructive; });
	return FirstSafe != INDEX_NONE ? FirstSafe : 0;
}

uint8 SZQMenuScreen::GetInitialInputMethod() const
{
	if (!Runtime)
	{
		return 0;
	}
	ULocalPlayer* const LivePlayer = Player.Get();
	uint8 Method = 0;
	if (const zq::Store* Store = ZQMenus::FindPlayerOrPrimary(*Runtime, LivePlayer))
	{
		// 2 stands for gamepad and 1 for keyboard; gamepad wins when both facts are true.
		Method = Store->Lookup("input.gamepad").IsTruthy() ? 2 : Store->Lookup("input.keyboard").IsTruthy() ? 1 : 0;
	}
	if (!LivePlayer || !Runtime->FindPlayerStore(LivePlayer))
	{
		return Method;
	}
	// The first local player, if allowed to edit shared values, keeps the answer of the facts. For
	// others the recorded device decides: a gamepad gives 2, and any other device turns a 2 into 1
	// but leaves 0 and 1 alone.
	if (!(Runtime->CanPlayerEditSharedValues(LivePlayer) && ZQInput::GetFirstLocalPlayer(LivePlayer->GetGameInstance()) == LivePlayer))
	{
		uint8 DeviceKind = 0;
		if (Runtime->GetInputService().FindUserDevice(LivePlayer->GetPlatformUserId().GetInternalId(), DeviceKind))
		{
			// The input service records 1 for a gamepad.
			Method = DeviceKind == 1 ? 2 : Method == 2 ? 1 : Method;
		}
	}
	if (ControllerId == -1 || !FSlateApplication::IsInitialized())
	{
		return Method;
	}
	const FSlateApplication& Slate = FSlateApplication::Get();
	// A Slate user who owns neither keyboard nor mouse gets 2 whatever was found above.
	return ControllerId == Slate.GetUserIndexForKeyboard() || ControllerId == Slate.GetUserIndexForMouse() ? Method : 2;
}

void SZQMenuScreen::HandleScreenChanged()
{
	bOpaqueBackdrop = Runtime && Runtime->GetScreen().bOpaqueBackdrop;
	if (Backdrop)
	{
		Backdrop->SetOpaque(bOpaqueBackdrop);
	}
	bLayoutDirty = true;
	if (ScaleRoot)
	{
		ScaleRoot->Invalidate(EInvalidateWidgetReason::Layout | EInvalidateWidgetReason::Prepass);
	}
}

void SZQMenuScreen::HandleRecipesReloaded()
{
	ResolveStyles(false);
	RefreshItems();
	// RefreshItems measures only when the items changed, but new styles can alter the sizes of
	// unchanged items too.
	MeasureItems();
	RebuildContent();
}

void SZQMenuScreen::HandleLookChanged()
{
	// Saved before ResolveStyles can overwrite them. A change in any of the three needs a new
	// tree; otherwise the standing widgets are restyled in place.
	const int32 OldHAlign = PanelHAlign;
	const int32 OldVAlign = PanelVAlign;
	const int32 OldJustify = TitleJustify;
	ResolveStyles(true);
	MeasureItems();
	if (OldHAlign == PanelHAlign && OldVAlign == PanelVAlign && OldJustify == TitleJustify)
	{
		ApplyTextStyles();
		ApplyBackdropStyle();
		if (ScaleRoot)
		{
			ScaleRoot->Invalidate(EInvalidateWidgetReason::Layout | EInvalidateWidgetReason::Paint);
		}
		return;
	}
	RebuildContent();
}

void SZQMenuScreen::HandleValuesChanged()
{
	const bool bNewReduceMotion = ZQUI::GetBoolSetting(Runtime.Get(), TEXT("access.reduce_motion"));
	const bool bNewHighContrast = ZQUI::GetBoolSetting(Runtime.Get(), TEXT("access.high_contrast"));
	// Other value changes end here, which spares the screen a rebuild for each setting edited.
	if (bNewReduceMotion == bReduceMotion && bNewHighContrast == bHighContrast)
	{
		return;
	}
	ResolveStyles(false);
	MeasureItems();
	RebuildContent();
}

void SZQMenuScreen::LoadTitleImage()
{
	const TSoftObjectPtr<UTexture2D> Reference = ZQMenus::GetTitleImage(Kind == 2 ? ETavroScreen::PauseMenu : ETavroScreen::MainMenu);
	UTexture2D* Texture = Reference.IsNull() ? nullptr : Reference.LoadSynchronous();
	if (!Texture)
	{
		return;
	}
	// The brush is not seen by garbage collection, so this strong pointer keeps the texture alive
	// for it.
	TitleTexture.Reset(Texture);
	TitleBrush = MakeShared<FSlateBrush>();
	TitleBrush->SetResourceObject(Texture);
	TitleBrush->ImageSize = FVector2D(FMath::Max(Texture->GetSizeX(), 1), FMath::Max(Texture->GetSizeY(), 1));
}

void SZQMenuScreen::UnbindPainters()
{
	// The paint boxes of the tree reach the screen only through the link, which now leads nowhere.
	if (PaintLink)
	{
		PaintLink->Screen = nullptr;
		PaintLink.Reset();
	}
}

void SZQMenuScreen::RebuildContent()
{
	if (ContentBox)
	{
		// The old tree is cut off before BuildContent runs, so boxes still held elsewhere cannot
		// paint through this screen.
		UnbindPainters();
		ContentBox->SetContent(BuildContent());
		++ContentRevision;
	}
	if (ScaleRoot)
	{
		ScaleRoot->Invalidate(EInvalidateWidgetReason::Layout | EInvalidateWidgetReason::Prepass);
	}
}

void SZQMenuScreen::Open()
{
	++OpenCount;
	OpenProgress = 0.0f;
	bOpening = true;
	bFocusYValid = false;
	PlaySound(FName(TEXT("open")), 1.0f);
}

void SZQMenuScreen::Close(TFunction<void()> InOnClosed)
{
	// The running animation goes on without a restart. Completions nest, so three calls run theirs
	// in the order made. With none waiting, a further call starts the close from 0 again.
	if (bClosing && OnClosed)
	{
		OnClosed = [First = MoveTemp(OnClosed), Second = MoveTemp(InOnClosed)]() {
			First();
			if (Second)
			{
				Second();
			}
		};
		return;
	}
	bClosing = true;
	CloseProgress = 0.0f;
	OnClosed = MoveTemp(InOnClosed);
}

void SZQMenuScreen::FocusForUser(int32 UserIndex)
{
	// Set before the attempt and whatever its outcome, so the request stands even when Slate is
	// not initialized yet.
	bFocusPending = true;
	FocusUser = UserIndex;
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().SetUserFocus(uint32(UserIndex), SharedThis(this), EFocusCause::SetDirectly);
	}
}

void SZQMenuScreen::PlaySound(FName Event, float Volume)
{
	// Recording comes before the mute test, so a muted screen still records its events.
	if (bRecordSounds)
	{
		RecordedSounds.Add(FString::Printf(TEXT("%s %.1f"), *Event.ToString(), Volume));
	}
	if (Sounds && !bMuteSounds)
	{
		Sounds->Play(Event, Volume);
	}
}
