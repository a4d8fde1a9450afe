// The state behind the settings menu: the pages and rows it shows for one local player, focus,
// animation and input state, the layout, the runtime's events and requests it follows, and the
// widgets of its tree that it talks to. The widget SZQMenu owns one and forwards to it.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Input/CursorReply.h"
#include "Input/Reply.h"
#include "Layout/Geometry.h"
#include "Layout/Margin.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroSettingsScreenTypes.h"
#include "Types/SlateEnums.h"
#include "Templates/Function.h"
#include "UI/ZQHitRegion.h"
#include "UI/ZQInputDeviceTracker.h"
#include "UI/ZQMenuArgs.h"
#include "UI/ZQMenuLayout.h"
#include "UI/ZQMenuRow.h"
#include "UI/ZQMenuSounds.h"
#include "UI/ZQPageDraws.h"
#include "UI/ZQTextMeasureKey.h"
#include "UI/ZQTextPaint.h"
#include "UObject/WeakObjectPtr.h"
#include "Views/ZQPageViews.h"
#include "ZQMotion.h"
#include "ZQValue.h"

#include <string>

class FSlateRect;
class FSlateWindowElementList;
class FZQMenuCore;
class FZQMenuSkin;
class FZQRuntime;
class SBox;
class SHorizontalBox;
class SOverlay;
class STextBlock;
class SVerticalBox;
class SWidget;
class SZQBackdrop;
class SZQDialog;
class SZQPaintBox;
class SZQPreview;
class SZQScaleRoot;
class SZQToastStack;
class ULocalPlayer;
struct FAnalogInputEvent;
struct FGeometry;
struct FKeyEvent;
struct FPointerEvent;
struct FZQGlyphStyle;
struct FZQToggleLook;
struct FZQRowPass;
struct FZQStripPass;
struct FZQTextStyle;

// The cost panel's figures at one pane width.
struct FZQCostPanelMetrics
{
	float RowHeight = 0.0f;
	float IconWidth = 0.0f;
	float LabelWidth = 0.0f;
	float SegmentWidth = 0.0f;
	float Gap = 0.0f;
	float BarsWidth = 0.0f;
	float LevelWidth = 0.0f;
	// Bars and level go under the label.
	bool bStacked = false;
};

// The detail pane's own texts as looked up for one build of the rows (a new culture rebuilds
// them), so that painting asks the runtime for none.
struct FZQDetailTexts
{
	int64 Generation = -1;
	FText Changed;
	FText Pending;
	FText RestartRequired;
	FText ReasonPrefix;
	FText LockedReason;
	FText CostTitle;
	// GPU, VRAM, CPU; levels 0 to 3.
	FText CostRows[3];
	FText CostLevels[4];
	FText DefaultKey;
};

// What every callable bound into the menu's widget tree reaches the core through. The teardown
// empties it, so a tree widget that outlives the menu reads its default and draws nothing.
struct FZQMenuCoreLink
{
	FZQMenuCore* Core = nullptr;
};

// What a styled text is cached under: the text (shared, never copied) and the style facts that
// change how it is shown, as whole numbers. Cheap to make and hash for every label of a frame.
struct FZQStyledTextKey
{
	FText Text;
	int32 Font = 0;
	int32 Size = 0;
	int32 Width = 0;
	int32 Tracking = 0;
	bool bUpper = false;

	// Size to a tenth, width to the unit and tracking to a thousandth.
	static FZQStyledTextKey Make(const FText& Text, const FZQTextStyle& Style, float MaxWidth);
	bool operator==(const FZQStyledTextKey& Other) const;
	friend uint32 GetTypeHash(const FZQStyledTextKey& Key) { return Key.Hash; }

	uint32 Hash = 0;
};

// A named pointer target of the last page paint, such as "tabs|start".
struct FZQNamedRegion
{
	FString Name;
	FZQMenuRect Rect;
};

// One visible row of a list paint: its row, rectangle and opacity, and the geometry it draws
// with (the list's, scaled about the row's centre while it is pressed).
struct FZQRowPlacement
{
	int32 Row = -1;
	FZQMenuRect Rect;
	float Opacity = 1.0f;
	FGeometry Geometry;
	// The row's record, found once per paint; valid only while that paint lasts.
	const FZQValueState* State = nullptr;
};

// One button of the inline modal.
struct FZQModalButton
{
	FText Label;
	// "keep", "revert", "swap", "replace" or "cancel".
	FName Id;
	bool bPrimary = false;
};

// One prompt of the prompts bar or of the inline modal's prompt row.
struct FZQPrompt
{
	// One or two keys: held inline, so a frame's prompts cost no allocation.
	TArray<FKey, TInlineAllocator<2>> Keys;
	FText Label;
	// What a click does ("reset", "info", "reset_page", "apply", "back", "cancel", "select"); none.
	FName Action;
	// Which prompt this is when the bar shrinks; none for the modal's prompts.
	FName Id;
	bool bClickable = false;
	bool bShowLabel = true;
};

class FZQMenuCore
{
public:
	explicit FZQMenuCore(SWidget& InOwner);
	// The teardown: runtime events unbound, a capture or dialog of this menu ended, the tree cut
	// off, the published menu facts set back.
	~FZQMenuCore();
	FZQMenuCore(const FZQMenuCore&) = delete;
	FZQMenuCore& operator=(const FZQMenuCore&) = delete;

	// ---- Construction and the frame ----

	void InitFromArgs(const FZQMenuArgs& Args);
	// One frame at the engine's time; Step is the frame step (at most 0.1 s).
	void UpdateFrame(const FGeometry& Geometry, double Time, float Step);
	void TickAnimations(float Step);

	// ---- The widget tree ----

