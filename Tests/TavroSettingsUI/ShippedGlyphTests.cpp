// The shipped glyph manifest on the engine side: it loads without a message, every picture it names
// is found, every key it lists is a key the engine knows, each pad family resolves its keys to
// pictures, a prompts row painted in each family shows that family's glyphs, and the menus' icons
// paint.
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "InputCoreTypes.h"
#include "Layout/Geometry.h"
#include "Misc/Paths.h"
#include "MenuTestSupport.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateFontStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQTextPaint.h"
#include "ZQCompile.h"
#include "ZQJson.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace
{
	namespace fs = std::filesystem;

	// Gives the folder in the source tree. It is read from only: the tests work on the copy that
	// SetUp places in the fixture's ResourcesDir().
	fs::path ShippedResources()
	{
		return fs::path(TAVRO_PLUGIN_DIR) / "Resources" / "TavroSettings";
	}

	// The shipped manifest as JSON, to compare the loaded record with what the file says.
	const zq::JsonValue& ShippedManifestJson()
	{
		// The lambda runs on the first call only, so the file is parsed once per process and the
		// returned reference stays valid for later tests. A parse error is therefore reported in
		// whichever test asks first.
		static const zq::JsonValue Manifest = [] {
			std::ifstream Stream(ShippedResources() / "glyphs" / "manifest.json", std::ios::binary);
			// The extra parentheses around the first iterator keep the compiler from reading this
			// line as a function declaration.
			const std::string Text((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
			zq::JsonValue Value;
			std::string Error;
			EXPECT_TRUE(zq::ParseJson(Text, Value, Error, zq::JsonLimits())) << Error;
			return Value;
		}();
		return Manifest;
	}

	FString ToF(std::string_view Text)
	{
		// A string_view need not end in a null character, so the text goes through a std::string
		// before c_str() is taken. The FString copies the characters before the temporaries end.
		return FString(UTF8_TO_TCHAR(std::string(Text).c_str()));
	}

	// Ties a family's name in the manifest to the byte that ResolveKeyGlyph and the drawing calls
	// take for it.
	struct FPadFamily
	{
		const char* Name;
		uint8 Byte;
	};
	// The prompts test stores its results in this order and uses the same index to name a family
	// when two rows match.
	const FPadFamily PadFamilies[] = {{"xbox", 1}, {"playstation", 2}, {"nintendo", 3}, {"generic", 4}};
}

// Gives each test its own copy of the shipped pictures, so the loader runs on real files inside
// the fixture's folders.
class FTavroShippedGlyphTest : public FTavroMenuTest
{
protected:
	void SetUp() override
	{
		FTavroMenuTest::SetUp();
		// The test plugin's resources folder holds the shipped glyphs and icons.
		const fs::path Target(TCHAR_TO_UTF8(*ResourcesDir()));
		// fs::copy creates the last folder of its target but not the parents, so the resources
		// folder has to exist before the loop.
		fs::create_directories(Target);
		for (const char* Folder : {"glyphs", "icons"})
		{
			// Without overwrite_existing, a file already at the target would make the copy throw.
			fs::copy(ShippedResources() / Folder, Target / Folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
		}
	}
};

TEST_F(FTavroShippedGlyphTest, TheManifestLoadsQuietlyAndFindsEveryPictureAndKey)
{
	// Drops what set-up may have logged, so the count of 0 below speaks for the load alone.
	ClearLog();
	FZQGlyphManifest::LoadFromPlugin(FString());
	EXPECT_EQ(GetLogLines().Num(), 0) << TCHAR_TO_UTF8(*DescribeLog());
	const FZQGlyphManifest& Manifest = FZQGlyphManifest::Get();
	ASSERT_TRUE(Manifest.bLoaded);
	EXPECT_EQ(Manifest.Families.Num(), 6);

	int32 Pictures = 0;
	// The walk goes over the JSON and not over the loaded record: an entry the loader dropped
	// would be missing from the record, and a walk over that would never notice.
	for (const zq::JsonMember& FamilyMember : ShippedManifestJson().Member("families").Members())
	{
		const FString FamilyName = ToF(FamilyMember.first.View());
		const FZQGlyphFamily* Family = Manifest.FindFamily(FName(*FamilyName));
		// Family is dereferenced in the inner loop, so a missing one has to end the test here.
		ASSERT_NE(Family, nullptr) << TCHAR_TO_UTF8(*FamilyName);
		for (const zq::JsonMember& KeyMember : FamilyMember.second.Member("keys").Members())
		{
			const FString KeyName = ToF(KeyMember.first.View());
			SCOPED_TRACE(TCHAR_TO_UTF8(*(FamilyName + TEXT(" ") + KeyName)));
			// Every key name is one of the engine's keys.
			EXPECT_TRUE(FKey(*KeyName).IsValid());
			const FZQGlyphKeyEntry* Entry = Family->Keys.Find(FName(*KeyName));
			ASSERT_NE(Entry, nullptr);
			// A picture the manifest names resolves to a file that exists.
			const zq::JsonValue& Key = KeyMember.second;
			// Pairs each picture member of the JSON with the loaded field that should hold its
			// resolved path. The pointers lead into the manifest's entry, so nothing may reload
			// the manifest while they are in use.
			const std::pair<const char*, const FString*> Named[] = {{"icon", &Entry->Icon}, {"alt_icon", &Entry->AltIcon}, {"plate", &Entry->Plate}};
			for (const auto& [Member, Path] : Named)
			{
				// A key need not name all three pictures. Only members written as strings are
				// counted and looked up on disk.
				if (Key.Member(Member).kind == zq::JsonKind::String)
				{
					++Pictures;
					EXPECT_FALSE(Path->IsEmpty()) << Member;
					EXPECT_TRUE(IFileManager::Get().FileExists(**Path)) << Member << " " << TCHAR_TO_UTF8(**Path);
				}
			}
		}
	}
	// A floor against passing on nothing: with an empty or shrunken manifest the loops above would
	// check little and still succeed.
	EXPECT_GT(Pictures, 150);
}

TEST_F(FTavroShippedGlyphTest, EachPadFamilyResolvesItsKeysToPicturesAndTheMouseToMouseGlyphs)
{
	const zq::JsonValue& Families = ShippedManifestJson().Member("families");
	for (const FPadFamily& Pad : PadFamilies)
	{
		int32 Keys = 0;
		for (const zq::JsonMember& KeyMember : Families.Member(Pad.Name).Member("keys").Members())
		{
			const FKey Key(*ToF(KeyMember.first.View()));
			SCOPED_TRACE(std::string(Pad.Name) + " " + std::string(KeyMember.first.View()));
			const FZQKeyGlyph& Glyph = ZQGlyphs::ResolveKeyGlyph(Key, Pad.Byte);
			++Keys;
			EXPECT_TRUE(Glyph.bFound);
			// The kinds as this test expects them: 2 for pad keys, 1 for mouse keys and 0 for
			// keyboard keys.
			EXPECT_EQ(Glyph.Kind, 2);
			EXPECT_EQ(Glyph.Family, Pad.Byte);
			EXPECT_FALSE(Glyph.Icon.IsEmpty());
			EXPECT_FALSE(Glyph.Label.IsEmpty());
			// A right-hand key with an icon carries the side mark.
			const bool bRight = KeyMember.second.Member("side").kind == zq::JsonKind::String;
			// A "side" string of any content expects the mark "R", and a key without one expects
			// no mark. A manifest entry for another side would need a different rule here.
			EXPECT_EQ(Glyph.SideMark.ToString(), bRight ? TEXT("R") : TEXT(""));
		}
		// Each pad family lists the same number of keys, so a key added to one family has to be
		// added to the others and counted here.
		EXPECT_EQ(Keys, 34) << Pad.Name;
	}

	// Native colours: the virtual keys take their face button's colour.
	struct FColourCase
	{
		uint8 Family;
		FKey Key;
		// The key whose native colour the case's key must share.
		FKey ColourOf;
	};
	const FColourCase Colours[] = {
		{1, EKeys::Virtual_Accept, EKeys::Gamepad_FaceButton_Bottom},
		{1, EKeys::Virtual_Back, EKeys::Gamepad_FaceButton_Right},
		{2, EKeys::Virtual_Accept, EKeys::Gamepad_FaceButton_Bottom},
		{2, EKeys::Gamepad_FaceButton_Top, EKeys::Gamepad_FaceButton_Top},
	};
	for (const FColourCase& Case : Colours)
	{
		const FLinearColor Native = ZQGlyphs::ResolveKeyGlyph(Case.Key, Case.Family).NativeColor;
		// Two keys without a native colour would also compare equal, so the alpha is tested before
		// the colours are. For the last case, which names the same key twice, this is the line
		// that does the work.
		EXPECT_GT(Native.A, 0.0f) << TCHAR_TO_UTF8(*Case.Key.ToString());
		EXPECT_EQ(Native, ZQGlyphs::ResolveKeyGlyph(Case.ColourOf, Case.Family).NativeColor);
	}
	// Nintendo's accept is its right face button (A), its back the bottom one (B).
	EXPECT_EQ(ZQGlyphs::ResolveKeyGlyph(EKeys::Virtual_Accept, 3).Icon, ZQGlyphs::ResolveKeyGlyph(EKeys::Gamepad_FaceButton_Right, 3).Icon);
	EXPECT_EQ(ZQGlyphs::ResolveKeyGlyph(EKeys::Virtual_Back, 3).Label.ToString(), TEXT("B"));

	// Every mouse key is a mouse glyph with its icon, in every family.
	int32 MouseKeys = 0;
	for (const zq::JsonMember& KeyMember : Families.Member("mouse").Member("keys").Members())
	{
		const FKey Key(*ToF(KeyMember.first.View()));
		++MouseKeys;
		// The bytes 0 and 5 belong to none of the pad families above. The casts give the braced
		// list one element type, which the range loop needs.
		for (const uint8 Family : {uint8(0), uint8(1), uint8(2), uint8(3), uint8(4), uint8(5)})
		{
			const FZQKeyGlyph& Glyph = ZQGlyphs::ResolveKeyGlyph(Key, Family);
			EXPECT_EQ(Glyph.Kind, 1) << TCHAR_TO_UTF8(*Key.ToString());
			// The answer carries family 0 whatever byte was asked, so a mouse glyph does not
			// change with the pad in use.
			EXPECT_EQ(Glyph.Family, 0);
			EXPECT_FALSE(Glyph.Icon.IsEmpty()) << TCHAR_TO_UTF8(*Key.ToString());
		}
	}
	EXPECT_EQ(MouseKeys, 11);

	// Keyboard keys: short texts for long names on plain caps, the engine's name otherwise.
	struct FTextCase
	{
		FKey Key;
		const TCHAR* Label;
		// Measured against a single letter's cap: A is 1.0 wide and the space bar three times
		// that.
		float CapWidth;
	};
	const FTextCase Texts[] = {{EKeys::Escape, TEXT("Esc"), 1.0f}, {EKeys::SpaceBar, TEXT("Space"), 3.0f}, {EKeys::LeftShift, TEXT("Shift"), 2.0f},
		{EKeys::Enter, TEXT("Enter"), 1.5f}, {EKeys::A, TEXT("A"), 1.0f}};
	for (const FTextCase& Case : Texts)
	{
		// Asks with a pad's byte on purpose: a keyboard key must keep its keyboard glyph while a
		// pad family is selected.
		const FZQKeyGlyph& Glyph = ZQGlyphs::ResolveKeyGlyph(Case.Key, 1);
		EXPECT_EQ(Glyph.Kind, 0);
		EXPECT_EQ(Glyph.Label.ToString(), Case.Label);
		EXPECT_EQ(Glyph.CapWidth, Case.CapWidth) << TCHAR_TO_UTF8(Case.Label);
		EXPECT_TRUE(Glyph.Icon.IsEmpty());
	}
}

TEST_F(FTavroShippedGlyphTest, APromptsRowInEachPadFamilyShowsThatFamilysGlyphs)
{
	FSlateApplication::Create();
	StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
	const FString Body = PluginDir() + TEXT("Source/ThirdParty/Fonts/Body.ttf");
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Body), true);
	// IFileManager::Copy takes the destination first and the source second. The file copied is the
	// engine's Roboto, placed where the theme's "fonts/Body.ttf" is looked up.
	ASSERT_EQ(IFileManager::Get().Copy(*Body, *FPaths::Combine(ZQFonts::GetEngineFontDir(), TEXT("Roboto-Regular.ttf"))), uint32(COPY_OK));
	zq::Compilation Compilation;
	zq::SourceSet Sources;
	Sources.sources.push_back({"prompts.zqset", "zqset 1\ntheme prompts {\n  font body \"fonts/Body.ttf\"\n}\n"});
	Sources.Compile(Compilation, zq::CompileOptions());
	const TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
	// The id must match the theme's name in the source text above, because the result of Find is
	// dereferenced directly.
	Skin->SetTheme(*zq::ThemeSet::Find(Compilation.themes, "prompts"), false, FZQPalette(), ResourcesDir(), 1.0f);
	// Measuring and painting share this resolver, so the widths that place the row belong to the
	// fonts that draw it.
	const FZQFontResolver Resolver = Skin->MakeFontResolver();

	// A prompts bar's actions, each a key and what it does.
	struct FPrompt
	{
		FKey Key;
		const TCHAR* Action;
	};
	const FPrompt Prompts[] = {{EKeys::Virtual_Accept, TEXT("Select")}, {EKeys::Virtual_Back, TEXT("Back")}, {EKeys::Gamepad_FaceButton_Left, TEXT("Reset")},
		{EKeys::Gamepad_FaceButton_Top, TEXT("Apply")}, {EKeys::Gamepad_LeftShoulder, TEXT("Tab")}, {EKeys::Gamepad_RightShoulder, TEXT("Tab")},
		{EKeys::Gamepad_RightTrigger, TEXT("Page")}, {EKeys::Gamepad_Left2D, TEXT("Move")}, {EKeys::Gamepad_Special_Right, TEXT("Close")}};

	const int32 Width = 1280;
	const int32 Height = 64;
	const FColor Background(18, 20, 26);
	FZQGlyphStyle Style;
	// The glyph areas below reach 20 pixels above and below the middle line, half of this size.
	// Changing one means changing the other.
	Style.Size = 40.0f;
	Style.Fill = FLinearColor(FColor(90, 96, 110));
	Style.NativeColors = true;
	Style.Text.Size = 24.0f;
	FZQTextStyle LabelStyle;
	LabelStyle.Size = 20.0f;
	LabelStyle.Color = FLinearColor(0.8f, 0.8f, 0.8f, 1.0f);

	const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "glyphs-icons";
	std::filesystem::create_directories(Folder);
	// One entry per family: the pixels of all its glyph areas in a row, without the labels between
	// them.
	TArray<TArray<FColor>> GlyphAreas;
	for (const FPadFamily& Pad : PadFamilies)
	{
		SCOPED_TRACE(Pad.Name);
		FSlateWindowElementList Elements;
		// With scale 1 and no offset a layout unit is a pixel, so the areas noted while drawing
		// can index the rendered image.
		const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(Width, Height), FSlateLayoutTransform(1.0f, FVector2D(0, 0)));
		TArray<FIntRect> Areas;
		float X = 24.0f;
		for (const FPrompt& Prompt : Prompts)
		{
			const float GlyphWidth = ZQGlyphs::MeasureKeyGlyph(Prompt.Key, Pad.Byte, Style, Resolver);
			// X is the left edge but the glyph is placed by its centre. A glyph 40 wide at X = 24
			// is centred on 44, covers 24 to 64, and its label starts at 72.
			ZQGlyphs::DrawKeyGlyph(Elements, 10, Geometry, Prompt.Key, Pad.Byte, FVector2f(X + GlyphWidth * 0.5f, Height * 0.5f), Style, Resolver, 1.0f);
			Areas.Add(FIntRect(FMath::RoundToInt(X), int32(Height / 2 - 20), FMath::RoundToInt(X + GlyphWidth), int32(Height / 2 + 20)));
			X += GlyphWidth + 8.0f;
			const FText Label = FText::FromString(Prompt.Action);
			const FVector2f LabelSize = ZQPaint::MeasureText(Label, LabelStyle, Resolver, 1.0f);
			ZQPaint::DrawText(Elements, 20, Geometry, FVector2f(X, Height * 0.5f - LabelSize.Y * 0.5f), LabelSize, Label, LabelStyle, Resolver, 1.0f, 1.0f);
			X += LabelSize.X + 28.0f;
		}
		// A row that ran past the image would leave the last areas without pixels to read.
		EXPECT_LT(X, float(Width));

		StandIn::FRenderedImage Image;
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor(Background);
		ASSERT_TRUE(StandIn::RenderFrame(Elements, Width, Height, Options, Image));
		const std::string File = std::string("prompts-") + Pad.Name + ".png";
		EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / File).string().c_str())), Image.Width, Image.Height, Image.Pixels));

		// Each glyph's area holds a drawing, not one flat colour.
		TArray<FColor> AllGlyphs;
		for (int32 Index = 0; Index < Areas.Num(); ++Index)
		{
			// An area where nothing was drawn holds one colour, the background. The shades of a
			// picture and its smoothed edges take the count past 8.
			TSet<uint32> Colours;
			for (int32 PY = Areas[Index].Min.Y; PY < Areas[Index].Max.Y; ++PY)
			{
				for (int32 PX = Areas[Index].Min.X; PX < Areas[Index].Max.X; ++PX)
				{
					const FColor Pixel = Image.GetPixel(PX, PY);
					Colours.Add(Pixel.DWColor());
					AllGlyphs.Add(Pixel);
				}
			}
			EXPECT_GT(Colours.Num(), 8) << TCHAR_TO_UTF8(Prompts[Index].Action);
		}
		GlyphAreas.Add(MoveTemp(AllGlyphs));
	}
	// No two families paint the same row.
	for (int32 A = 0; A < GlyphAreas.Num(); ++A)
	{
		// Starting at A + 1 compares each pair once, six pairs for four families.
		for (int32 B = A + 1; B < GlyphAreas.Num(); ++B)
		{
			EXPECT_NE(GlyphAreas[A], GlyphAreas[B]) << PadFamilies[A].Name << " and " << PadFamilies[B].Name;
		}
	}
}

