// A picture of a settings list drawn by the stand-in's software renderer: the Controls page with
// its section headers, toggle, sliders, choice and key-binding rows of two cells, one row focused.
// Pixel facts are asserted; the PNG goes to the build tree's pictures/umg-widgets.
#include "Components/Image.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "UmgKeyBindingTest.h"

using namespace UmgTest;

namespace
{
	constexpr int32 ListPictureWidth = 960;
	constexpr int32 ListPictureHeight = 760;
	const FLinearColor ListBackground(0.02f, 0.025f, 0.03f);
	const FLinearColor ListFocusColor(0.95f, 0.55f, 0.10f);

	FString UmgPictureFile(const TCHAR* Name)
	{
		const FString Folder = FString(TEXT(TAVRO_PICTURES_DIR)) / TEXT("umg-widgets");
		IFileManager::Get().MakeDirectory(*Folder, true);
		return Folder / Name;
	}

	// The row Blueprints lead with a mark that the designer lights for the focused row.
	UClass* MarkedBlueprint(UClass* Parent, const TCHAR* Name, TArray<FControl> Controls)
	{
		Controls.Insert(FControl{TEXT("FocusMark"), UImage::StaticClass()}, 0);
		return MakeBlueprint(Parent, Name, MoveTemp(Controls));
	}
}

class FUmgListPictureTest : public FUmgKeyBindingTest
{
};

