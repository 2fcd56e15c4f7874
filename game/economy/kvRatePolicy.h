#pragma once
// When the game asks the player to rate it: after every fifth level won since start-up,
// until the player has rated once (from the finish popup's question or the start screen).

namespace kvRatePolicy {

/// Counts a won level; returns the count of levels won since start-up.
int countWin();
/// The win just counted asks the rate question (and so shows no full-screen ad).
bool asksNow();
/// The player chose to rate: the host is asked and the rate flag is set and stored for good.
void rate();

}  // namespace kvRatePolicy
