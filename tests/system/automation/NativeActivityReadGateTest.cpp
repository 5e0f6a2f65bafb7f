/*
 * Checks the gate that lets one read run at a time. begin() hands out a token or refuses and notes
 * a pending request; finish() takes the token back and tells whether the read still counts and
 * whether another is due.
 */
#include "system/workspace/NativeActivityReadGate.h"

#include <gtest/gtest.h>

using namespace morvick;

TEST(NativeActivityReadGate, BurstsDuringOneReadCauseOneMoreRead)
{
    NativeActivityReadGate gate;
    const auto first = gate.begin();
    ASSERT_TRUE(first);
    EXPECT_FALSE(gate.begin());
    EXPECT_FALSE(gate.begin());
    EXPECT_FALSE(gate.begin());
    EXPECT_EQ(gate.finish(*first), (NativeActivityReadGate::Finish {true, true}));
    const auto second = gate.begin();
    ASSERT_TRUE(second);
    EXPECT_EQ(gate.finish(*second), (NativeActivityReadGate::Finish {true, false}));
}

// Invalidating frees the gate at once, so two reads overlap, and their differing tokens tell the
// late one apart.
TEST(NativeActivityReadGate, ReadOvertakenByInvalidateIsStale)
{
    NativeActivityReadGate gate;
    const auto old = gate.begin();
    gate.invalidate();
    const auto fresh = gate.begin();
    ASSERT_TRUE(old && fresh);
    EXPECT_NE(*old, *fresh);
    EXPECT_FALSE(gate.begin()); // pending now
    EXPECT_EQ(gate.finish(*old), NativeActivityReadGate::Finish {});
    EXPECT_TRUE(gate.pending); // a stale finish leaves the pending request alone
    EXPECT_EQ(gate.finish(*fresh), (NativeActivityReadGate::Finish {true, true}));
}
