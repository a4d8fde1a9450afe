// The settings menu widget: its construction, its widget tree, the frame step and the input it
// hands to its core.
#include "UI/SZQMenu.h"

#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQBackdrop.h"
#include "UI/SZQPaintBox.h"
#include "UI/SZQScaleRoot.h"
#include "UI/ZQAnim.h"
#include "UI/ZQMenuCore.h"
#include "UI/ZQMenuSkin.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScaleBox.h"
#include "Widgets/SOverlay.h"

namespace
{
	// Forwards Slate's construction, frame and input calls to an FZQMenuCore, which holds the
	// menu's state and builds the body, modal and toast parts of the tree. Construct creates the
	// core, fills it from the arguments and only then builds the tree, whose painters and
	// attributes read the core. Open and Close set the starting state of the animations, and Tick
	// passes each frame to the core. The methods that can be called without a core check for it,
	// and the event handlers then fall back to the base widget where its reply matters.
	constexpr float MenuFrameMaxStep = 0.1f;
}

// Core stays null until Construct, so a call before that takes the branches without a core.
SZQMenu::SZQMenu() = default;

SZQMenu::~SZQMenu()
{
	// The core was built with a reference to this widget, so it goes first, while the widget's
	// other members still exist.
	Core.Reset();
}

void SZQMenu::Construct(const FArguments& InArgs)
{
	// Destroys an earlier core before the next one is made; assignment alone would have both alive
	// while the new one is constructed.
	Core.Reset();
	Core = MakeUnique<FZQMenuCore>(*this);
	FZQMenuArgs Args;
	Args.Runtime = InArgs._Runtime;
	Args.ThemeId = InArgs._ThemeId;
	Args.InitialPage = InArgs._InitialPage;
	Args.bShowBackdrop = InArgs._bShowBackdrop;
	Args.bFullScreen = InArgs._bFullScreen;
	Args.bFixedDesign = InArgs._bFixedDesign;
	Args.Player = InArgs._Player;
	Args.ControllerId = InArgs._ControllerId;
	Args.OnScreenBack = InArgs._OnScreenBack;
	Args.OnPanelBack = InArgs._OnPanelBack;
	Args.bMuteSounds = InArgs._bMuteSounds;
	// Must come before BuildWidgetTree, which reads the backdrop and fixed-design flags and the
	// skin from the core.
	Core->InitFromArgs(Args);
	SetCanTick(true);
	// Keeps the menu out of Slate's cached painting, so animated values show without an
	// invalidation for each change.
	ForceVolatile(true);
	ChildSlot[BuildWidgetTree()];
	// Runs after the tree is in place, so the widgets the core points to, such as BodyOverlay and
	// PagePaint, already exist.
	Core->BindRuntimeEvents();
	Core->RefreshFonts();
}

