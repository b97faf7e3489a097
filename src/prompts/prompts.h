// The small prompts every screen shares: the beep, the key wait and the pager below a
// text page.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/keyboard.h"

namespace smith {

// Thrown by the pager's "M": the menu loop catches it and starts afresh, so the
// abandoned section never resumes.
struct ReturnToMenu {};

// Text pages are yellow: start-up, the menu and the pager set it after clearing the screen.
inline constexpr std::int16_t kPageTextColor = 14;

// 150 Hz for 30 ms, then 50 ms of silence. Announces a wait for a key.
void beep();
// 1000 Hz for 100 ms: input refused (a typed number that does not parse, a value out of
// its range).
void errorTone();
// Two short rising notes: a task done (an exercise's goal met).
void successTone();
// The pager's key back to the menu, in capitals (its small letter is taken too).
inline constexpr char kPagerMenuKey = 'M';
// The line the pager writes below a page.
inline constexpr std::string_view kPagerPrompt =
    "  ......press any key to continue, ESC to exit, M to MENU.....";

// The prompt below every text page of a section. Returns for any key but Escape
// (ends the program) and "M"/"m" (throws ReturnToMenu).
void waitPageKey();
// Polls keyPressed until a key waits, then takes it.
std::uint8_t waitForKey();

// --- The keys a screen reads, for a host that shows keys to tap ----------------------
// Typed keys are their codes (letters, digits, Enter, Backspace, Escape), in the order
// to show them; kAnyKey stands for "any key goes on". Every wait still takes any key.
inline constexpr char kAnyKey = ' ';
// A page that any key leaves, Escape included.
inline constexpr std::string_view kAnyKeyGoesOn = " ";
// A screen that any key leaves and Escape ends the program at.
inline constexpr std::string_view kAnyKeyOrEscape = " \x1b";
static_assert(kAnyKeyOrEscape[0] == kAnyKey && kAnyKeyOrEscape[1] == kKeyEscape);

// Tells the host what the screen reads now: `typed` as above, and the cursor and
// function keys by their scan codes. Each screen says so before its first wait.
void offerScreenKeys(std::string_view typed, std::span<const std::uint8_t> extended = {});
// offerScreenKeys(typed), then waitForKey().
std::uint8_t waitForKey(std::string_view typed);

}  // namespace smith
