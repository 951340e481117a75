#pragma once
// The saved profile as the game sees it at launch, one "name  value" line each, for a person.
#include <string>

// Reads the records loaded into SaverData in the current run, the countdowns and the catalogues;
// `assetsDir` says how many levels ship. Changes nothing that is stored.
std::string ProfileSummary(const std::string& assetsDir);
