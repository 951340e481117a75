#include "data/player_data.h"

#include "core/event_dispatcher.h"
#include "core/event_key.h"

void PlayerData::SetCoin(int value) {
    const int old = coin;
    coin = value;
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::CoinChanged{value - old});
}
