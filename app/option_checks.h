#pragma once
// Checks for option values, worded to follow the option's name in an error line:
// "pinfall: --frames: expected a whole number from 1 to 10000000, got '0'". They describe
// nothing in the help, which says in its own words what each option takes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Validators.hpp uses the error types without including them.
#include <CLI/Error.hpp>
#include <CLI/Validators.hpp>

namespace option_checks {

constexpr uint64_t kNoLimit = UINT64_MAX;

// Anything but the empty text a bare `--data-dir=` leaves.
CLI::Validator NonEmpty();
// Decimal digits only (no sign, no spaces), from min to max. With max kNoLimit a number too
// long to hold still passes: its caller treats it as past any end.
CLI::Validator WholeNumber(uint64_t min, uint64_t max, std::string what = "a whole number");
// A decimal number of seconds above 0 and at most max.
CLI::Validator Seconds(double max);
// An existing folder; `what` names it in the error ("no assets folder at 'X'").
CLI::Validator Folder(std::string what);

}  // namespace option_checks

// Digits only; nullopt for anything else or for a number past uint64_t.
std::optional<uint64_t> ParseWhole(std::string_view text);
// true/false, on/off, yes/no and 1/0, in any case; nullopt for anything else.
std::optional<bool> ParseOnOff(std::string_view text);
