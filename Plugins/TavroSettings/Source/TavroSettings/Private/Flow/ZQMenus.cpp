// The menu model of the main and pause menus: the recipe's menus and items found by id, their views
// and titles evaluated for a player, the game's title, the project's title image, the icons of the
// items and the list of item ids.
#include "Flow/ZQMenus.h"

#include "Engine/LocalPlayer.h"
#include "Engine/Texture2D.h"
#include "Engine/World.h"
#include "GeneralProjectSettings.h"
#include "Internationalization/Internationalization.h"
#include "Misc/App.h"
#include "Misc/CString.h"
#include "Misc/Optional.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsProjectSettings.h"
#include "UObject/Package.h"
#include "ZQText.h"
#include "ZQStore.h"

#include <algorithm>

namespace
{
	// Turns the recipe's menus into what a menu screen draws for one player. The screen's kind
	// selects a menu and the player selects a store; the items are then walked in order, the store
	// is asked for the state of each, and the visible ones become views. Titles take the same menu
	// and store, and the main menu falls back on the game's own title. Results of the lookups
	// point into the model and must not outlive it. The known names and the last made title are
	// function statics without a lock, so their callers must stay on one thread.
	const zq::Menu* FindMenuOfKind(const zq::Model& Model, ETavroScreen Kind)
	{
		if (Kind == ETavroScreen::MainMenu)
		{
			return ZQMenus::FindMenu(Model, "main");
		}
		return Kind == ETavroScreen::PauseMenu ? ZQMenus::FindMenu(Model, "pause") : nullptr;
	}

	// The name of an item id, made once: a menu refreshed every frame makes no name of its ids again.
	FName MenuItemName(const std::string& Id)
	{
		struct FKnownName
		{
			// The id is kept beside its name because two ids can share a hash, and the hash alone
			// would then give the wrong name.
			std::string Id;
			FName Name;
		};
		static TMap<uint64, FKnownName> Known;
		const uint64 Hash = zq::HashId(Id);
		if (const FKnownName* Found = Known.Find(Hash))
		{
			if (Found->Id == Id)
			{
				return Found->Name;
			}
		}
		const FName Name(UTF8_TO_TCHAR(Id.c_str()));
		// On a shared hash this replaces the other id's entry. Two such ids keep displacing each
		// other, which costs time but still gives each its own name.
		Known.Add(Hash, FKnownName{Id, Name});
		return Name;
	}

	// Whether item A comes before item B: by order, then as written.
	bool MenuItemComesBefore(const zq::MenuItem& A, int32 IndexA, const zq::MenuItem& B, int32 IndexB)
	{
		// The index breaks ties so that two different items never compare as equal.
		// ForEachVisibleItem depends on it: an item equal to the last one taken would be skipped.
		return A.order != B.order ? A.order < B.order : IndexA < IndexB;
	}

	// Calls Visit for each visible item in the menu's order. A selection by order, pass by pass:
	// menus are short, and a frame's refresh stays free of a sort's scratch memory.
	template <typename FVisit>
	void ForEachVisibleItem(const zq::Menu& Menu, zq::Store& Store, FVisit&& Visit)
	{
		const int32 Count = int32(Menu.items.size());
		int32 Last = -1;
		// Each pass takes the smallest item that comes after the one taken before. With orders 20,
		// 10, 10 the passes take index 1, then 2, then 0. The visitor must not change the menu's
		// items, since Last is an index into them.
		for (int32 Taken = 0; Taken < Count; ++Taken)
		{
			int32 Next = -1;
			for (int32 Index = 0; Index < Count; ++Index)
			{
				const zq::MenuItem& Item = Menu.items[size_t(Index)];
				const bool bAfterLast = Last < 0 || MenuItemComesBefore(Menu.items[size_t(Last)], Last, Item, Index);
				if (bAfterLast && (Next < 0 || MenuItemComesBefore(Item, Index, Menu.items[size_t(Next)], Next)))
				{
					Next = Index;
				}
			}
			// Last moves on before visibility is known. If only visible items moved it, a hidden
			// item would be picked again in every later pass.
			Last = Next;
			const zq::MenuItem& Item = Menu.items[size_t(Next)];
			const zq::ItemState State = zq::StoreOps::GetItemState(Store, Item);
			if (State.bVisible)
			{
				Visit(Item, State);
			}
		}
	}

