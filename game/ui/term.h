#pragma once
#include <string_view>

// The terms the game's own code looks up in the localization table (texts written in the
// screens' templates name theirs there). A term is its English key, not its English text: a
// missing translation shows the key itself.
class Term {
public:
    static constexpr const char* Level = "Level";
    static constexpr const char* Loot_Now = "Loot now";
    static constexpr const char* Setting = "Setting";
    static constexpr const char* Sound = "Sound";
    static constexpr const char* Music = "Music";
    static constexpr const char* Vibration = "Vibration";
    static constexpr const char* version = "version";
    static constexpr const char* Hero = "Hero";
    static constexpr const char* Default = "Default";
    static constexpr const char* Knight = "Knight";
    static constexpr const char* Rogue = "Rogue";
    static constexpr const char* Baron = "Baron";
    static constexpr const char* Coming_soon = "Coming_soon";
    static constexpr const char* Summoning = "Summoning";
    static constexpr const char* Dragon = "Dragon";
    static constexpr const char* Unicorn = "Unicorn";
    static constexpr const char* Sphinx = "Sphinx";
    static constexpr const char* Phoenix = "Phoenix";
    static constexpr const char* dragonEfx = "+30%_gold_earn";
    static constexpr const char* unicornEfx = "-20% health cooldown";
    static constexpr const char* Sphinx_Effect = "No_ads(in_effect) -20% gold earn";
    static constexpr const char* Unknown_effect = "Unknown_effect";
    static constexpr const char* My_queen = "My queen";
    static constexpr const char* My_gold = "My gold";
    static constexpr const char* Too_stronk = "Too stronk";
    static constexpr const char* Skip = "Skip";
    static constexpr const char* Skip_level = "Skip level";
    static constexpr const char* Replay = "Replay";
    static constexpr const char* Next_level = "Next_level";
    static constexpr const char* Try_Again = "Try_Again";
    static constexpr const char* skin_unlocked = "skin_unlocked";
    static constexpr const char* New_skin_unlocked = "New_skin unlocked";
    static constexpr const char* unlocked = "unlocked";
    static constexpr const char* Enjoy_unlimited_life_for_15_minutes = "Enjoy unlimited life for 15 minutes";
    static constexpr const char* Equip = "Equip";
    static constexpr const char* Get_a_heart = "Get_a_heart";
    static constexpr const char* OUT_OF_LIFE = "OUT_OF_LIFE";
    static constexpr const char* intime = "+1_in:_00:22:33";
    static constexpr const char* Enjoy = "Enjoy";
    static constexpr const char* RATING = "RATING";
    static constexpr const char* Like_this_game = "Like_this game?";
    static constexpr const char* Thank_you_very_much = "Thank you very much!!!";
    static constexpr const char* You_received_a_heart = "You received a heart.\n Let's play now";

    // Not in the designers' table, but looked up by the screens all the same.
    static constexpr const char* IQ = "IQ";
    static constexpr const char* skin = "skin";
    static constexpr const char* found = "found";
    static constexpr const char* Please_rate = "Please rate and help us get better";
    static constexpr const char* New_skin = "NEW SKIN";
    static constexpr const char* New_pet = "NEW PET";

    // The catalogue names a pet's effect by the constant above that holds its term
    // ("unicornEfx"); any other name is a term of its own.
    static constexpr std::string_view EffectTerm(std::string_view name) {
        if (name == "dragonEfx") return dragonEfx;
        if (name == "unicornEfx") return unicornEfx;
        if (name == "Sphinx_Effect") return Sphinx_Effect;
        if (name == "Unknown_effect") return Unknown_effect;
        return name;
    }
};
