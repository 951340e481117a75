/*
 * Draws and animates a small scene from plain shapes and text, with no pictures to load. The
 * drawable components paint from their transforms and fields, and the sorting orders set here put
 * the backdrop at -100, the knight at 5 and the title at 100. The drop component moves its object
 * by tweens, whose completion callbacks start the next stage. The tap component builds balls at
 * run time out of the shape and drop components, setting their fields directly where a template
 * would go through Fields.
 */
#include "demo.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "engine/drawable.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "engine/tween.h"

using engine::Color;
using engine::Renderer;
using engine::Vec2;
using engine::Vec3;

namespace {

// Below 1 darkens and above 1 lightens, with alpha left alone. Only the top is clamped, so k must
// not be negative: 0.8 at 1.45 gives 1.16 and is held to 1.
Color Shade(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// The visible world rectangle, whatever the camera.
struct ViewBox {
    Vec2 min, max;
};
ViewBox Visible(const Renderer& r) {
    engine::Rect w = r.GetView().WorldRect();
    return {{w.x, w.y}, {w.x + w.width, w.y + w.height}};
}

// Sky, stone floor and the title.
class DemoBackdrop final : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(DemoBackdrop)
public:
    void Fields(engine::Archive& a) override {
        a.Field("skyTop", skyTop);
        a.Field("skyBottom", skyBottom);
        a.Field("ground", ground);
        a.Field("groundTop", groundTop);
        a.Field("brick", brick);
    }
    int SortingOrder() const override { return -100; }

    void Draw(Renderer& r) override {
        ViewBox v = Visible(r);
        // Bands rather than one flat fill: the renderer has no gradients and this costs little.
        constexpr int kBands = 32;
        // The bands share out the height from the floor to the top of the view: with the floor at
        // -5 and the top at 11, each step is 0.5 and the first band is centred at -4.75.
        float bottom = groundTop, height = (v.max.y - bottom) / kBands;
        for (int i = 0; i < kBands; ++i) {
            float y = bottom + height * (float(i) + 0.5f);
            Color c = Color::Lerp(skyBottom, skyTop, (float(i) + 0.5f) / kBands);
            // Each band is 2% taller than its step, so neighbours overlap and no seam shows
            // between them.
            r.FillRect({(v.min.x + v.max.x) / 2, y}, {v.max.x - v.min.x, height * 1.02f}, 0, c);
        }
        for (const Vec3& s : kStars) r.FillCircle({s.x, s.y}, s.z, Color{0.9f, 0.92f, 1.0f, 0.7f});

        float width = v.max.x - v.min.x, depth = groundTop - v.min.y;
        r.FillRect({(v.min.x + v.max.x) / 2, groundTop - depth / 2}, {width, depth}, 0, ground);
        // Staggered courses of stone, then a lighter lip where the floor meets the sky.
        Color mortar = Shade(ground, 0.72f);
        // Both brick sizes are loop steps here and below, so they must be above zero for the loops
        // to end.
        for (int row = 0; groundTop - brick.y * float(row) > v.min.y; ++row) {
            float top = groundTop - brick.y * float(row);
            r.Line({v.min.x, top}, {v.max.x, top}, 0.05f, mortar);
            float offset = (row % 2) ? brick.x / 2 : 0;
            // Starts on a multiple of the brick width at or left of the view, so the joints stay
            // put in the world when the camera moves. With the left edge at -4 and bricks 1.5
            // wide, even rows start at -4.5 and odd ones at -3.75.
            for (float x = std::floor(v.min.x / brick.x) * brick.x + offset; x < v.max.x; x += brick.x)
                r.Line({x, top}, {x, top - brick.y}, 0.05f, mortar);
        }
        // Comes after the mortar so that it lies over the lines of the top course.
        r.FillRect({(v.min.x + v.max.x) / 2, groundTop - 0.06f}, {width, 0.12f}, 0, Shade(ground, 1.25f));
    }

private:
    Color skyTop = Color::Rgb(10, 16, 44);
    Color skyBottom = Color::Rgb(34, 58, 112);
    Color ground = Color::Rgb(112, 114, 122);
    float groundTop = -5;
    Vec2 brick{1.5f, 0.75f};
    // Kept clear of the title, so no star shows between its letters.
    static constexpr Vec3 kStars[] = {{-3.6f, 7.1f, 0.04f},  {-1.9f, 7.0f, 0.03f}, {-0.7f, 7.6f, 0.05f},
                                      {1.3f, 6.9f, 0.03f},   {2.8f, 7.4f, 0.04f},  {3.7f, 5.6f, 0.03f},
                                      {-3.2f, 3.9f, 0.03f},  {0.9f, 2.6f, 0.03f},  {3.1f, 3.3f, 0.04f},
                                      {-1.2f, 1.6f, 0.025f}, {2.3f, 0.8f, 0.025f}, {-3.8f, -0.5f, 0.025f}};
};

// A line of text centred on its object's position as the renderer places it, with an optional
// smaller line beneath; both sizes follow from height, so one field scales the whole title.
class DemoTitle final : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(DemoTitle)
public:
    void Fields(engine::Archive& a) override {
        a.Field("text", text);
        a.Field("height", height);
        a.Field("color", color);
        a.Field("subtitle", subtitle);
    }
    int SortingOrder() const override { return 100; }