// Stacks the layers from back to front: backdrop, page and body, modal layer, modal host, toasts.
// A later overlay slot is drawn over the earlier ones, so the order of the AddSlot calls decides
// what covers what. The widgets the core needs later are stored in its members on the way.
TSharedRef<SWidget> SZQMenu::BuildWidgetTree()
{
	FZQMenuCore& State = *Core;
	const TSharedRef<SOverlay> Root = SNew(SOverlay);
	if (State.bShowBackdrop)
	{
		Root->AddSlot()
		[
			SAssignNew(State.Backdrop, SZQBackdrop)
				.Visibility(EVisibility::HitTestInvisible)
				.Amount(State.BindAttribute<float>([](const FZQMenuCore& Menu) { return Menu.OpenAmount; }, 0.0f))
		];
		if (State.Skin->HasTheme())
		{
			State.Backdrop->SetStyle(FZQBackdropStyle::Read(State.Skin->GetResolvedTheme()));
		}
		// A fixed design never gets an opaque backdrop, whatever the screen settings say.
		State.Backdrop->SetOpaque(!State.bFixedDesign && State.Screen.bOpaqueBackdrop);
	}
	Root->AddSlot()
	[
		SAssignNew(State.BodyOverlay, SOverlay)
			.Visibility(EVisibility::SelfHitTestInvisible)
		+ SOverlay::Slot()
		[
			SAssignNew(State.PagePaint, SZQPaintBox)
				.Visibility(EVisibility::HitTestInvisible)
				.OnPaint(State.BindPainter(&FZQMenuCore::PaintPage))
		]
		+ SOverlay::Slot()
			.HAlign(HAlign_Left)
			.VAlign(VAlign_Top)
			.Padding(State.BindAttribute<FMargin>([](const FZQMenuCore& Menu) { return FMargin(Menu.Layout.Detail.X, Menu.Layout.Detail.Y, 0.0f, 0.0f); }, FMargin()))
		[
			State.BuildBody()
		]
	];
	// Render transforms on the body act about its centre; the default pivot would scale it towards
	// the top left corner.
	State.BodyOverlay->SetRenderTransformPivot(FVector2D(0.5, 0.5));
	Root->AddSlot()[State.BuildModalLayer()];
	Root->AddSlot()[SAssignNew(State.ModalHost, SOverlay)];
	Root->AddSlot()[State.BuildToastStack()];

	// A fixed design is laid out at 1920 x 1080 and scaled as a whole to fit: an area of 1280 x
	// 720 gives 2/3, and one of 2560 x 1080 gives 1 with 640 of the width left over.
	if (State.bFixedDesign)
	{
		return SNew(SScaleBox)
			.Stretch(EStretch::ScaleToFit)
		[
			SNew(SBox)
				.WidthOverride(1920.0f)
				.HeightOverride(1080.0f)
			[
				Root
			]
		];
	}
	// The scale function captures the link instead of the core and looks the core up on each call,
	// giving 0 when there is none.
	return SAssignNew(State.ScaleRoot, SZQScaleRoot)
		.SetScale([Link = State.GetLink()](float) {
			const FZQMenuCore* Menu = Link->Core;
			return Menu ? Menu->GetMenuScale() : 0.0f;
		})
	[
		Root
	];
}

// Restarts the opening from zero and plays its sound; the movement itself comes from the frames
// that follow. A fixed design skips the screen update and keeps its rows as they are unless they
// were already dirty.
void SZQMenu::Open()
{
	if (!Core)
	{
		return;
	}
	FZQMenuCore& State = *Core;
	if (State.Runtime && !State.bFixedDesign)
	{
		// The menu opens at the scale of the screen as it is now.
		State.Runtime->UpdateScreen();
		State.SyncScreenInfo();
	}
	State.bOpening = true;
	State.OpenT = 0.0f;
	State.OpenElapsed = 0.0f;
	State.CloseT = 0.0f;
	State.bSnapFocus = true;
	State.bSnapTabs = true;
	State.bSnapDetail = true;
	State.bRowsDirty = State.bRowsDirty || !State.bFixedDesign;
	++State.OpenCount;
	State.Sounds.Play(TEXT("open"), 1.0f);
}

// Starts the closing and keeps OnClosed for its end. Without a core there is nothing to animate,
// so the completion runs at once, before the call returns.
void SZQMenu::Close(TFunction<void()> OnClosed)
{
	if (!Core)
	{
		if (OnClosed)
		{
			OnClosed();
		}
		return;
	}
	FZQMenuCore& State = *Core;
	if (State.bClosing)
	{
		// A second completion runs after the first, once, when the close ends.
		if (!State.OnClosed)
		{
			State.OnClosed = MoveTemp(OnClosed);
		}
		else if (OnClosed)
		{
			// Both functions are moved into the new one, and the checks above ensure neither is
			// empty. Further calls nest: after completions A, B and C, First holds A and B, so
			// they run in the order of the calls.
			State.OnClosed = [First = MoveTemp(State.OnClosed), Second = MoveTemp(OnClosed)] {
				First();
				Second();
			};
		}
		return;
	}
	// Set before the clean-up below, so a Close made from within it joins the branch above instead
	// of starting over.
	State.bClosing = true;
	State.CloseT = 0.0f;
	State.OnClosed = MoveTemp(OnClosed);
	State.bNavRepeat = false;
	State.EndPointerInteractions();
	if (State.Runtime)
	{
		FZQInputService& Input = State.Runtime->GetInputService();
		ULocalPlayer* const LivePlayer = State.GetPlayer();
		// A key capture still waiting would otherwise take the next key press for a menu that is
		// going away.
		if (Input.IsCapturing(LivePlayer))
		{
			Input.CancelKeyCapture(LivePlayer);
		}
	}
	State.DismissDialog();
	State.Sounds.Play(TEXT("close"), 1.0f);
	// The menu stays visible for its closing animation but no longer takes the mouse.
	SetVisibility(EVisibility::HitTestInvisible);
}

