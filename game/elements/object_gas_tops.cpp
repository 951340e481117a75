/*
 * Copies one drift, chance and force into the listed gases at start, skipping empty references;
 * later changes here don't reach them.
 */
#include "elements/object_gas_tops.h"

void ObjectGasTops::Fields(engine::Archive& a) {
    a.Field("list", list);
    a.Field("bonusDirection", bonusDirection);
    a.Field("percent", percent);
    a.Field("force", force);
}

void ObjectGasTops::Start() {
    for (engine::Ref<ObjectGas>& gas : list)
        if (ObjectGas* g = gas.Get()) g->SetData(bonusDirection, percent, force);
}
