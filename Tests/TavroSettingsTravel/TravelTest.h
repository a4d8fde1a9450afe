// What the travel tests share: readable UTF-8 of engine strings, and a plain screen that a test
// puts on a player's stack in place of a menu.
#pragma once

#include "Brushes/SlateColorBrush.h"
#include "CoreMinimal.h"
#include "Screens/ZQScreen.h"
#include "Widgets/Layout/SBorder.h"

#include <string>

namespace TravelTest
{
	inline std::string U8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	// A screen of one colour that opens and closes at once.
	class FPlainScreen final : public IZQScreen
	{
	public:
		explicit FPlainScreen(ETavroScreen InKind, const FLinearColor& Color = FLinearColor(0.1f, 0.1f, 0.1f, 1.0f)) : Kind(InKind), Brush(Color)
		{
			Widget = SNew(SBorder).BorderImage(&Brush);
		}

		ETavroScreen GetKind() const override { return Kind; }
		TSharedRef<SWidget> GetWidget() override { return Widget.ToSharedRef(); }
		void Open() override {}
		float GetOpenProgress() const override { return 1.0f; }
		void Close(TFunction<void()> OnClosed) override { OnClosed(); }
		bool HandleBack() override { return false; }
		void FocusForUser(int32) override {}
		void CancelPendingFocus() override {}
		bool IsModal() const override { return true; }

	private:
		ETavroScreen Kind;
		FSlateColorBrush Brush;
		TSharedPtr<SBorder> Widget;
	};
}
