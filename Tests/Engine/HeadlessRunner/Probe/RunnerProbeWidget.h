// The sample frame of the runner's probe: a panel with text in three scripts over a tiled image,
// a blur, a rounded box and a vector icon, made alike in the runner and in a test's own process.
#pragma once

#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateDynamicImageBrush.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Brushes/SlateVectorImageBrush.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBackgroundBlur.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

// The brushes live as long as the process; the dynamic image needs the Slate application's renderer.
inline TSharedRef<SWidget> MakeRunnerProbeWidget(const FString& IconFile)
{
	static const FSlateColorBrush Backdrop(FLinearColor(0.02f, 0.03f, 0.06f));
	static const FSlateRoundedBoxBrush Panel(FLinearColor(0.08f, 0.10f, 0.16f, 0.85f), 16.0f, FLinearColor(0.95f, 0.70f, 0.20f), 3.0f);
	static const FSlateRoundedBoxBrush Chip(FLinearColor(0.95f, 0.70f, 0.20f), 12.0f);
	static TSharedPtr<FSlateDynamicImageBrush> Checks;
	if (!Checks)
	{
		// A 16 x 16 checkerboard of two blues, 8-bit BGRA.
		TArray<uint8> Pixels;
		for (int32 Y = 0; Y < 16; ++Y)
		{
			for (int32 X = 0; X < 16; ++X)
			{
				const bool bLight = ((X / 8) + (Y / 8)) % 2 == 0;
				Pixels.Append({static_cast<uint8>(bLight ? 200 : 120), static_cast<uint8>(bLight ? 120 : 60), static_cast<uint8>(bLight ? 40 : 20), 255});
			}
		}
		Checks = FSlateDynamicImageBrush::CreateWithImageData(TEXT("RunnerProbe.Checks"), FVector2D(16.0, 16.0), Pixels, FLinearColor::White, ESlateBrushTileType::Both);
	}
	static const FSlateVectorImageBrush Icon(IconFile, FVector2D(64.0, 64.0));
	const FSlateFontInfo Title = FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 28.0f);
	const FSlateFontInfo Body = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 18.0f);
	return SNew(SOverlay)
		+ SOverlay::Slot()[SNew(SImage).Image(&Backdrop)]
		+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(60.0f, 60.0f))
		[
			SNew(SBox).WidthOverride(520.0f).HeightOverride(300.0f)[SNew(SImage).Image(Checks.Get())]
		]
		+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(120.0f, 120.0f))
		[
			SNew(SBox).WidthOverride(700.0f)
			[
				SNew(SBackgroundBlur).BlurStrength(8.0f).Padding(FMargin(0.0f))
				[
					SNew(SBorder).BorderImage(&Panel).Padding(FMargin(32.0f))
					[
						SNew(SVerticalBox)
						+ SVerticalBox::Slot().AutoHeight()[SNew(STextBlock).Text(FText::FromString(TEXT("Settings"))).Font(Title)]
						+ SVerticalBox::Slot().AutoHeight().Padding(FMargin(0.0f, 16.0f, 0.0f, 0.0f))
						[
							SNew(STextBlock).Text(FText::FromString(TEXT("Graphics \x0413\x0440\x0430\x0444\x0438\x043A\x0430 \x0627\x0644\x0631\x0633\x0648\x0645\x064A\x0627\x062A"))).Font(Body)
						]
						+ SVerticalBox::Slot().AutoHeight().Padding(FMargin(0.0f, 16.0f, 0.0f, 0.0f))
						[
							SNew(SHorizontalBox)
							+ SHorizontalBox::Slot().AutoWidth()[SNew(SImage).Image(&Icon)]
							+ SHorizontalBox::Slot().AutoWidth().Padding(FMargin(24.0f, 16.0f, 0.0f, 0.0f))
							[
								SNew(SBox).WidthOverride(160.0f).HeightOverride(32.0f)[SNew(SImage).Image(&Chip)]
							]
						]
					]
				]
			]
		];
}
