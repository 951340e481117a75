#pragma once
// A text in the display font, laid out inside the element's rectangle: aligned, wrapped at
// spaces to the rectangle's width (a word wider than the line is broken), optionally shrunk to
// fit, with an outline or a shadow. Line breaks in the text start new lines.
//
// With a `term` the text shows that term's translation in the run's language instead of `text`.
// Texts turn with their element's place but their glyphs stay upright.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/alignment.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }  // labels let presses through to the control they sit on
    void Fields(Archive& a) override;
    void Paint(UiPaint& paint, const Placement& place, float groupAlpha) override;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    // What shows: the term's translation when there is a term, else the text.
    std::string Shown() const;

    std::string term;
    float fontSize = 48;  // canvas units
    Alignment alignment = Alignment::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;  // times the font's usual line height
    bool bestFit = false;   // shrink, down to minFontSize, until the text fits the rectangle
    float minFontSize = 16;
    engine::Color outlineColor = engine::Color::Rgb(42, 30, 44);
    float outlineWidth = 0;  // canvas units; 0 draws none
    engine::Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset;  // canvas units; [0, 0] draws none

    // The lines and size the last Paint drew.
    const std::vector<std::string>& Lines() const { return lines; }
    float DrawnFontSize() const { return drawnSize; }

    // The width of a line of text at the font size being tried, in the element's units.
    using Measure = std::function<float(std::string_view line)>;
    // Breaks text into lines no wider than `width` (no limit when width ≤ 0).
    static std::vector<std::string> Wrap(std::string_view text, float width, const Measure& measure);
    static constexpr float kLineHeight = 1.25f;  // of the font size, at lineSpacing 1

private:
    std::string text;
    std::vector<std::string> lines;
    float drawnSize = 0;
};

}  // namespace engine::ui