	// "pause.leave_game" reads "Leave game": the id's last part, spaced, its first letter upper case.
	FText MakeFallbackLabel(const std::string& FullId)
	{
		const size_t Dot = FullId.rfind('.');
		std::string Label = Dot == std::string::npos ? FullId : FullId.substr(Dot + 1);
		for (char& Character : Label)
		{
			Character = Character == '_' ? ' ' : Character;
		}
		if (!Label.empty() && Label[0] >= 'a' && Label[0] <= 'z')
		{
			// The label is still UTF-8 here, so only a to z is raised. A first letter outside
			// ASCII takes several bytes and stays as written.
			Label[0] = char(Label[0] - 'a' + 'A');
		}
		// The text comes from an id and has no translation, so it is marked as the same in every
		// culture.
		return FText::AsCultureInvariant(FString(UTF8_TO_TCHAR(Label.c_str())));
	}

	FString ReadProjectName()
	{
		const UGeneralProjectSettings* General = GetDefault<UGeneralProjectSettings>();
		// A project that names itself nowhere in its settings still has its module's name.
		return General && !General->ProjectName.IsEmpty() ? General->ProjectName : FString(FApp::GetProjectName());
	}
}

namespace ZQMenus
{
	zq::Store* FindPlayerOrPrimary(FZQRuntime& Runtime, const ULocalPlayer* Player)
	{
		if (Player)
		{
			if (zq::Store* Store = Runtime.FindPlayerStore(Player))
			{
				return Store;
			}
		}
		// This also serves a player who has no store yet. The callers here test the result for
		// null before using it.
		return Runtime.GetSharedStore();
	}

	const zq::Menu* FindMenu(const zq::Model& Model, const std::string& Id)
	{
		for (const zq::Menu& Menu : Model.menus)
		{
			if (Menu.id == Id)
			{
				return &Menu;
			}
		}
		return nullptr;
	}

	const zq::MenuItem* FindMenuItemExact(const zq::Model& Model, const std::string& FullId)
	{
		for (const zq::Menu& Menu : Model.menus)
		{
			for (const zq::MenuItem& Item : Menu.items)
			{
				if (Item.id == FullId)
				{
					return &Item;
				}
			}
		}
		return nullptr;
	}

	const zq::MenuItem* FindMenuItem(const FZQRuntime& Runtime, FName ItemId)
	{
		if (ItemId.IsNone())
		{
			return nullptr;
		}
		const zq::Model& Model = Runtime.GetModel();
		const std::string Id = TCHAR_TO_UTF8(*ItemId.ToString());
		// The exact search covers every menu before letter case is ignored, so "pause.quit" is not
		// lost to a "Pause.Quit" written earlier.
		if (const zq::MenuItem* Exact = FindMenuItemExact(Model, Id))
		{
			return Exact;
		}
		for (const zq::Menu& Menu : Model.menus)
		{
			for (const zq::MenuItem& Item : Menu.items)
			{
				if (ZQText::EqualsIgnoringAsciiCase(Item.id, Id))
				{
					return &Item;
				}
			}
		}
		return nullptr;
	}

	TArray<FVisibleItem> CollectVisibleItems(const zq::Menu& Menu, zq::Store& Store)
	{
		TArray<FVisibleItem> Items;
		// Each entry points at its item inside the menu but holds its own copy of the reason, so
		// the list must be dropped when the model changes.
		ForEachVisibleItem(Menu, Store, [&Items](const zq::MenuItem& Item, const zq::ItemState& State) { Items.Add(FVisibleItem{&Item, State.bEnabled, State.Reason}); });
		return Items;
	}

	FTavroMenuItemView MakeItemView(FZQRuntime& Runtime, const zq::MenuItem& Item, bool bEnabled, const zq::Text& Reason)
	{
		FTavroMenuItemView View;
		View.Id = MenuItemName(Item.id);
		View.Label = Runtime.MakeText(Item.label);
		if (View.Label.IsEmpty())
		{
			View.Label = MakeFallbackLabel(Item.id);
		}
		// A number at or above Event's becomes Event, so a larger number in the model is never
		// cast into the enum.
		View.Action = Item.action < uint8(ETavroMenuAction::Event) ? ETavroMenuAction(Item.action) : ETavroMenuAction::Event;
		View.bEnabled = bEnabled;
		View.DisabledReason = bEnabled ? FText::GetEmpty() : Runtime.MakeText(Reason);
		View.bDestructive = Item.destructive;
		// Both events are needed, in step with ArrowEvent, which gives nothing when either one is
		// empty.
		View.bArrows = !Item.arrowLeft.empty() && !Item.arrowRight.empty();
		return View;
	}

