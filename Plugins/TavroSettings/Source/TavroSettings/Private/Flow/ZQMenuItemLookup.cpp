// Finding a menu item by its id and making the view the menus show of it.
#include "Flow/ZQMenus.h"

#include "Runtime/ZQRuntime.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// Finds a menu item in the model by its id and turns an item into the plain view that a menu
	// draws. The lookups walk the menus and their items in model order and return pointers into
	// the model, so a result must not be kept past a change of that model. Nothing here evaluates
	// a condition: the caller passes in whether the item is enabled and why not, and the view only
	// carries that on.
	bool EqualsIgnoringAsciiCase(const std::string& A, const std::string& B)
	{
		if (A.size() != B.size())
		{
			return false;
		}
		for (size_t Index = 0; Index < A.size(); ++Index)
		{
			const auto Lower = [](char C) { return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C; };
			if (Lower(A[Index]) != Lower(B[Index]))
			{
				return false;
			}
		}
		return true;
	}
}

namespace ZQMenus
{
	const zq::MenuItem* FindMenuItemExact(const zq::Model& Model, const FString& FullId)
	{
		const std::string Id = ZQText::ToStdString(FullId);
		for (const zq::Menu& Menu : Model.menus)
		{
			for (const zq::MenuItem& Item : Menu.items)
			{
				if (Item.id == Id)
				{
					return &Item;
				}
			}
		}
		return nullptr;
	}

	const zq::MenuItem* FindMenuItem(FZQRuntime& Runtime, FName ItemId)
	{
		if (ItemId.IsNone())
		{
			return nullptr;
		}
		const std::string Id = ZQText::ToStdString(ItemId.ToString());
		const zq::Model& Model = Runtime.GetModel();
		// Two full passes let an exact id in a later menu win over a near match in an earlier one.
		// The second pass is needed because an FName can give back its text in another letter case
		// than the recipe's.
		for (const bool bExact : {true, false})
		{
			for (const zq::Menu& Menu : Model.menus)
			{
				for (const zq::MenuItem& Item : Menu.items)
				{
					if (bExact ? Item.id == Id : EqualsIgnoringAsciiCase(Item.id, Id))
					{
						return &Item;
					}
				}
			}
		}
		return nullptr;
	}

	FTavroMenuItemView MakeItemView(FZQRuntime& Runtime, const zq::MenuItem& Item, bool bEnabled, const FText& Reason)
	{
		FTavroMenuItemView View;
		const FString FullId = ZQText::ToFString(Item.id);
		View.Id = FName(*FullId);
		View.Label = Runtime.MakeText(Item.label);
		if (View.Label.IsEmpty())
		{
			int32 Dot = INDEX_NONE;
			// With no label, "pause.leave_game" is cut after its last dot to "leave_game", spaced
			// to "leave game" and shown as "Leave game". An id without a dot is used whole.
			FString Made = FullId.FindLastChar(TEXT('.'), Dot) ? FullId.Mid(Dot + 1) : FullId;
			Made.ReplaceInline(TEXT("_"), TEXT(" "));
			if (!Made.IsEmpty() && Made[0] >= TEXT('a') && Made[0] <= TEXT('z'))
			{
				Made[0] = TCHAR(Made[0] - TEXT('a') + TEXT('A'));
			}
			View.Label = FText::FromString(Made);
		}
		View.Action = Item.action <= uint8(ETavroMenuAction::Quit) ? ETavroMenuAction(Item.action) : ETavroMenuAction::Event;
		View.bEnabled = bEnabled;
		View.DisabledReason = bEnabled ? FText::GetEmpty() : Reason;
		View.bDestructive = Item.destructive;
		View.bArrows = !Item.arrowLeft.empty() && !Item.arrowRight.empty();
		return View;
	}

	FString ArrowEvent(const zq::MenuItem& Item, int32 Direction)
	{
		// One arrow event alone counts as none, the same rule that sets bArrows in the view.
		if (Direction == 0 || Item.arrowLeft.empty() || Item.arrowRight.empty())
		{
			return FString();
		}
		return ZQText::ToFString(Direction < 0 ? Item.arrowLeft : Item.arrowRight);
	}
}