    void Draw(Renderer& r) override {
        Vec2 at = GetTransform().Position().XY();
        // The shadow goes first, a little right and down, so the letters cover all but its edge.
        r.Text(text, at + Vec2{0.07f, -0.07f}, height, Color{0, 0, 0, 0.45f});
        r.Text(text, at, height, color);
        if (!subtitle.empty())
            r.Text(subtitle, at - Vec2{0, height * 0.95f}, height * 0.36f,
                   Color{color.r, color.g, color.b, 0.75f});
    }

private:
    std::string text = "Pinfall Knight";
    float height = 1;
    Color color = Color::Rgb(250, 214, 110);
    std::string subtitle;
};

// A box or a ball with a darker rim and a highlight, drawn at its transform.
class DemoShape final : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(DemoShape)
public:
    void Fields(engine::Archive& a) override {
        a.Field("circle", circle);
        a.Field("size", size);
        a.Field("color", color);
    }

    void Draw(Renderer& r) override {
        const engine::Transform& t = GetTransform();
        Vec2 at = t.Position().XY();
        Vec3 scale = t.LossyScale();
        // The sign of the scale is dropped, so a mirrored object keeps a positive size.
        Vec2 s{size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
        // DemoDrop shrinks its object to a scale of zero; nothing is drawn once a side is that
        // small.
        if (s.x <= 0.001f || s.y <= 0.001f) return;
        float angle = t.EulerAngles().z;
        // The rim is 9% of the shorter side: a 2 by 1 box gets 0.09 all round, leaving a face of
        // 1.82 by 0.82.
        float rim = std::min(s.x, s.y) * 0.09f;
        // A ball takes its diameter from the width alone; the height counts only towards the rim
        // and the size test above.
        if (circle) {
            float radius = s.x / 2;
            r.FillCircle(at, radius, Shade(color, 0.6f));
            r.FillCircle(at, radius - rim, color);
            r.FillCircle(at + Vec2{-radius * 0.3f, radius * 0.3f}, radius * 0.28f, Shade(color, 1.45f));
        } else {
            r.FillRect(at, s, angle, Shade(color, 0.6f));
            r.FillRect(at, s - Vec2{2 * rim, 2 * rim}, angle, color);
            float a = angle * engine::kDeg2Rad;
            // The box's own upward direction, (0, 1) at 0 degrees and (-1, 0) at 90, so the
            // highlight stays on the same side of the box as it turns.
            Vec2 up{-std::sin(a), std::cos(a)};
            r.FillRect(at + up * (s.y * 0.28f), {s.x - 4 * rim, s.y * 0.14f}, angle, Shade(color, 1.3f));
        }
    }

    bool circle = false;
    Vec2 size{1, 1};
    Color color = Color::Rgb(200, 80, 60);
};

// Drops its object onto where it stands in the template, bounces, waits, shrinks away, and
// starts again from the top.
class DemoDrop final : public engine::Component {
    ENGINE_COMPONENT(DemoDrop)
public:
    void Fields(engine::Archive& a) override {
        a.Field("height", height);
        a.Field("duration", duration);
        a.Field("delay", delay);
        a.Field("hold", hold);
        a.Field("spin", spin);
        a.Field("repeat", repeat);
    }