	// The detail area, made once; keeps the references of its widgets.
	TSharedRef<SWidget> BuildBody();
	// Moves the cost pane, the default-key pane and the preview box between the narrow and the
	// wide homes.
	void SetWideLayout(bool bInWide);
	// An attribute that asks the core while it lives, else gives Default.
	template <typename ResultType, typename GetterType>
	TAttribute<ResultType> BindAttribute(GetterType Getter, ResultType Default) const
	{
		return TAttribute<ResultType>::CreateLambda([Link = Link, Getter, Default]() -> ResultType {
			const FZQMenuCore* Core = Link->Core;
			return Core ? Getter(*Core) : Default;
		});
	}
	// A paint callable of a paint box that draws through a core function while the core lives.
	using FCorePainter = int32 (FZQMenuCore::*)(const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32) const;
	TFunction<int32(const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32)> BindPainter(FCorePainter Painter) const;
	TFunction<FVector2D(float)> BindSize(FVector2D (FZQMenuCore::*Size)() const) const;
	const TSharedRef<FZQMenuCoreLink>& GetLink() const { return Link; }

	// ---- Rows ----

	void BuildRows(bool bKeepScroll);
	FZQValueState& FindOrAddValueState(const FString& RowId);
	int32 FindRowForSetting(const FZQSettingView& View) const;
	const FZQSettingView* GetFocusedSettingView() const;
	int32 FirstFocusableRow() const;
	// From when nothing is found; -1 for an empty list.
	int32 NextFocusableRow(int32 From, int32 Step, bool bWrap) const;
	// "error", and a shake of a valid row.
	void ShakeRow(int32 RowIndex);
	void NoteValueChange(const FZQSettingView& View, int32 Direction);
	bool IsValidRow(int32 RowIndex) const { return Rows.IsValidIndex(RowIndex); }
	// A key-binding row whose keys differ from its defaults.
	static bool AreBindingsChanged(const FZQSettingView& View);

	// ---- Layout and row operations ----

	void ComputeLayout(FVector2f ViewportSize);
	// Row, section and gap figures and the margin, from the look's parts; the prompts bar height.
	void MeasureLayoutBasics(FZQMenuLayout& OutLayout, bool bDense, float& PromptsHeight) const;
	// The height of "Ag" in the text style at scale 1.
	float MeasureStyleTextHeight(const FZQTextStyle& Style) const;
	// The key-binding and choice columns, the value-column scale, the label and note line heights,
	// each row's place, height and reason lines; the content height.
	void MeasureRowColumns();
	void FocusRow(int32 RowIndex, bool bSnap, bool bSound, bool bQuiet, bool bScroll);
	float ScrollTargetForRow(int32 RowIndex) const;
	void ScrollToFocused(bool bSnap);
	// Details on demand opened or closed; false when nothing changed.
	bool SetDetailOpen(bool bOpen, bool bSound);
	// A setting row back to its default: toggles, sliders and choices through the runtime.
	void ResetRow(int32 RowIndex);
	// A slider row set from the pointer's x in the row's space, along its track as last painted.
	void DragSlider(int32 RowIndex, float PointerX, bool bTick);
	// A held direction key repeats focus moves from 0.35 s on.
	void StartNavRepeat(const FKey& Key, uint8 Direction);
	// The key slots a binding row shows: its own and the page's count, at least 1.
	int32 GetKeySlotCount(const FZQSettingView& View) const;
	// The widest of "On", "Off" and the view's value text in the value style, plain and focused.
	float MeasureToggleLabel(const FZQSettingView& View) const;
	// 0 when no scale of the menu's own applies.
	float GetMenuScale() const;
	// The region of the last page paint under the screen position, the last painted on top;
	// false before the page's first paint and where there is none.
	bool HitTest(const FVector2D& ScreenPosition, FZQHitRegion& OutRegion) const;
	float GetListViewportHeight() const { return Layout.List.H; }
	float GetMaxScroll() const { return FMath::Max(0.0f, ContentHeight - GetListViewportHeight()); }

	// ---- Runtime events, requests and menu facts ----

	void BindRuntimeEvents();
	void SyncRuntimeRequests();
	void RefreshPages();
	void RefreshCurrentPage();
	void SyncScreenInfo();
	void RequestScreenUpdate();
	void RefreshAccessibility();
	// The player's value or fact, else the runtime's fact; none without a runtime.
	zq::Value ReadFact(const std::string& Name) const;
	void SetMenuFact(const FString& Name, const zq::Value& Value);
	bool IsPrimaryMenuPlayer() const;
	// True for a true fact of that name, else the truth of the setting's value.
	bool ReadAccessFlag(const FString& Name) const;
	// After a relayout: menu.compact and menu.detail_on_demand when they changed.
	void PublishMenuFacts();
	// The menu's player while it lives; null for none or a player that has gone.
	ULocalPlayer* GetPlayer() const;

	// ---- Texts and toasts ----

	FText GetText(const FString& Key, const FString& Default) const;
	// Kind as ETavroToastKind: 0 info, 1 success, 2 warning, 3 error.
	void ShowToast(const FText& Text, uint8 Kind);
	void ShowActionResultToast(const FString& Action);

	// ---- The look ----

	// The theme chosen (the menu's, the project's, "noir", "base", the first) and the skin rebuilt
	// for it; a same-look palette change fades in an editor-hosted runtime. Sounds, backdrop, the
	// toast stack and the text blocks follow.
	void ApplyLook(bool bCrossFade);
	// The full text styles of the text blocks; the measure cache emptied and the pane refreshed.
	void RefreshFonts();
	// Only the colours of the text blocks and the backdrop, while a cross-fade runs.
	void RefreshTextStyles();
	void ApplyTextStyleToBlock(STextBlock& Block, const FZQTextStyle& Style, float LineHeight) const;

	// ---- Text measurement ----

	// The height of the text in a text block of the style at the line-height percentage, wrapped
	// at WrapWidth (0: no wrapping) and laid out at DetailScale; cached.
	float MeasureTextBlock(const FText& Text, const FZQTextStyle& Style, float LineHeight, float WrapWidth) const;
	// The narrowest width up to MaxWidth at which the text keeps the lines it takes at MaxWidth,
	// plus 4, so that its lines come out even; cached.
	float GetBalancedWrapWidth(const FText& Text, const FZQTextStyle& Style, float LineHeight, float MaxWidth) const;

