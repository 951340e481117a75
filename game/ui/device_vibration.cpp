/*
 * Counts each buzz in the run's GameState and logs a line in place of real vibration.
 */
#include "ui/device_vibration.h"

#include "core/game_state.h"
#include "core/morvo_logs.h"

namespace {
struct Buzzes {
    int count = 0;
};
}  // namespace

void DeviceVibration::Vibrate() {
    ++GameState::Get<Buzzes>().count;
    Morvo::Logs::Log("[Vibration] buzz");
}

int DeviceVibration::Count() {
    return GameState::Get<Buzzes>().count;
}