TEST_F(FTavroShippedGlyphTest, EveryIconTheMenusNamePaintsThroughItsBrush)
{
	FSlateApplication::Create();
	const TCHAR* const Names[] = {TEXT("lock"), TEXT("restart"), TEXT("brightness"), TEXT("gpu"), TEXT("vram"), TEXT("cpu"), TEXT("info"), TEXT("check"),
		TEXT("warning"), TEXT("error"), TEXT("play"), TEXT("quit"), TEXT("continue"), TEXT("setup_mark"), TEXT("graphics"), TEXT("display"), TEXT("audio"),
		TEXT("controls"), TEXT("accessibility")};
	const int32 Count = int32(UE_ARRAY_COUNT(Names));
	const float Size = 40.0f;
	// A 40 pixel icon with 8 pixels free on either side, so neighbours cannot reach into each
	// other's square.
	const float Pitch = 56.0f;
	FSlateWindowElementList Elements;
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(Pitch * Count, Pitch), FSlateLayoutTransform(1.0f, FVector2D(0, 0)));
	const FLinearColor Tint(0.9f, 0.6f, 0.2f, 1.0f);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// Stops at the first name without a brush, so the message gives the icon and not just an
		// empty square later on.
		ASSERT_NE(ZQIcons::GetIconBrush(FName(Names[Index]), Size), nullptr) << TCHAR_TO_UTF8(Names[Index]);
		ZQPaint::DrawIcon(Elements, 1, Geometry, FName(Names[Index]), FVector2f(Index * Pitch + 8.0f, 8.0f), Size, Tint);
	}
	StandIn::FRenderedImage Image;
	StandIn::FRenderOptions Options;
	// Black makes an uncovered pixel exactly 0, 0, 0, which the count of clear pixels relies on.
	Options.ClearColor = FLinearColor::Black;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, int32(Pitch * Count), int32(Pitch), Options, Image));
	const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "glyphs-icons";
	std::filesystem::create_directories(Folder);
	EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / "icons-tinted.png").string().c_str())), Image.Width, Image.Height, Image.Pixels));
	// Each icon covers part of its square in the tint, and leaves part of it clear.
	const FColor Lit = Tint.ToFColor(true);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		int32 Tinted = 0;
		int32 Clear = 0;
		// The 40 x 40 square the icon was drawn into, 1600 pixels. For index 2 it runs from 120 to
		// 160 across.
		for (int32 PY = 8; PY < 48; ++PY)
		{
			for (int32 PX = int32(Index * Pitch) + 8; PX < int32(Index * Pitch) + 48; ++PX)
			{
				const FColor Pixel = Image.GetPixel(PX, PY);
				// A difference of 2 allows for rounding. Half-covered edge pixels usually match
				// neither test and are left out of both counts.
				Tinted += FMath::Abs(int32(Pixel.R) - int32(Lit.R)) <= 2 && FMath::Abs(int32(Pixel.G) - int32(Lit.G)) <= 2 ? 1 : 0;
				Clear += Pixel.R == 0 && Pixel.G == 0 && Pixel.B == 0 ? 1 : 0;
			}
		}
		EXPECT_GT(Tinted, 80) << TCHAR_TO_UTF8(Names[Index]);
		// At least a quarter of the square must stay clear, so an icon painted as a solid block
		// fails although its tint is right.
		EXPECT_GT(Clear, 400) << TCHAR_TO_UTF8(Names[Index]);
	}
}