	void BuildMenuItems(FZQRuntime* Runtime, ETavroScreen Kind, ULocalPlayer* Player, TArray<FTavroMenuItemView>& OutItems)
	{
		// Emptied before the checks, so a missing runtime, menu or store leaves no items from an
		// earlier call behind.
		OutItems.Reset();
		const zq::Menu* Menu = Runtime ? FindMenuOfKind(Runtime->GetModel(), Kind) : nullptr;
		// Each step gives null when the one before did, so the single test of Store below also
		// covers Runtime and Menu.
		zq::Store* Store = Menu ? FindPlayerOrPrimary(*Runtime, Player) : nullptr;
		if (!Store)
		{
			return;
		}
		ForEachVisibleItem(*Menu, *Store, [Runtime, &OutItems](const zq::MenuItem& Item, const zq::ItemState& State) {
			OutItems.Add(MakeItemView(*Runtime, Item, State.bEnabled, State.Reason));
		});
	}

	TArray<FTavroMenuItemView> BuildMenuItems(FZQRuntime* Runtime, ETavroScreen Kind, ULocalPlayer* Player)
	{
		TArray<FTavroMenuItemView> Items;
		BuildMenuItems(Runtime, Kind, Player, Items);
		return Items;
	}

	FText BuildMenuTitle(FZQRuntime* Runtime, ETavroScreen Kind, ULocalPlayer* Player, bool bImageNotShown)
	{
		if (Kind != ETavroScreen::MainMenu && Kind != ETavroScreen::PauseMenu)
		{
			return FText::GetEmpty();
		}
		// A title image that is set replaces the title, unless the caller reports that the image
		// is not shown; the menu then gets its text back.
		if (Kind == ETavroScreen::MainMenu && !bImageNotShown && !GetTitleImage(Kind).GetLongPackageName().IsEmpty())
		{
			return FText::GetEmpty();
		}
		const zq::Menu* Menu = Runtime ? FindMenuOfKind(Runtime->GetModel(), Kind) : nullptr;
		if (zq::Store* Store = Menu ? FindPlayerOrPrimary(*Runtime, Player) : nullptr)
		{
			// Only the first matching line is tried. If its text comes out empty, later lines are
			// not looked at and the fallback below decides.
			if (const zq::TitleLine* Line = Store->PickFirstMatching(*Menu))
			{
				FText Title = Runtime->MakeText(Line->text);
				if (!Title.IsEmpty())
				{
					return Title;
				}
			}
		}
		return Kind == ETavroScreen::MainMenu ? FormatTitle() : FText::GetEmpty();
	}

	FText FormatTitle()
	{
		// A main menu without a title of its own asks for this every frame: the text is made again
		// only when the displayed title, the project's name or the culture changed.
		struct FMadeTitle
		{
			FText Source;
			FString ProjectName;
			FCulturePtr Culture;
			FText Title;
		};
		// One entry serves every player, since the title depends only on project settings and the
		// culture.
		static TOptional<FMadeTitle> Made;
		const UGeneralProjectSettings* General = GetDefault<UGeneralProjectSettings>();
		// A plain pointer to the name is enough for the comparison; a string is made only when the
		// title has to be made again.
		const TCHAR* const CurrentName = General && !General->ProjectName.IsEmpty() ? *General->ProjectName : FApp::GetProjectName();
		const FCultureRef Culture = FInternationalization::Get().GetCurrentCulture();
		const FText& Source = General ? General->ProjectDisplayedTitle : FText::GetEmpty();
		if (Made.IsSet())
		{
			const FMadeTitle& Last = Made.GetValue();
			// The culture is part of the check because MakeTitle can return a trimmed text that no
			// longer follows translations. IdenticalTo compares the texts' shared data and not
			// their characters, which keeps the check cheap.
			if (Last.Culture.Get() == &Culture.Get() && Last.Source.IdenticalTo(Source) && FCString::Strcmp(*Last.ProjectName, CurrentName) == 0)
			{
				return Last.Title;
			}
		}
		return Made.Emplace(FMadeTitle{Source, FString(CurrentName), Culture, MakeTitle()}).Title;
	}

