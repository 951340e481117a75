/*
 * Binds the block's particle list and tuning ranges to named archive fields; the names are the
 * keys, so they must match the saved data.
 */
#include "elements/object_freezes.h"

void ObjectFreezes::Fields(engine::Archive& a) {
    a.Field("list", list);
    a.Field("minMass", minMass);
    a.Field("maxMass", maxMass);
    a.Field("minGravity", minGravity);
    a.Field("maxGravity", maxGravity);
    a.Field("minAngularDrag", minAngularDrag);
    a.Field("maxAngularDrag", maxAngularDrag);
    a.Field("minLinearDrag", minLinearDrag);
    a.Field("maxLinearDrag", maxLinearDrag);
}
