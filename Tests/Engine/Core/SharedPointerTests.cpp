/*
 * Follows shared ownership through a counter that each node raises when it is destroyed, which
 * shows the moment the last shared reference goes. One test watches a weak pointer across that
 * moment; the other asks nodes on the stack and on the heap for references to themselves.
 */
#include "EngineTestHarness.h"

namespace
{
	struct FNode : TSharedFromThis<FNode>
	{
		explicit FNode(int32* InDestroyed) : Destroyed(InDestroyed) {}
		~FNode() { ++*Destroyed; }
		// Belongs to the test and must outlive the node, because the destructor writes through it.
		int32* Destroyed;
	};

	struct FDerivedNode : FNode
	{
		using FNode::FNode;
		TSharedRef<FDerivedNode> Self() { return SharedThis(this); }
	};
}

TEST(SharedPointerTest, WeakPointersNullWhenTheLastSharedReferenceGoes)
{
	int32 Destroyed = 0;
	TSharedPtr<FNode> Strong = MakeShared<FNode>(&Destroyed);
	const TWeakPtr<FNode> Weak = Strong;
	// Pinning adds a second shared reference, so the node outlives the reset of Strong.
	TSharedPtr<FNode> Pinned = Weak.Pin();
	EXPECT_EQ(Strong.GetSharedReferenceCount(), 2);
	Strong.Reset();
	EXPECT_TRUE(Weak.IsValid());
	EXPECT_EQ(Destroyed, 0);
	Pinned.Reset();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(Weak.Pin().IsValid());
	EXPECT_EQ(Destroyed, 1);
}

TEST(SharedPointerTest, SharedFromThisKnowsWhetherASharedReferenceHoldsIt)
{
	int32 Destroyed = 0;
	{
		FNode OnStack(&Destroyed);
		EXPECT_FALSE(OnStack.DoesSharedInstanceExist());
		EXPECT_FALSE(OnStack.AsWeak().IsValid());
	}
	TSharedRef<FDerivedNode> Node = MakeShared<FDerivedNode>(&Destroyed);
	EXPECT_TRUE(Node->DoesSharedInstanceExist());
	const TSharedRef<FNode> AsBase = Node->AsShared();
	const TSharedRef<FDerivedNode> AsDerived = Node->Self();
	EXPECT_EQ(&AsBase.Get(), &AsDerived.Get());
	// Node, AsBase and AsDerived share one count.
	EXPECT_EQ(Node.GetSharedReferenceCount(), 3);
	const TWeakPtr<FNode> Weak = Node->AsWeak();
	EXPECT_TRUE(Weak.HasSameObject(&Node.Get()));

	const TSharedPtr<FNode> Shareable = MakeShareable(new FNode(&Destroyed));
	EXPECT_TRUE(Shareable->DoesSharedInstanceExist());
	// The downcast is valid because AsBase refers to an object made as FDerivedNode.
	EXPECT_EQ(StaticCastSharedRef<FDerivedNode>(AsBase)->Self(), Node);
}