	FText MakeTitle()
	{
		const UGeneralProjectSettings* General = GetDefault<UGeneralProjectSettings>();
		const FString ProjectName = ReadProjectName();
		if (General && !General->ProjectDisplayedTitle.IsEmpty())
		{
			FFormatNamedArguments Arguments;
			Arguments.Add(TEXT("GameName"), FText::AsCultureInvariant(ProjectName));
			// The text formatter leaves a placeholder without an argument in the result as
			// written. These three are therefore given empty values: "{GameName} {RHIName}" for a
			// project named Arena becomes "Arena " and not "Arena {RHIName}".
			Arguments.Add(TEXT("PlatformArchitecture"), FText::GetEmpty());
			Arguments.Add(TEXT("BuildConfiguration"), FText::GetEmpty());
			Arguments.Add(TEXT("RHIName"), FText::GetEmpty());
			const FText Formatted = FText::Format(General->ProjectDisplayedTitle, Arguments);
			const FString Shown = Formatted.ToString();
			const FString Trimmed = Shown.TrimStartAndEnd();
			if (!Trimmed.IsEmpty())
			{
				// An untrimmed result keeps its link to the translations. "Arena " has 6
				// characters and trims to 5, so it is returned as a fixed text "Arena" instead.
				return Trimmed.Len() == Shown.Len() ? Formatted : FText::AsCultureInvariant(Trimmed);
			}
		}
		// Also reached when the displayed title holds nothing but spaces or emptied placeholders.
		return FText::AsCultureInvariant(ProjectName);
	}

	TSoftObjectPtr<UTexture2D> GetTitleImage(ETavroScreen Kind)
	{
		const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
		return Kind == ETavroScreen::MainMenu && Settings ? Settings->TitleImage : TSoftObjectPtr<UTexture2D>();
	}

	FName GetItemIdNames(const FTavroMenuItemView& Item)
	{
		static const FName Play(TEXT("play"));
		static const FName Restart(TEXT("restart"));
		static const FName Quit(TEXT("quit"));
		static const FName Continue(TEXT("continue"));
		static const FName ContinueId(TEXT("main.continue"));
		switch (Item.Action)
		{
		case ETavroMenuAction::Play:
		case ETavroMenuAction::Resume:
			return Play;
		case ETavroMenuAction::Restart:
			return Restart;
		case ETavroMenuAction::MainMenu:
		case ETavroMenuAction::Quit:
			return Quit;
		case ETavroMenuAction::Event:
			// Names compare without regard to letter case, so an item written "Main.Continue" gets
			// the icon too.
			return Item.Id == ContinueId ? Continue : NAME_None;
		default:
			return NAME_None;
		}
	}

	TArray<FString> GetMenuItemIds(const zq::Model& Model)
	{
		TArray<FString> Ids;
		// Pointers to the ids already listed, valid because the model does not change during the
		// call. They spare a conversion back from FString for each comparison.
		std::vector<const std::string*> Seen;
		for (const zq::Menu& Menu : Model.menus)
		{
			for (const zq::MenuItem& Item : Menu.items)
			{
				// After "pause.quit", a later "Pause.Quit" is left out, since an FName made from
				// either one compares equal to the other.
				const bool bKnown = std::any_of(Seen.begin(), Seen.end(), [&Item](const std::string* Other) { return ZQText::EqualsIgnoringAsciiCase(*Other, Item.id); });
				if (!bKnown)
				{
					Seen.push_back(&Item.id);
					Ids.Add(FString(UTF8_TO_TCHAR(Item.id.c_str())));
				}
			}
		}
		return Ids;
	}

	FString PackageNameOf(const UWorld& World)
	{
		const UPackage* Package = World.GetOutermost();
		// A play-in-editor world named "/Game/UEDPIE_0_Arena" gives "/Game/Arena", so it can be
		// compared with a map path from the settings.
		return UWorld::RemovePIEPrefix(Package ? Package->GetName() : FString());
	}
}
