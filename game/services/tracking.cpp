/*
 * Static hooks that turn game moments into named analytics events. Each one starts a fresh builder
 * through GetBuilder, adds its parameters and passes the result straight to Events::Log, so no
 * state is kept between calls and the hooks can be called in any order.
 */
#include "services/tracking.h"

using Morvo::Common::Events;

Events::ParameterBuilder Tracking::GetBuilder() {
    return Events::ParameterBuilder::Create();
}

void Tracking::StartLevel(int level) {
    Events::Log(EventLogName::level_start, GetBuilder().Add(EventLogParam::level, level));
}

// The result goes out as 1 or 0. firstWin needs both conditions: a win with numberPlay 0 sends 1,
// while a win with 2 or a loss with 0 sends 0.
void Tracking::FinishLevel(int level, bool result, int numberPlay) {
    // A win with no loss counted before it is a win at the first try.
    Events::Log(EventLogName::level_finish,
                GetBuilder()
                    .Add(EventLogParam::level, level)
                    .Add(EventLogParam::result, result ? 1 : 0)
                    .Add(EventLogParam::firstWin, result && numberPlay == 0 ? 1 : 0)
                    .Add(EventLogParam::id, numberPlay));
}

void Tracking::SkipLevel(int level) {
    Events::Log(EventLogName::level_skip, GetBuilder().Add(EventLogParam::level, level));
}

void Tracking::AdWatch(int level, std::string_view content) {
    Events::Log(EventLogName::ad_watch,
                GetBuilder().Add(EventLogParam::level, level).Add(EventLogParam::type, content));
}

// Here the id key carries text, whereas FinishLevel sends its play count under the same key.
void Tracking::UnlockContent(int level, std::string_view content) {
    Events::Log(EventLogName::content_unlock,
                GetBuilder().Add(EventLogParam::level, level).Add(EventLogParam::id, content));
}

void Tracking::SendType(std::string_view scenaryData) {
    Events::Log(EventLogName::ab_test, GetBuilder().Add(EventLogParam::scenary, scenaryData));
}