TEST_F(FUmgListPictureTest, TheControlsPageWithHeadersValueRowsAndTwoSlotBindingRows)
{
	StartBindingGame();
	UTavroSettingsList* List = CreateWidget<UTavroSettingsList>(GetPlayerController(0), ListBlueprint());
	ASSERT_NE(List, nullptr);
	List->PageId = TEXT("controls");
	List->RowClasses.Add(ETavroSettingKind::Toggle, MarkedBlueprint(UTavroToggleSettingWidget::StaticClass(), TEXT("WBP_PicToggle"),
		{{TEXT("LabelText"), UTextBlock::StaticClass()}, {TEXT("CheckBox"), UCheckBox::StaticClass()}, {TEXT("ValueText"), UTextBlock::StaticClass()}}));
	List->RowClasses.Add(ETavroSettingKind::Slider, MarkedBlueprint(UTavroSliderSettingWidget::StaticClass(), TEXT("WBP_PicSlider"),
		{{TEXT("LabelText"), UTextBlock::StaticClass()}, {TEXT("Slider"), USlider::StaticClass()}, {TEXT("ValueText"), UTextBlock::StaticClass()}}));
	List->RowClasses.Add(ETavroSettingKind::Choice, MarkedBlueprint(UTavroChoiceSettingWidget::StaticClass(), TEXT("WBP_PicChoice"),
		{{TEXT("LabelText"), UTextBlock::StaticClass()}, {TEXT("PrevButton"), UButton::StaticClass()}, {TEXT("ComboBox"), UComboBoxString::StaticClass()},
			{TEXT("NextButton"), UButton::StaticClass()}}));
	List->SectionHeaderClass = HeaderBlueprint();
	// Cells of a label, the key button and the key's text or icon.
	List->KeyBindingRowClass = MakeBlueprint(UTavroKeyBindingWidget::StaticClass(), TEXT("WBP_PicCell"),
		{{TEXT("LabelText"), UTextBlock::StaticClass()}, {TEXT("KeyButton"), UButton::StaticClass()}, {TEXT("KeyText"), UTextBlock::StaticClass()},
			{TEXT("KeyImage"), UImage::StaticClass()}});
	List->AddToViewport();
	PaintFrame();

	// Styled texts, and the mark of the row the list says has focus.
	UWidget* Focused = nullptr;
	const FString FocusedId = TEXT("input.mouse_invert_y");
	for (const FString& Id : List->GetRowOrder())
	{
		UWidget* Row = List->FindRowWidget(Id);
		if (UTavroSettingWidget* Setting = Cast<UTavroSettingWidget>(Row))
		{
			Setting->bUseStyle = true;
			Setting->ApplyStyle();
		}
		else if (UTavroSectionHeaderWidget* Header = Cast<UTavroSectionHeaderWidget>(Row))
		{
			Header->bUseStyle = true;
			Header->ApplyStyle();
		}
	}
	UTavroToggleSettingWidget* Invert = Cast<UTavroToggleSettingWidget>(List->FindRow(FocusedId));
	ASSERT_NE(Invert, nullptr);
	Invert->CheckBox->SetUserFocus(GetPlayerController(0));
	PaintFrame();
	ASSERT_EQ(List->GetFocusedRowId(), FocusedId);
	for (const FString& Id : List->GetRowOrder())
	{
		const UUserWidget* Row = Cast<UUserWidget>(List->FindRowWidget(Id));
		if (UImage* Mark = Row && Row->WidgetTree ? Row->WidgetTree->FindWidget<UImage>(FName(TEXT("FocusMark"))) : nullptr)
		{
			FSlateBrush Brush;
			Brush.ImageSize = FVector2D(8.0, 24.0);
			Mark->SetBrush(Brush);
			Mark->SetColorAndOpacity(Id == List->GetFocusedRowId() ? ListFocusColor : FLinearColor::Transparent);
		}
	}
	Focused = Invert;

	const TSharedRef<SWidget> Root = List->TakeWidget();
	FSlateWindowElementList Elements;
	Paint(*Root, Elements, FVector2D(ListPictureWidth, ListPictureHeight));
	StandIn::FRenderedImage Image;
	StandIn::FRenderOptions Options;
	Options.ClearColor = ListBackground;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, ListPictureWidth, ListPictureHeight, Options, Image));
	ASSERT_TRUE(StandIn::WritePng(UmgPictureFile(TEXT("controls-list.png")), Image.Width, Image.Height, Image.Pixels));

	// Each row's area holds more than one colour; only the focused row has the focus colour.
	const FColor Focus = ListFocusColor.ToFColor(true);
	const auto Near = [](const FColor& A, const FColor& B) { return FMath::Abs(A.R - B.R) + FMath::Abs(A.G - B.G) + FMath::Abs(A.B - B.B) < 24; };
	TArray<FString> Kinds;
	int32 TwoSlotRows = 0;
	for (const FString& Id : List->GetRowOrder())
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Id));
		UWidget* Row = List->FindRowWidget(Id);
		const TSharedPtr<SWidget> Slate = Row->GetCachedWidget();
		ASSERT_TRUE(Slate.IsValid());
		const FGeometry& Geometry = Slate->GetPaintSpaceGeometry();
		const FVector2D TopLeft = Geometry.LocalToAbsolute(FVector2D(0.0, 0.0));
		const FVector2D Size = Geometry.GetLocalSize();
		ASSERT_GT(Size.Y, 0.0);
		TSet<uint32> Colors;
		int32 FocusPixels = 0;
		for (int32 Y = int32(TopLeft.Y); Y < FMath::Min(int32(TopLeft.Y + Size.Y), ListPictureHeight); ++Y)
		{
			for (int32 X = int32(TopLeft.X); X < FMath::Min(int32(TopLeft.X + Size.X), ListPictureWidth); ++X)
			{
				const FColor Pixel = Image.GetPixel(X, Y);
				Colors.Add(Pixel.ToPackedARGB());
				FocusPixels += Near(Pixel, Focus) ? 1 : 0;
			}
		}
		EXPECT_GT(Colors.Num(), 1);
		EXPECT_EQ(FocusPixels > 0, Row == Focused);
		if (const UHorizontalBox* Box = Cast<UHorizontalBox>(Row))
		{
			TwoSlotRows += Box->GetChildrenCount() == 2 ? 1 : 0;
		}
		Kinds.AddUnique(Row->GetClass()->GetName());
	}
	// Headers, toggles, sliders, a choice and two-cell binding rows are all in the picture.
	EXPECT_GE(TwoSlotRows, 2);
	for (const TCHAR* Kind : {TEXT("WBP_Header"), TEXT("WBP_PicToggle"), TEXT("WBP_PicSlider"), TEXT("WBP_PicChoice"), TEXT("HorizontalBox")})
	{
		EXPECT_TRUE(Kinds.Contains(Kind)) << TCHAR_TO_UTF8(Kind) << " among " << TCHAR_TO_UTF8(*FString::Join(Kinds, TEXT(", ")));
	}
}