void SZQMenu::FocusForUser(int32 User)
{
	if (Core)
	{
		Core->FocusForUser(User);
	}
}

void SZQMenu::CancelPendingFocus()
{
	if (Core)
	{
		Core->CancelPendingFocus();
	}
}

// Without a core the answer is false, the same as for a back that was not handled.
bool SZQMenu::HandleBack()
{
	return Core ? Core->Back() : false;
}

void SZQMenu::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	// The core advances by this step, not by InDeltaTime; MenuFrameMaxStep is handed over as the
	// limit for a single frame.
	const float Step = ZQAnim::StepDelta(LastTickTime, MenuFrameMaxStep);
	if (Core)
	{
		Core->UpdateFrame(AllottedGeometry, InCurrentTime, Step);
	}
}

FReply SZQMenu::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	// The core's reply is final: the base widget is asked just when there is no core, and the same
	// holds for the other handlers that return a reply.
	return Core ? Core->HandleKeyDown(InKeyEvent) : SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

FReply SZQMenu::OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	return Core ? Core->HandleKeyUp(InKeyEvent) : SCompoundWidget::OnKeyUp(MyGeometry, InKeyEvent);
}

FReply SZQMenu::OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent)
{
	return Core ? Core->HandleAnalog(InAnalogInputEvent) : SCompoundWidget::OnAnalogValueChanged(MyGeometry, InAnalogInputEvent);
}

FReply SZQMenu::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return Core ? Core->HandleMouseButtonDown(MyGeometry, MouseEvent) : SCompoundWidget::OnMouseButtonDown(MyGeometry, MouseEvent);
}

FReply SZQMenu::OnMouseButtonDoubleClick(const FGeometry& InMyGeometry, const FPointerEvent& InMouseEvent)
{
	// Slate reports the second press of a quick pair as a double click, so it is passed on as an
	// ordinary press; otherwise fast clicking would lose every other one.
	return OnMouseButtonDown(InMyGeometry, InMouseEvent);
}

FReply SZQMenu::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return Core ? Core->HandleMouseButtonUp(MyGeometry, MouseEvent) : SCompoundWidget::OnMouseButtonUp(MyGeometry, MouseEvent);
}

FReply SZQMenu::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return Core ? Core->HandleMouseMove(MyGeometry, MouseEvent) : SCompoundWidget::OnMouseMove(MyGeometry, MouseEvent);
}

void SZQMenu::OnMouseLeave(const FPointerEvent& MouseEvent)
{
	SCompoundWidget::OnMouseLeave(MouseEvent);
	if (Core)
	{
		Core->ClearHover();
	}
}

FReply SZQMenu::OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return Core ? Core->HandleMouseWheel(MyGeometry, MouseEvent) : SCompoundWidget::OnMouseWheel(MyGeometry, MouseEvent);
}

FCursorReply SZQMenu::OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const
{
	return Core ? Core->HandleCursorQuery(CursorEvent) : SCompoundWidget::OnCursorQuery(MyGeometry, CursorEvent);
}

FNavigationReply SZQMenu::OnNavigation(const FGeometry& /*MyGeometry*/, const FNavigationEvent& /*InNavigationEvent*/)
{
	// Stops Slate's own navigation, which could otherwise move the focus to a widget of its choice
	// on arrow keys, Tab or the stick.
	return FNavigationReply::Stop();
}

void SZQMenu::OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent)
{
	SCompoundWidget::OnMouseCaptureLost(CaptureLostEvent);
	if (Core)
	{
		// When capture is lost the matching button release may never arrive, so a drag or press in
		// progress has to end here.
		Core->EndPointerInteractions();
	}
}