	// ---- Detail pane ----

	// The pane's texts and preview for the focused row; the preview widget is made again only for
	// another preview or when forced.
	void RefreshDetailPane(bool bForce);
	// The reading measure and layout scale followed, the band's growth stepped, the body's scale fitted.
	void UpdateDetailPane(float Step);
	// The height of the view's detail content at body scale BodyScale.
	float MeasureDetailHeight(const FZQSettingView& View, float BodyScale, bool bIncludePreview) const;
	// The largest description scale (never below 18 units) at which the view's detail fits the
	// height; decides bPreviewFits.
	float FitDetailTextScale(const FZQSettingView& View, float AvailableHeight, bool bDecidePreviewFirst);
	float FindDetailTextScale(const FZQSettingView& View, float AvailableHeight, float MinScale, bool bIncludePreview) const;
	// The description's font at the scale, and the height of one of its lines.
	void RefreshDetailFont(float Scale);
	// The band grown upward over the list by its animated growth.
	void UpdateDetailBand();
	FZQCostPanelMetrics MeasureCostPanel(float PaneWidth) const;
	int32 PaintDetailBadge(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FText& Text, uint8 Marker, float& X) const;
	// The detail text's width for the view (null: none), at least 40.
	float GetDetailContentWidth(const FZQSettingView* View) const;
	float GetFocusedDetailWidth() const;
	FVector2D GetCostPanelSize(const FZQSettingView& View) const;
	FVector2D GetDefaultLineSize(const FZQSettingView& View) const;
	float GetFocusedRowExtraHeight(const FZQSettingView& View, bool bWithPreview) const;
	// "Ag" in the badge style plus 10, at least 32.
	float GetDetailLineHeight() const;
	// The default-keys line's height at the width; the label's width and each chip's rectangle.
	float MeasureDefaultLine(const FZQSettingView& View, float Width, float& OutLabelWidth, TArray<FZQMenuRect>* OutChips) const;
	// Negative figures (255 among them) are absent.
	static bool HasCostFigure(const FZQSettingView& View);
	static bool HasDefaultKeys(const FZQSettingView& View);
	static bool HasPreview(const FZQSettingView& View);
	bool ShowsReason(const FZQSettingView& View) const;
	const FZQDetailTexts& GetDetailTexts() const;
	// FitDetailTextScale for the focused view, asked again only when the row, its build, the
	// height, the text width, the layout scale, the arrangement or the look moved.
	float FitFocusedDetail(const FZQSettingView& View, float AvailableHeight);

	// ---- Opening, closing and transitions (least forms) ----

	void ApplyTransitions();
	void TickModalAnimations(float Step);

	// ---- Inline modal and dialogs ----

