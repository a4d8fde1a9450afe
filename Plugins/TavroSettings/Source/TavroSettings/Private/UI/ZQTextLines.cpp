// The greedy two-line split of words.
#include "UI/ZQTextLines.h"

bool ZQText::SplitTwoLines(TArrayView<const FZQTextPiece> Pieces, float MaxWidth, TFunctionRef<float(const FString&)> Measure, TArray<FString>& OutLines)
{
	OutLines.Reset();
	FString First;
	FString Second;
	bool bSecond = false;
	bool bFits = true;
	for (const FZQTextPiece& Piece : Pieces)
	{
		if (bSecond)
		{
			if (!Second.IsEmpty() && Piece.bSpaceBefore)
			{
				Second.AppendChar(TEXT(' '));
			}
			Second += Piece.Text;
			continue;
		}
		FString Candidate = First;
		if (!Candidate.IsEmpty() && Piece.bSpaceBefore)
		{
			Candidate.AppendChar(TEXT(' '));
		}
		Candidate += Piece.Text;
		if (First.IsEmpty() || Measure(Candidate) <= MaxWidth)
		{
			// A first piece wider than the line stays on it and the split does not fit.
			bFits = bFits && Measure(Candidate) <= MaxWidth;
			First = MoveTemp(Candidate);
			continue;
		}
		bSecond = true;
		Second = Piece.Text;
	}
	if (!First.IsEmpty())
	{
		OutLines.Add(MoveTemp(First));
	}
	if (bSecond)
	{
		bFits = bFits && Measure(Second) <= MaxWidth;
		OutLines.Add(MoveTemp(Second));
	}
	return bFits;
}
