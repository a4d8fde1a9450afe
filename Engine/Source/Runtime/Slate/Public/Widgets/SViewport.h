// Mirrors the engine's Widgets/SViewport.h: SViewport, the widget the game's viewport is shown in.
#pragma once

#include "CoreMinimal.h"
#include "Rendering/RenderingCommon.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

// Shows a viewport (the game's scene) with content laid over it. Input that the widgets of a path
// through it and navigation leave unhandled goes to its viewport interface (the application does
// that once the path is done, so the viewport comes last).
class SViewport : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SViewport)
		: _EnableGammaCorrection(true)
		, _IgnoreTextureAlpha(true)
	{
	}
	SLATE_ARGUMENT(TSharedPtr<ISlateViewport>, ViewportInterface)
	SLATE_ARGUMENT(bool, EnableGammaCorrection)
	SLATE_ARGUMENT(bool, IgnoreTextureAlpha)
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	SViewport() = default;

	void Construct(const FArguments& InArgs);

	void SetContent(TSharedPtr<SWidget> InContent) { ChildSlot[InContent.IsValid() ? InContent.ToSharedRef() : SNullWidget::NullWidget]; }
	TSharedPtr<SWidget> GetContent() const;

	void SetViewportInterface(TSharedRef<ISlateViewport> InViewportInterface) { ViewportInterface = InViewportInterface; }
	TWeakPtr<ISlateViewport> GetViewportInterface() { return ViewportInterface; }

	bool SupportsKeyboardFocus() const override { return true; }

private:
	TWeakPtr<ISlateViewport> ViewportInterface;
};