	TSharedRef<SWidget> BuildModalLayer();
	void OpenInlineModal(uint8 Kind, const FString& RowId);
	void UpdateInlineModalTexts();
	// Kind 0, no row, no hovered or pressed button; the buttons stay for the fade-out.
	void ClearInlineModal();
	// The modal's button of that index: keep or revert the display, answer a conflict, cancel.
	void PressInlineModalButton(int32 Index);
	// Back in the inline modal: a capture cancelled, else its revert or cancel button pressed.
	void BackOutOfInlineModal();
	// The inline modal's measures and paint callbacks.
	float GetModalWidth() const;
	FMargin GetModalPadding() const;
	// The modal's width less its side padding.
	float GetModalContentWidth() const;
	// (0, 0, indicator width + 24, 0) for a centred title beside an indicator, so it stays centred.
	FMargin GetModalTitleInset() const;
	FVector2D GetModalIndicatorSize() const;
	float GetModalTitleWrapWidth(bool bWithIndicator) const;
	// The title's balanced wrap width within GetModalTitleWrapWidth; 0 without a title block.
	float MeasureModalTitleWrapWidth() const;
	// Measures the open modal's title again; a width that moved re-lays out the modal box.
	void RefreshModalTitleWrap();
	float GetModalBodyWrapWidth() const;
	TArray<float> MeasureModalButtons() const;
	bool MustStackModalButtons() const;
	FVector2D GetModalButtonRowSize() const;
	FVector2D GetModalPromptsSize() const;
	int32 PaintModalDim(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	int32 PaintModalFrame(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	int32 PaintModalIndicator(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	int32 PaintModalButtons(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	int32 PaintModalPrompts(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	TSharedRef<SWidget> BuildToastStack();
	void OpenDialog(uint8 Kind, const FString& RowId, const FString& ActionId);
	FTavroDialogSpec GetDialogTexts(uint8 Kind, const FString& RowId) const;
	void HandleDialogAnswer(int32 Serial, FName ButtonId);
	void CloseModal();
	// The open dialog goes without an answer: state cleared, serial counted, the player's screen
	// dialog closed.
	void DismissDialog();
	void AskResetPage();
	// Back with nothing else open: leaves the menu, asking first when needed.
	void LeaveOrClose();
	// After apply or discard on leaving: the restart notice once, else the menu closes.
	void FinishLeave();
	// "back" and the host's back callback.
	void CloseMenu();
	bool ShouldShowInfoPrompt() const;

	// ---- Focus, the input method and the pointer ----

	// Keyboard focus of the menu for a Slate user (at least 0); bFocusPending while not taken.
	void FocusForUser(int32 User);
	// The frame stops asking for the focus that Slate refused.
	void CancelPendingFocus() { bFocusPending = false; }
	// Publishes the tracker's method as the input facts; hover ends unless the mouse leads.
	void SetInputDevice();
	// The gamepad that sent the last event: its pad family is looked up once per device change.
	void NoteGamepadDevice(FInputDeviceId Device, bool bForce);

	// ---- Actions ----

	// 1 up, 2 down, 3 left, 4 right, 5 page up, 6 page down, 7 first, 8 last.
	void MoveFocus(uint8 Action, bool bRepeat);
	// A step of a value row (a key slot on a binding row); a repeat never wraps a choice.
	void AdjustValue(int32 RowIndex, int32 Step, bool bRepeat);
	// The next option from the current one that is available and no fallback; -1 when none.
	int32 NextSelectableOption(const FZQSettingView& View, int32 Step, bool bWrap) const;
	void Confirm(int32 RowIndex, bool bFromPointer);
	void SwitchPage(int32 PageIndex, int32 Direction);
	// Closes what is open on top (dialog, inline modal), else leaves; false without a runtime or
	// while closing.
	bool Back();
	void ApplyPending();
	void ResetPage();

	// ---- Keys and sticks ----

	FReply HandleKeyDown(const FKeyEvent& KeyEvent);
	FReply HandleKeyUp(const FKeyEvent& KeyEvent);
	FReply HandleAnalog(const FAnalogInputEvent& AnalogEvent);
	// The inline modal's keys; every key is the modal's.
	bool HandleModalKeyDown(const FKeyEvent& KeyEvent, EUINavigationAction Action);
	// A key for the capture waiting for one; every key is the capture's.
	bool HandleCaptureResult(const FKeyEvent& KeyEvent);
	void MoveModalButtonFocus(int32 Step);
	FReply HandleMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& PointerEvent);
	FReply HandleMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& PointerEvent);
	FReply HandleMouseMove(const FGeometry& Geometry, const FPointerEvent& PointerEvent);
	FReply HandleMouseWheel(const FGeometry& Geometry, const FPointerEvent& PointerEvent);
	FCursorReply HandleCursorQuery(const FPointerEvent& PointerEvent) const;
	// The inline modal's pointer: its buttons and prompts; every press is the modal's.
	FReply HandleModalMouseDown(const FPointerEvent& PointerEvent);
	FReply HandleModalMouseUp(const FPointerEvent& PointerEvent);
	// Keeps the menu's scale while a press or drag runs, so the rows do not move under the pointer.
	void HoldMenuScale(const FGeometry& Geometry);
	// The pointer left the menu, or its capture was lost.
	void ClearHover();
	void EndPointerInteractions();

	// ---- The page painters ----

	// The page area's paint callback: layout on a size change, panel, ornaments, header, rail or
	// tabs, the lists of the page change, the prompts bar.
	int32 PaintPage(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	// The page without its lists and prompts bar: the frame's regions cleared, layout on a size
	// change, panel, ornaments, header, rail or tabs. Returns the layer above them.
	int32 PaintPageChrome(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer) const;
	int32 PaintHeader(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity);
	int32 PaintOrnaments(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQMenuRect& Rect, float Opacity) const;
	// The progress eased by the theme's motion of that name; overshooting curves ease as out_cubic
	// under reduce motion.
	float EaseMotion(const std::string& MotionName, float Progress, uint8 DefaultCurve) const;
	int32 PaintRail(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity);
	int32 PaintTabs(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity);
	// A page's icon, or without one its first letter, centred on the point.
	int32 PaintPageIcon(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, int32 Page, FVector2f Centre, float Size, const FZQTextStyle& TextStyle,
		float Opacity) const;
	// The tabs' widths as measured in the selected tab style; the total with the gaps.
	void MeasureTabWidths(bool bCompact, TArray<float>& OutWidths, float& OutTotal) const;
	float GetTabSidePadding() const;
	// A row list shifted by the slide offset at the opacity; hit regions only when interactive.
	int32 PaintStaggeredList(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const TArray<FZQMenuRow>& InRows, const TArray<FZQSettingView>& InViews,
		float InScroll, float Opacity, FVector2f SlideOffset, bool bInteractive) const;
	// The glyph style of the theme's prompt, glyph and keycap parts at the size; 0 or less takes the
	// theme's glyph size.
	FZQGlyphStyle MakeGlyphStyle(float Size) const;
	// The restart-required mark centred on the point; returns the next layer.
	int32 PaintRestartMarker(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, FVector2f Centre, float Size, const FLinearColor& Colour) const;
	int32 PaintPromptsBar(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity) const;
	// ---- The prompts bar and the modal's prompt row ----
	static void AddPrompt(TArray<FZQPrompt>& List, std::initializer_list<FKey> Keys, const FText& Label, FName Id, FName Action, bool bClickable);
	void GetPrompts(TArray<FZQPrompt>& OutList) const;
	void GetModalPrompts(TArray<FZQPrompt>& OutList) const;
	// The bar's prompts ordered for its alignment and fitted to its width.
	void BuildPromptBar(TArray<FZQPrompt>& OutList) const;
	// Drops labels, then prompts, until the row fits the width; Back always stays.
	void FitPrompts(TArray<FZQPrompt>& List, float Width) const;
	float MeasurePrompts(const TArray<FZQPrompt>& List, float& OutHeight) const;
	// 0 left, 1 centre, 2 right.
	uint8 GetPromptAlignment() const;
	// One row of prompts in the rectangle; clickable prompts go to the regions.
	int32 PaintPromptRow(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const TArray<FZQPrompt>& List, const FZQMenuRect& Rect, uint8 Align,
		float Opacity, TArray<FZQHitRegion>& OutRegions) const;
	bool HasRowDetails() const;
	// The prompt texts, looked up once per compile of the recipes.
	const FText& GetPromptText(uint8 Which) const;
	// The pad family of the prompts: the device in use and the menu's glyph family setting.
	uint8 GetPromptGlyphFamily() const;
	// The text as the style shows it (case applied), shortened with an ellipsis to the width when
	// it is above 0; cached by text, style and width.
	FText GetStyledText(const FText& Text, const FZQTextStyle& Style, float MaxWidth) const;
	// The item callbacks of the rail and the tab strip, for one clipped band at its opacity.
	void PaintRailItems(FZQStripPass& Pass, const FZQMenuRect& Clip, float Opacity) const;
	void PaintTabItems(FZQStripPass& Pass, const FZQMenuRect& Clip, float Opacity) const;
	// The width of a label as shown, cached like the styled texts.
	float MeasureLabelWidth(const FText& Text, const FZQTextStyle& Style) const;
	// The width kept at each end of the tab strip for its page keys: the wider glyph plus 24.
	float MeasureTabGlyphZone(const FKey& PreviousKey, const FKey& NextKey, uint8 Family, const FZQGlyphStyle& Style) const;
	// Draws a text GetStyledText gave: its case is applied already, so the draw leaves it be.
	void DrawShownText(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, const FText& Shown,
		const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale, float Opacity) const;
	// An added name replaces the region of the same name, letter case aside.
	void AddNamedRegion(const FString& Name, const FZQMenuRect& Rect) const;
	const FZQNamedRegion* FindNamedRegion(const FString& Name) const;

	// ---- Row measures and the row painters ----

	// The width a binding chip's content needs: the key's glyph or label, "Unbound" for no key.
	float MeasureBinding(const FKey& Key, uint8 RowDevice, float ChipHeight) const;
	// The pad family a key is drawn in: the menu's for a gamepad row or key, else the keyboard's.
	uint8 GetKeyGlyphFamily(const FKey& Key, uint8 RowDevice) const;
	// The natural width of a view's value column by its kind, before the value-column scale.
	float MeasureValueWidth(const FZQSettingView& View) const;
	// True when the choice shows as a segmented control, with each option's segment width.
	bool MeasureChoiceSegments(const FZQSettingView& View, TArray<float>& OutWidths) const;
	// The cost mark's width on a row.
	float GetRowCostWidth() const;
	float GetValueCellWidth(const FZQSettingView& View, float RowWidth, uint32 States) const;
	float GetRowLabelWidth(const FZQSettingView& View, float RowWidth, uint32 States, float LabelOffset, float ValueWidth) const;
	// A disabled or locked row's reason in at most two balanced lines, when the rows show facts.
	TArray<FText> WrapRowReason(const FZQSettingView& View, float AvailableWidth) const;
	// The height of "Ag" in the style at scale 1, cached beside the label widths (so emptied with
	// them) under a width of -1.
	float MeasureLineHeight(const FZQTextStyle& Style) const;
	// The reading measure of a text style: the width of about 80 average characters.
	float MeasureSampleHelp(const FZQTextStyle& Style) const;
	FText GetBindingSlotLabel(int32 Slot) const;
	FZQTextStyle MakeNoteTextStyle(const FZQTextStyle& LabelStyle) const;
	// The first step from Start towards the label colour that reads over every possible backdrop.
	FLinearColor GetNoteTextColor(const FLinearColor& Start, uint32 States, float Hover, float Focus, float Press) const;
	// A row's hint target of the last paint by "<setting id>|note", "|lock", "|restart" or "|cost";
	// false when that row drew none.
	bool FindHintRegion(const FString& Key, FZQMenuRect& OutRect) const;
	// The cost level a row shows, 0..3.
	int32 GetRowCostLevel(const FZQSettingView& View) const;

	// One band of the row list: boxes, the focus decoration, each row's content, one region per row.
	void PaintRowList(FZQRowPass& Pass, const FZQMenuRect& Clip, float Opacity) const;
	int32 PaintRow(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, int32 RowIndex, const FZQMenuRow& Row, const FZQSettingView& View,
		const FZQMenuRect& RowRect, const FZQValueState* ValueState, float Opacity, bool bInteractive) const;
	int32 PaintToggleControl(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQSettingView& View, const FZQMenuRect& ValueRect,
		const FZQValueState* ValueState, uint32 States, float Focus, float Opacity, int32 RowIndex, bool bInteractive) const;
	// Reads a toggle's look for the cell's states, on or off, focus weight and height.
	void ResolveToggleLook(FZQToggleLook& Out, uint32 States, bool bOn, float Focus, float CellHeight) const;
	int32 PaintChoiceControl(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQSettingView& View, const FZQMenuRect& ValueRect,
		const FZQValueState* ValueState, uint32 States, float Focus, float Opacity, int32 RowIndex, bool bInteractive) const;
	int32 PaintSliderControl(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQSettingView& View, const FZQMenuRect& ValueRect,
		const FZQValueState* ValueState, uint32 States, float Focus, float Opacity, int32 RowIndex, bool bInteractive) const;
	int32 PaintBindingColumns(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQSettingView& View, const FZQMenuRect& ValueRect,
		const FZQValueState* ValueState, uint32 States, float Focus, float Opacity, int32 RowIndex, bool bInteractive) const;
	// One key slot's chip; returns Layer + 2.
	int32 PaintKeyChip(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FKey& Key, uint8 RowDevice, const FZQMenuRect& ChipRect, uint32 States,
		float Opacity) const;
	// The show_value text of a toggle, ending 14 units before the control's left edge.
	void PaintToggleValueLabel(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQSettingView& View, const FZQMenuRect& ValueRect,
		float ControlLeft, const FZQTextStyle& Style, float Opacity) const;
	// A choice position dot of the theme's dot_shape.
	void PaintChoiceDot(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, bool bDiamond, bool bSquare, FVector2f Centre, float Size,
		const FLinearColor& Colour) const;
	int32 PaintRowFocus(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQMenuRect& RowRect, float Opacity) const;
	// The focus frame's look, read again when the look changes.
	const FZQFocusLook& KeepFocusLook() const;
	// Returns Layer + 3. The alternate caller marks controls rather than rows.
	int32 PaintFocusDecoration(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQMenuRect& Rect, float Opacity, const FLinearColor& Colour,
		bool bAlternate) const;
	// Returns Layer + 2.
	int32 PaintGroupHeader(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQMenuRect& RowRect, const FText& Label, float Opacity) const;
	int32 PaintSectionHeader(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQMenuRect& RowRect, const FText& Label, float Opacity) const;
	// The change marker; Layer + 1, or Layer when nothing is drawn.
	int32 PaintRowMarkers(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, FVector2f Centre, bool bPending, float Progress, float Opacity) const;
	// The cost meter after a focused row's label; Layer + 1, or Layer when nothing is drawn.
	int32 PaintVramBar(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, FVector2f Position, const FZQSettingView& View, const FLinearColor& IconColour,
		const FLinearColor& OnColour, const FLinearColor& OffColour, float Opacity) const;

	// ---- Paint callbacks and measures of the tree ----

	int32 PaintDetailBackground(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	int32 PaintDetailBadges(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	int32 PaintCostPanel(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	int32 PaintDefaultLine(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	FVector2D GetFocusedCostSize() const;
	FVector2D GetFocusedDefaultLineSize() const;
	FVector2D GetChangeBadgeSize() const;
	float GetPreviewHeight() const;
	float GetDetailWrapWidth() const;
	// The height left for the description; -1 for no limit.
	float GetDetailBodyHeight() const;
	FMargin GetDetailPadding() const;
	EVisibility GetDetailTextVisibility() const;
	// What the visibilities of the detail parts ask of the focused row's view.
	bool FocusedHasCost() const;
	bool FocusedHasDefaultKeys() const;
	bool FocusedShowsReason() const;
	bool FocusedHasPreview() const;

	// ---- State ----

	// The menu widget; the core reaches it only as a widget.
	SWidget* Owner = nullptr;
	TSharedPtr<FZQRuntime> Runtime;
	FString ThemeId;
	FString InitialPageId;
	bool bShowBackdrop = true;
	bool bFullScreen = true;
	bool bFixedDesign = false;
	FSimpleDelegate OnScreenBack;
	FSimpleDelegate OnPanelBack;
	TWeakObjectPtr<ULocalPlayer> Player;
	// A player was given: one that has gone is told apart from none.
	bool bHasPlayer = false;
	int32 ControllerId = -1;
	TSharedRef<FZQMenuSkin> Skin;
	FZQFontResolver FontResolver;
	FZQMenuSounds Sounds;
	bool bMuteSounds = false;
	bool bReduceMotion = false;
	bool bHighContrast = false;
	// "input.glyphs" when the model declares it.
	FString GlyphsSettingId;
	FString GlyphFamilyName = TEXT("auto");
	uint8 GlyphFamily = 1;
	int32 ControllerIndex = -1;
	double NextGlyphCheckTime = 0.0;
	FZQInputDeviceTracker DeviceTracker;
	bool bNavRepeat = false;
	FKey NavRepeatKey;
	uint8 NavRepeatDir = 0;
	double NextNavRepeatTime = 0.0;
	int32 NavRepeatCount = 0;
	bool bAdjustRepeat = false;
	int32 AdjustRepeatRow = -1;
	FString AdjustRepeatRowId;
	int32 AdjustRepeatDir = 0;
	double NextAdjustRepeatTime = 0.0;
	FZQPageList PageList;
	FString CurrentPageId;
	int32 CurrentPageIndex = 0;
	FZQPageView CurrentPage;
	TArray<FZQSettingView> SettingViews;
	TArray<FZQMenuRow> Rows;
	TMap<FString, FZQValueState> ValueStates;
	// Settings changed from this menu, by id, with the engine time; dropped after a second.
	TMap<FString, double> RecentChanges;
	int32 ValueDirection = 1;
	bool bRowsDirty = false;
	bool bPagesDirty = false;
	bool bLookDirty = false;
	bool bAccessDirty = false;
	bool bHighContrastChanged = false;
	// Set by a look change for the frame update, which lays the menu out again.
	bool bLookChanged = false;
	bool bLookChangedByCrossFade = false;
	float ContentHeight = 0.0f;
	FDelegateHandle SettingChangedHandle;
	FDelegateHandle ValuesChangedHandle;
	FDelegateHandle RecipesChangedHandle;
	FDelegateHandle LookChangedHandle;
	int32 FocusedRow = -1;
	FString FocusedRowId;
	zq::Spring FocusY;
	zq::Spring FocusHeight;
	bool bSnapFocus = true;
	zq::Spring Scroll;
	// Indicator position, indicator size, strip scroll; the painters set the targets.
	zq::Spring TabSprings[3];
	bool bSnapTabs = true;
	FText Title;
	TArray<float> TabRamps;
	TArray<float> TabHoverRamps;
	double Now = 0.0;
	bool bPageTransition = false;
	TArray<FZQSettingView> OldSettingViews;
	TArray<FZQMenuRow> OldRows;
	float OldScroll = 0.0f;
	// +1 toward a later page, -1 toward an earlier one.
	int32 PageDirection = 1;
	float PageT = 1.0f;
	float OpenAmount = 0.0f;
	float OpenT = 0.0f;
	float OpenElapsed = 10.0f;
	int32 OpenCount = 0;
	bool bOpening = false;
	bool bClosing = false;
	float CloseT = 0.0f;
	TFunction<void()> OnClosed;
	bool bFocusPending = false;
	int32 FocusUserIndex = 0;
	// The left stick as last reported; it moves once per push past 0.5 after falling under 0.35.
	float StickX = 0.0f;
	float StickY = 0.0f;
	bool bStickArmed = true;
	// Pointer state.
	FVector2f PointerPos = FVector2f(-1.0f, -1.0f);
	bool bPointerInside = false;
	int32 HoverRow = -1;
	bool bHoverValid = false;
	// The prompts bar's list and texts, kept to spare the frame its allocations.
	mutable TArray<FZQPrompt> PromptBuffer;
	mutable TArray<FText> PromptTexts;
	mutable uint32 PromptTextsGeneration = 0;
	mutable float PromptTextHeight = -1.0f;
	mutable float PromptTextHeightSize = -1.0f;
	// A prompt row as last measured: what it was measured from (each prompt's keys, label and
	// whether it shows it, the glyph family, the look, the fonts and the texts) and its widths.
	struct FZQPromptMeasure
	{
		TArray<FKey> Keys;
		TArray<int32> KeyCounts;
		TArray<FText> Labels;
		TArray<uint8> ShowLabels;
		TArray<float> KeyWidths;
		TArray<float> LabelWidths;
		FZQLabelInputs Inputs;
		uint8 Family = 0;
		float Width = 0.0f;
		float Height = 0.0f;
		bool bKept = false;
	};
	mutable FZQPromptMeasure PromptMeasure;
	// The prompts bar's key glyphs and labels as last drawn, by their place in the bar.
	mutable TArray<FZQKeptKeyGlyph> PromptKeyDraws;
	mutable TArray<FZQLabelDraw> PromptLabelDraws;
	// The prompt row's measure, taken again only when the row or what it was measured from changed.
	const FZQPromptMeasure& MeasurePromptRow(const TArray<FZQPrompt>& List) const;
	// The glyph styles last made, for their size argument and the look revision.
	struct FZQKeptGlyphStyle
	{
		FZQGlyphStyle Style;
		float Size = 0.0f;
		uint32 LookRevision = 0;
		bool bKept = false;
	};
	mutable FZQKeptGlyphStyle KeptGlyphStyles[4];
	mutable int32 NextKeptGlyphStyle = 0;
	// The region under the pointer at the last move, while bHoverValid.
	FZQHitRegion HoverRegion;
	uint8 HoverTargetKind = 0;
	int32 HoverTargetIndex = -1;
	bool bPressed = false;
	FZQHitRegion PressedRegion;
	// The pointer's distance below the scroll thumb's top when the drag began.
	float ScrollGrabOffset = 0.0f;
	bool bScrollDrag = false;
	bool bSliderDrag = false;
	int32 SliderDragRow = -1;
	FString SliderDragRowId;
	FString DetailRowId;
	float DetailFadeT = 0.0f;
	bool bWide = false;
	FName PreviewKind;
	FString PreviewArg;
	zq::Spring DetailBand;
	// Detail metrics.
	float DetailReasonMax = 0.0f;
	bool bDetailDirty = true;
	bool bSnapDetail = true;
	bool bPreviewFits = true;
	float DetailTitleWrapWidth = 0.0f;
	// The layout scale texts are measured at.
	float DetailScale = 1.0f;
	// The description's font scale, the height of one of its lines, and a limit of its wrap width
	// (0: none).
	float DetailTextScale = 1.0f;
	float DetailLineHeight = 0.0f;
	float DetailWrapCap = 0.0f;
	// The description scale DetailLineHeight was measured at; -1 after a look change.
	float DetailLineHeightScale = -1.0f;
	// The width of about 80 characters of the description's style while the rows carry facts.
	float DetailReadingMeasure = 0.0f;
	bool bFontsRefreshed = false;
	// Each row's last fit by row id, and what it was made for.
	struct FZQDetailFit
	{
		bool bFitted = false;
		int64 Generation = 0;
		float Height = 0.0f;
		float Width = 0.0f;
		float LayoutScale = 0.0f;
		bool bWide = false;
		float Scale = 1.0f;
		bool bPreviewFits = true;
		// The title's balanced wrap width and what it was measured for.
		int64 TitleGeneration = -1;
		float TitleContentWidth = -1.0f;
		float TitleScale = 0.0f;
		float TitleWrapWidth = 0.0f;
	};
	TMap<FString, FZQDetailFit> DetailFits;
	// The pane's texts for the current build of the rows.
	mutable FZQDetailTexts DetailTexts;
	// Measures of the look kept until it changes: the badge line, and the cost panel at one width.
	mutable float CachedDetailLineHeight = -1.0f;
	mutable TOptional<FMargin> CachedDetailPadding;
	mutable float CachedCostPanelWidth = -1.0f;
	mutable int64 CachedCostPanelGeneration = -1;
	mutable FZQCostPanelMetrics CachedCostPanel;
	// The preview PreviewBox shows.
	TSharedPtr<SZQPreview> PreviewWidget;
	// Hidden, outside the tree: it lays texts out to measure them.
	TSharedPtr<STextBlock> MeasureText;
	// Heights and balanced widths by a key of the style's facts and the text; letter case aside.
	mutable TMap<FZQTextMeasureKey, float> TextHeightCache;
	// Texts laid out by MeasureTextBlock on a miss.
	mutable int32 TextBlockMeasures = 0;
	// Inline modal state.
	uint8 ModalKind = 0;
	FString ModalRowId;
	TArray<FZQModalButton> ModalButtons;
	int32 ModalFocusedButton = -1;
	float ModalOpenAmount = 0.0f;
	float ModalShakeSeconds = 0.0f;
	TArray<float> ModalButtonFocus;
	int32 ModalHoveredButton = -1;
	int32 ModalPressedButton = -1;
	bool bModalPromptPressed = false;
	int32 ModalShownSeconds = -1;
	FString ModalCaptureText;
	uint8 LastCaptureState = 0;
	bool bCaptureOurs = false;
	// The title's balanced wrap width; 0 or less: not measured.
	float ModalTitleWrapWidth = 0.0f;
	bool bModalTitleRemeasure = false;
	// The modal's buttons and clickable prompts as last painted, in their paint boxes' spaces.
	mutable TArray<FZQHitRegion> ModalButtonRegions;
	mutable TArray<FZQHitRegion> ModalPromptRegions;
	// Dialog state.
	uint8 DialogKind = 0;
	FString DialogRowId;
	FString DialogActionId;
	int32 DialogSerial = 0;
	int32 DialogScreenId = -1;
	TSharedPtr<SZQDialog> Dialog;
	TSharedPtr<SWidget> ClosedDialogWidget;
	// Set by the closing dialog's completion; the frame then takes it out of the host.
	bool bClosedDialogDone = false;
	// The restart notice was answered once in this menu.
	bool bRestartNoticeShown = false;
	// The restart notice was opened while leaving: its answer closes the menu.
	bool bCloseAfterRestartNotice = false;
	FZQMenuLayout Layout;
	// The pointer targets of the last page paint; the page painter empties it first.
	mutable TArray<FZQHitRegion> HitRegions;
	mutable TArray<FZQNamedRegion> NamedRegions;
	mutable TArray<FZQMenuRect> TabRects;
	mutable TArray<float> TabOpacity;
	// Text, style and width to the text shown; emptied with the look and past 4,096 entries.
	mutable TMap<FZQStyledTextKey, FText> StyledTextCache;
	mutable TMap<FZQStyledTextKey, float> LabelWidthCache;
	// The tab strip's page-key zone for the family, glyph size and first key it was measured for.
	mutable float TabGlyphZone = -1.0f;
	mutable uint8 TabGlyphFamily = 0;
	mutable float TabGlyphSize = 0.0f;
	mutable FKey TabGlyphKey;
	// The tab strip's widths and offsets of this frame, kept to spare the frame allocations.
	TArray<float> TabWidths;
	TArray<float> TabOffsets;
	float TabTotal = 0.0f;
	// What the page painter keeps from frame to frame: looks, labels and page keys as last drawn.
	mutable FZQPageDraws PageDraws;
	// Texts measured by the styled-text cache on a miss, counted for the warm-frame checks.
	mutable int32 StyledTextMeasures = 0;
	// The row measure's results: one key-binding column, the choice value column, a label line
	// and a note line (0 unless the rows show facts).
	float BindingColumnWidth = 0.0f;
	float ValueColumnWidth = 0.0f;
	float LabelLineHeight = 0.0f;
	float NoteLineHeight = 0.0f;
	// The visible rows of the list being painted, and segment widths, kept to spare the frame
	// allocations.
	mutable TArray<FZQRowPlacement> RowPlacements;
	mutable TArray<float> PaintSegments;
	mutable TArray<float> MeasureSegments;
	// Set by a relayout of the page painter; the frame update reads it.
	bool bLayoutChanged = false;
	bool bLayoutDirty = true;
	bool bKeepScroll = false;
	bool bKeepScrollOnce = false;
	FVector2f LastLayoutSize = FVector2f(-1.0f, -1.0f);
	TMap<FString, FText> WrapCache;
	FTavroScreenInfo Screen;
	bool bScreenDirty = false;
	float HeldMenuScale = 0.0f;
	FDelegateHandle ScreenChangedHandle;
	TOptional<FVector2f> LastPixelSize;
	bool PublishedCompact = false;
	bool PublishedDetailOnDemand = false;
	bool bPublished = false;
	FString LayoutDescription;
	bool bDetailOpen = false;
	float DetailOpenT = 0.0f;
	int64 BuildGeneration = 0;
	// Sections whose advanced settings are listed; kept across page switches, never saved.
	TSet<FString> ExpandedSections;

	// Widgets of the tree the core talks to.
	TSharedPtr<SZQScaleRoot> ScaleRoot;
	TSharedPtr<SZQBackdrop> Backdrop;
	TSharedPtr<SOverlay> BodyOverlay;
	TSharedPtr<SZQPaintBox> PagePaint;
	TSharedPtr<SBox> DetailArea;
	TSharedPtr<SHorizontalBox> ContentRow;
	TSharedPtr<SZQPaintBox> DetailBackground;
	TSharedPtr<STextBlock> DetailTitle;
	TSharedPtr<SZQPaintBox> DetailBadges;
	TSharedPtr<STextBlock> DetailReasonPrefix;
	TSharedPtr<STextBlock> DetailReason;
	TSharedPtr<SVerticalBox> DetailReasonBox;
	TSharedPtr<STextBlock> DetailDescription;
	TSharedPtr<SBox> DescriptionBox;
	TSharedPtr<SZQPaintBox> CostPane;
	TSharedPtr<SZQPaintBox> DefaultLinePane;
	TSharedPtr<SBox> PreviewBox;
	TSharedPtr<SBox> WideSlot1;
	TSharedPtr<SBox> WideSlot2;
	TSharedPtr<SBox> WideSlot3;
	TSharedPtr<SBox> NarrowSlot1;
	TSharedPtr<SBox> NarrowSlot2;
	TSharedPtr<SBox> NarrowSlot3;
	TSharedPtr<SBox> SideColumn;
	TSharedPtr<SOverlay> ModalLayer;
	// The inline modal's box, when the modal layer has one: it scales, shakes and fades in.
	TSharedPtr<SWidget> ModalBox;
	TSharedPtr<STextBlock> ModalTitle;
	TSharedPtr<STextBlock> ModalBody;
	TSharedPtr<SZQPaintBox> ModalDim;
	TSharedPtr<SZQPaintBox> ModalFrame;
	TSharedPtr<SZQPaintBox> ModalIndicator;
	TSharedPtr<SZQPaintBox> ModalButtonRow;
	TSharedPtr<SZQPaintBox> ModalPrompts;
	TSharedPtr<SOverlay> ModalHost;
	TSharedPtr<SZQToastStack> ToastStack;

private:
	// Step 4 of a row build: a focusable row's record follows the value just read.
	void SyncValueState(const FZQMenuRow& Row);
	void PruneValueStates();
	void RestoreFocus();
	// One menu request of the runtime, taken for this menu.
	void HandleMenuRequest(FName Kind, const FString& Argument, const FText& Message);
	// The frame's relayout when asked for or when the layout size moved by more than half a unit.
	void UpdateLayout(const FVector2f& LayoutSize);
	// The teardown's steps for a key capture and an open dialog.
	void EndCaptureAndDialog();
	void UnbindRuntimeEvents();
	// The texts of the tree's text blocks emptied, and every reference and container released.
	void ReleaseTree();

	TSharedRef<FZQMenuCoreLink> Link;
};
