// The menu model of the main and pause menus: the recipe's items and titles evaluated for a player,
// the project's title image and the icons of the items.
#include "Flow/ZQMenus.h"

#include "Engine/LocalPlayer.h"
#include "Engine/Texture2D.h"
#include "Misc/App.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"
#include "ZQStore.h"


namespace
{
	const zq::Menu* FindRecipeMenu(const zq::Model& Model, ETavroScreen Kind)
	{
		const char* Id = Kind == ETavroScreen::MainMenu ? "main" : Kind == ETavroScreen::PauseMenu ? "pause" : nullptr;
		if (!Id)
		{
			return nullptr;
		}
		for (const zq::Menu& Menu : Model.menus)
		{
			if (Menu.id == Id)
			{
				return &Menu;
			}
		}
		return nullptr;
	}

	// The name of an item id, made once: a menu refreshed every frame makes no name of its ids again.
	FName MenuItemName(const std::string& Id)
	{
		struct FKnownName
		{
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
		Known.Add(Hash, FKnownName{Id, Name});
		return Name;
	}

	// Whether item A comes before item B: by order, then as written.
	bool MenuItemComesBefore(const zq::MenuItem& A, int32 IndexA, const zq::MenuItem& B, int32 IndexB)
	{
		return A.order != B.order ? A.order < B.order : IndexA < IndexB;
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
		return Runtime.GetSharedStore();
	}

	void BuildMenuItems(FZQRuntime* Runtime, ETavroScreen Kind, ULocalPlayer* Player, TArray<FTavroMenuItemView>& OutItems)
	{
		OutItems.Reset();
		const zq::Menu* Menu = Runtime ? FindRecipeMenu(Runtime->GetModel(), Kind) : nullptr;
		zq::Store* Store = Menu ? FindPlayerOrPrimary(*Runtime, Player) : nullptr;
		if (!Store)
		{
			return;
		}
		// A selection by order, pass by pass: menus are short, and a frame's refresh stays free of
		// a sort's scratch memory.
		const int32 Count = int32(Menu->items.size());
		int32 Last = -1;
		for (int32 Taken = 0; Taken < Count; ++Taken)
		{
			int32 Next = -1;
			for (int32 Index = 0; Index < Count; ++Index)
			{
				const zq::MenuItem& Item = Menu->items[size_t(Index)];
				const bool bAfterLast = Last < 0 || MenuItemComesBefore(Menu->items[size_t(Last)], Last, Item, Index);
				if (bAfterLast && (Next < 0 || MenuItemComesBefore(Item, Index, Menu->items[size_t(Next)], Next)))
				{
					Next = Index;
				}
			}
			Last = Next;
			const zq::MenuItem& Item = Menu->items[size_t(Next)];
			const zq::ItemState State = zq::StoreOps::GetItemState(*Store, Item);
			if (!State.bVisible)
			{
				continue;
			}
			FTavroMenuItemView& View = OutItems.AddDefaulted_GetRef();
			View.Id = MenuItemName(Item.id);
			View.Label = Runtime->MakeText(Item.label);
			View.Action = Item.action <= uint8(ETavroMenuAction::Event) ? ETavroMenuAction(Item.action) : ETavroMenuAction::Event;
			View.bEnabled = State.bEnabled;
			View.DisabledReason = State.bEnabled ? FText::GetEmpty() : Runtime->MakeText(State.Reason);
			View.bDestructive = Item.destructive;
			View.bArrows = !Item.arrowLeft.empty() || !Item.arrowRight.empty();
		}
	}

	TArray<FTavroMenuItemView> BuildMenuItems(FZQRuntime* Runtime, ETavroScreen Kind, ULocalPlayer* Player)
	{
		TArray<FTavroMenuItemView> Items;
		BuildMenuItems(Runtime, Kind, Player, Items);
		return Items;
	}

	FText BuildMenuTitle(FZQRuntime* Runtime, ETavroScreen Kind, ULocalPlayer* Player, bool bUseDefault)
	{
		const zq::Menu* Menu = Runtime ? FindRecipeMenu(Runtime->GetModel(), Kind) : nullptr;
		if (zq::Store* Store = Menu ? FindPlayerOrPrimary(*Runtime, Player) : nullptr)
		{
			for (const zq::TitleLine& Line : Menu->titles)
			{
				if (zq::StoreOps::EvalExpr(*Store, Line.when))
				{
					return Runtime->MakeText(Line.text);
				}
			}
		}
		return bUseDefault ? FText::FromString(FApp::GetProjectName()) : FText::GetEmpty();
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
			return Item.Id == ContinueId ? Continue : NAME_None;
		default:
			return NAME_None;
		}
	}
}
