#pragma once
// A spiked ball: it hurts whatever it touches, moving or not.
#include "engine/drawable.h"
#include "objects/object_in_game.h"

class SpikeBall : public ObjectInGame, public engine::Drawable {
    ENGINE_COMPONENT(SpikeBall)
public:
    void Fields(engine::Archive& a) override;

    void Draw(engine::Renderer& r) override;
    int SortingOrder() const override { return sortingOrder; }

protected:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    int sortingOrder = 2;
    int spikes = 10;
};
