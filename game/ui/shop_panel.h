#pragma once
// The shop: hero skins and pets to buy, unlock or equip.
#include "core/panel.h"

class ShopPanel : public Panel {
    ENGINE_COMPONENT(ShopPanel)
};