    // The resting place and angle must be read before the first Drop, which moves the object away
    // from them. DemoTapDrop sets the fields after adding the component and relies on Start
    // running later than that.
    void Start() override {
        rest = GetTransform().LocalPosition();
        restAngle = GetTransform().LocalEulerAngles().z;
        Drop(delay);
    }

    float height = 12;
    float duration = 1.2f;
    float delay = 0;
    float hold = 2.5f;
    float spin = 0;
    bool repeat = true;

private:
    // One round of the cycle: lift, fall with a bounce, then, when repeating, hold, shrink and
    // call itself again. The first round waits for delay, later ones for 0.2 seconds.
    void Drop(float wait) {
        engine::GameObject& g = GetGameObject();
        engine::Tweens& tweens = g.GetRuntime().GetTweens();
        engine::Transform& t = GetTransform();
        // Takes effect at once, not after the wait, so the object hangs at the top until its fall
        // begins.
        t.SetLocalPosition(rest + Vec3{0, height, 0});
        // Undoes the last round's shrinking. The scale becomes 1 whatever the template gave, so
        // the size of a dropped shape belongs in DemoShape's size field.
        t.SetLocalScale(Vec3::One());
        t.SetLocalEulerAngles({0, 0, restAngle - spin});
        tweens.MoveLocal(g, rest, duration)
            .SetEase(engine::Ease::OutBounce)
            .SetDelay(wait)
            .OnComplete([this] {
                // Without repeat the object stays where it landed, as the tapped balls do.
                if (!repeat) return;
                engine::GameObject& self = GetGameObject();
                self.GetRuntime()
                    .GetTweens()
                    .Scale(self, Vec3{0, 0, 1}, 0.35f)
                    .SetEase(engine::Ease::InBack)
                    .SetDelay(hold)
                    .OnComplete([this] { Drop(0.2f); });
            });
        // Turns from spin degrees short of the resting angle up to it in 60% of the fall's time:
        // 0.72 of 1.2 seconds, so the object is straight before the last bounces.
        if (spin != 0) tweens.RotateLocal(g, {0, 0, restAngle}, duration * 0.6f).SetDelay(wait);
    }

    Vec3 rest;
    float restAngle = 0;
};

// A knight standing guard, built from plain shapes.
class DemoKnight final : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(DemoKnight)
public:
    void Fields(engine::Archive& a) override {
        a.Field("armor", armor);
        a.Field("tabard", tabard);
    }
    int SortingOrder() const override { return 5; }

    void Draw(Renderer& r) override {
        // The figure is laid out in its own units with the origin on the ground between the feet.
        // Only the vertical scale is used, for both axes, and rotation is ignored. At (1, -5) with
        // scale 2, the sword's tip at (0.62, 2.9) lands on (2.24, 0.8).
        Vec2 o = GetTransform().Position().XY();
        float k = GetTransform().LossyScale().y;
        auto at = [&](float x, float y) { return o + Vec2{x, y} * k; };
        // Parts are painted back to front, so moving a call changes what covers what.
        Color dark = Shade(armor, 0.55f), trim = Color::Rgb(230, 190, 90);
        // Legs and boots.
        r.FillRect(at(-0.2f, 0.35f), Vec2{0.26f, 0.7f} * k, 0, dark);
        r.FillRect(at(0.2f, 0.35f), Vec2{0.26f, 0.7f} * k, 0, dark);
        r.FillRect(at(-0.24f, 0.06f), Vec2{0.38f, 0.14f} * k, 0, Shade(dark, 0.7f));
        r.FillRect(at(0.24f, 0.06f), Vec2{0.38f, 0.14f} * k, 0, Shade(dark, 0.7f));
        // Body: armour under a tabard with a gold belt.
        r.FillRect(at(0, 1.15f), Vec2{0.9f, 1.0f} * k, 0, armor);
        r.FillPolygon({at(-0.38f, 1.6f), at(0.38f, 1.6f), at(0.3f, 0.62f), at(-0.3f, 0.62f)}, tabard);
        r.FillRect(at(0, 0.98f), Vec2{0.8f, 0.1f} * k, 0, trim);
        // Sword arm: the blade stands up beside him.
        r.FillRect(at(0.62f, 1.25f), Vec2{0.22f, 0.6f} * k, 0, armor);
        r.Line(at(0.62f, 1.2f), at(0.62f, 2.9f), 0.12f * k, Color::Rgb(220, 226, 236));
        r.Line(at(0.62f, 1.2f), at(0.62f, 2.9f), 0.03f * k, Color::Rgb(160, 168, 182));
        r.FillRect(at(0.62f, 1.45f), Vec2{0.44f, 0.09f} * k, 0, trim);
        r.FillRect(at(0.62f, 1.22f), Vec2{0.08f, 0.3f} * k, 0, Color::Rgb(96, 60, 36));
        // Helmet with a visor slit and a plume.
        r.FillCircle(at(0, 2.05f), 0.36f * k, armor);
        // As wide as the circle and reaching from 1.70 to 2.06, just past its centre, so the two
        // join into a dome with straight sides.
        r.FillRect(at(0, 1.88f), Vec2{0.72f, 0.36f} * k, 0, armor);
        r.FillRect(at(0.06f, 2.02f), Vec2{0.5f, 0.07f} * k, 0, Shade(dark, 0.5f));
        r.FillPolygon({at(-0.05f, 2.36f), at(0.08f, 2.4f), at(-0.35f, 2.75f), at(-0.5f, 2.6f)},
                      Color::Rgb(200, 50, 60));
    }

