#pragma once
// The bounds of what a profile can hold, known to the records that check what they read and to
// the level flow that plays within them.
namespace ProfileLimits {
// The last level there is (levels are counted from 0 in the profile, shown from 1).
inline constexpr int MaximumLevel = 500;
// Seconds for one heart to come back.
inline constexpr int TimePerHeart = 900;
}  // namespace ProfileLimits
