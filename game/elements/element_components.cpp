/*
 * Enters the element component types into the registry the caller passes in, one Register call for
 * each type. The function keeps no state of its own and creates no components; it only makes the
 * types known. It should run before a template or level that names one of them is loaded. A new
 * element type needs both its header above and its own line in the function.
 */
#include "elements/element_components.h"

#include "elements/dynamic_particle_config.h"
#include "elements/element_effect.h"
#include "elements/element_fill.h"
#include "elements/enviroment_effect.h"
#include "elements/finger_trail.h"
#include "elements/metaball_particle_class.h"
#include "elements/metaball_particle_class_frost.h"
#include "elements/metaball_particle_class_gas.h"
#include "elements/metaball_particle_class_magma.h"
#include "elements/metaball_particle_class_water.h"
#include "elements/object_freeze.h"
#include "elements/object_freeze_invisible.h"
#include "elements/object_freezes.h"
#include "elements/object_gas.h"
#include "elements/object_gas_invisible.h"
#include "elements/object_gas_tops.h"
#include "elements/object_magma.h"
#include "elements/object_magma_invisible.h"
#include "elements/object_stone.h"
#include "elements/object_stone_invisible.h"
#include "elements/object_water.h"
#include "elements/object_water_block.h"
#include "elements/object_water_invisible.h"
#include "engine/registry.h"

void RegisterElementComponents(engine::ComponentRegistry& registry) {
    // The type is given as a template argument, so a call covers exactly the class it names.
    // Registering a base class does nothing for classes derived from it, which is why related
    // variants are each listed.
    registry.Register<MetaballParticleClass>();
    registry.Register<MetaballParticleClassWater>();
    registry.Register<MetaballParticleClassMagma>();
    registry.Register<MetaballParticleClassGas>();
    registry.Register<MetaballParticleClassFrost>();
    registry.Register<ObjectWater>();
    registry.Register<ObjectWaterInvisible>();
    registry.Register<ObjectMagma>();
    registry.Register<ObjectMagmaInvisible>();
    registry.Register<ObjectGas>();
    registry.Register<ObjectGasInvisible>();
    registry.Register<ObjectFreeze>();
    registry.Register<ObjectFreezeInvisible>();
    registry.Register<ObjectStone>();
    registry.Register<ObjectStoneInvisible>();
    registry.Register<ObjectGasTops>();
    registry.Register<ObjectFreezes>();
    registry.Register<ObjectWaterBlock>();
    registry.Register<DynamicParticleConfig>();
    registry.Register<EnviromentEffect>();
    registry.Register<ElementFill>();
    registry.Register<ElementEffect>();
    registry.Register<FingerTrail>();
}