private:
    Color armor = Color::Rgb(176, 184, 196);
    Color tabard = Color::Rgb(40, 90, 170);
};

// Each tap drops a ball at the tapped spot; the oldest ones go once there are enough.
class DemoTapDrop final : public engine::Component {
    ENGINE_COMPONENT(DemoTapDrop)
public:
    void Fields(engine::Archive& a) override {
        a.Field("floor", floor);
        a.Field("maxBalls", maxBalls);
    }

    // Turns a press into a ball that falls from the pressed point to the floor, then trims the
    // list to maxBalls.
    void Update() override {
        engine::Runtime& rt = GetGameObject().GetRuntime();
        if (!rt.GetInput().GetMouseButtonDown()) return;
        Vec2 at = rt.GetInput().MouseWorldPosition();
        // A press below the floor line has no height to fall from and is ignored.
        if (at.y < floor) return;
        static constexpr Color kColors[] = {Color::Rgb(230, 84, 72), Color::Rgb(246, 190, 60),
                                            Color::Rgb(80, 180, 110), Color::Rgb(84, 150, 230),
                                            Color::Rgb(190, 110, 220)};
        // Radii run through 0.35, 0.45 and 0.55 while the colours run through five, so a pairing
        // comes back after 15 balls. The count goes up at the colour, after both have used it.
        float radius = 0.35f + 0.1f * float(count % 3);
        engine::GameObject* ball = rt.CreateObject("TapBall");
        // The ball is put where it should come to rest, since DemoDrop takes that as its target
        // and lifts it by height. For a floor at -5, radius 0.35 and a press at y 3, it rests at
        // -4.65, and a height of 7.65 starts it at 3.
        ball->GetTransform().SetPosition({at.x, floor + radius, 0});
        auto* shape = ball->AddComponent<DemoShape>();
        shape->circle = true;
        shape->size = {2 * radius, 2 * radius};
        shape->color = kColors[count++ % 5];
        auto* drop = ball->AddComponent<DemoDrop>();
        // A press close to the floor still gets a drop of half a unit.
        drop->height = std::max(0.5f, at.y - floor - radius);
        // Higher drops take longer: 7.65 units last about 1.11 seconds.
        drop->duration = 0.5f + 0.08f * drop->height;
        drop->repeat = false;
        balls.push_back(ball);
        while (int(balls.size()) > maxBalls) {
            // The ball may already be gone, in which case only its entry is removed.
            if (engine::GameObject* old = balls.front().Get()) rt.Destroy(old);
            balls.pop_front();
        }
    }

private:
    float floor = -5;
    int maxBalls = 12;
    int count = 0;
    // Oldest at the front, in the order they were dropped.
    std::deque<engine::Ref<engine::GameObject>> balls;
};

}  // namespace

// The component types are local to this file, so other code reaches them through this
// registration; a new one needs its line here.
void RegisterDemoComponents(engine::ComponentRegistry& registry) {
    registry.Register<DemoBackdrop>();
    registry.Register<DemoTitle>();
    registry.Register<DemoShape>();
    registry.Register<DemoDrop>();
    registry.Register<DemoKnight>();
    registry.Register<DemoTapDrop>();
}
