/*
 * Draws a string inside its rectangle, broken into lines and shrunk to fit if asked. Paint takes
 * the string from Shown, breaks it with Wrap using widths measured by the renderer, lowers the
 * size while bestFit needs it, then draws the shadow and over it the text, outlined or plain. The
 * members lines and drawnSize describe the latest paint; they are cleared first, so they stay
 * empty when nothing is drawn.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/ui/localization.h"
#include "utf8.h"

namespace engine::ui {

namespace {

constexpr float kFitStep = 0.9f;  // each try at best fit is this much smaller

// Breaks one paragraph (no line breaks in it) into lines.
void WrapParagraph(std::string_view p, float width, const Text::Measure& measure,
                   std::vector<std::string>& out) {
    // A width of 0 or less means no wrapping, which is how Paint asks for it. An empty paragraph
    // still gives one empty line, so blank lines keep their height.
    if (width <= 0 || measure(p) <= width) {
        out.emplace_back(p);
        return;
    }
    std::string line;
    auto flush = [&] {
        out.push_back(line);
        line.clear();
    };
    size_t i = 0;
    while (i < p.size()) {
        // The next word, and the spaces before it.
        size_t wordStart = i;
        while (wordStart < p.size() && p[wordStart] == ' ') ++wordStart;
        size_t wordEnd = wordStart;
        while (wordEnd < p.size() && p[wordEnd] != ' ') ++wordEnd;
        const std::string_view word = p.substr(wordStart, wordEnd - wordStart);
        // Spaces are kept between words on one line but dropped before a word that starts a line.
        // With room for 7 equal characters, "aaa bbb ccc" becomes "aaa bbb" and "ccc".
        const std::string joined =
            line.empty() ? std::string(word) : line + std::string(p.substr(i, wordEnd - i));
        if (measure(joined) <= width) {
            line = joined;
        } else if (!line.empty() && measure(word) <= width) {
            flush();
            line = std::string(word);
        } else {
            // A word wider than a line on its own goes in pieces, as much as fits on each.
            if (!line.empty()) flush();
            size_t at = 0;
            while (at < word.size()) {
                // Each piece takes at least one character, even one wider than the line, so the
                // loop moves on. Cuts fall only where utf8::Next stops, which keeps the bytes of a
                // character together.
                size_t end = utf8::Next(word, at);
                while (end < word.size()) {
                    const size_t more = utf8::Next(word, end);
                    if (measure(word.substr(at, more - at)) > width) break;
                    end = more;
                }
                line = std::string(word.substr(at, end - at));
                at = end;
                // The last piece stays open so that the next word can join it: 10 equal characters
                // at 4 to a line give two full lines and 2 characters waiting.
                if (at < word.size()) flush();
            }
        }
        i = wordEnd;
    }
    // Spaces at the end count as an empty last word. If they do not fit, the line before them is
    // flushed and nothing is left over, so no blank line is added.
    if (!line.empty()) out.push_back(line);
}

}  // namespace

void Text::Fields(Archive& a) {
    Graphic::Fields(a);
    a.Field("text", text);
    a.Field("term", term);
    a.Field("fontSize", fontSize);
    a.Field("alignment", alignment);
    a.Field("wrap", wrap);
    a.Field("lineSpacing", lineSpacing);
    a.Field("bestFit", bestFit);
    a.Field("minFontSize", minFontSize);
    a.Field("outlineColor", outlineColor);
    a.Field("outlineWidth", outlineWidth);
    a.Field("shadowColor", shadowColor);
    a.Field("shadowOffset", shadowOffset);
    if (a.Loading() && !a.RefsOnly()) {
        if (!(fontSize > 0)) a.Fail("fontSize: expected a number above 0");
        if (!ValidAlignment(int(alignment))) a.Fail("alignment: expected 0 (UpperLeft) to 8 (LowerRight)");
        if (outlineWidth < 0) a.Fail("outlineWidth: cannot be negative");
    }
}

std::string Text::Shown() const {
    // A term takes the place of the plain text, and is looked up at each call, so a change of
    // language shows at the next paint.
    if (term.empty()) return text;
    return Localization::Of(GetGameObject().GetRuntime()).Get(term);
}

std::vector<std::string> Text::Wrap(std::string_view s, float width, const Measure& measure) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        // Each line break ends a paragraph, so "a\n\nb" gives three lines and "a\n" ends with an
        // empty one.
        const size_t nl = s.find('\n', start);
        WrapParagraph(s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start),
                      width, measure, out);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

void Text::Paint(UiPaint& paint, const Placement& place, float groupAlpha) {
    lines.clear();
    drawnSize = 0;
    const engine::Color c = Drawn(groupAlpha);
    const std::string shown = Shown();
    const Rect& r = place.rect;
    if (shown.empty() || c.a <= 0 || r.width <= 0 || r.height <= 0) return;

    // Measured at the pixel size it will be drawn at, then brought back to the element's units.
    const Vec2 scale = place.toCanvas.AxisScale();
    // Widths are divided by the scale below, so an element squashed to almost nothing is not
    // drawn.
    if (scale.x <= 1e-6f || scale.y <= 1e-6f) return;
    float size = fontSize;
    auto layout = [&](float s) {
        const float pixels = s * scale.y * paint.pixelsPerUnit;
        const float back = scale.x * paint.pixelsPerUnit;
        lines = Wrap(shown, wrap ? r.width : 0, [&](std::string_view line) {
            return paint.renderer.TextWidth(std::string(line), pixels) / back;
        });
    };
    layout(size);
    if (bestFit) {
        auto fits = [&](float s) {
            // This reads the lines left by the latest layout, so layout has to run at the same
            // size first. The small margin forgives rounding.
            if (float(lines.size()) * s * kLineHeight * lineSpacing > r.height + 1e-3f) return false;
            const float pixels = s * scale.y * paint.pixelsPerUnit, back = scale.x * paint.pixelsPerUnit;
            // Wrapping does not settle the width: with wrap off, or with one character wider than
            // the rectangle, a line can still stick out.
            for (const std::string& l : lines)
                if (paint.renderer.TextWidth(l, pixels) / back > r.width + 1e-3f) return false;
            return true;
        };
        // From 40 the tries go 36, 32.4 and so on. The last is exactly minFontSize, which is used
        // even if the text still does not fit. A fontSize already at or below it is never changed.
        while (!fits(size) && size > minFontSize) {
            size = std::max(minFontSize, size * kFitStep);
            layout(size);
        }
    }
    drawnSize = size;

    const float lineHeight = size * kLineHeight * lineSpacing;
    const Vec2 f = AlignmentFactors(alignment);
    const float blockHeight = lineHeight * float(lines.size());
    // A block of 40 in a rectangle 100 high at a factor of 0.5 starts (100 - 40) * 0.5 = 30 below
    // the top edge.
    const float top = r.y + r.height - (r.height - blockHeight) * (1 - f.y);
    const TextAlign align = f.x < 0.25f   ? TextAlign::Left
                            : f.x > 0.75f ? TextAlign::Right
                                          : TextAlign::Center;
    // The left edge, middle or right edge of the rectangle; align says which part of each line
    // stands on it, so lines of different widths need no x of their own.
    const float x = r.x + r.width * f.x;
    const float height = size * scale.y;
    Renderer& out = paint.renderer;
    auto drawAll = [&](Vec2 shift, engine::Color colour) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const Vec2 at = place.toCanvas.Apply({x, top - (float(i) + 0.5f) * lineHeight});
            out.Text(lines[i], at + shift, height, colour, align);
        }
    };
    // Shadow and outline are multiplied by the text's own alpha, so all of them fade together.
    const float alpha = c.a;
    if (shadowColor.a > 0 && (shadowOffset.x != 0 || shadowOffset.y != 0))
        drawAll(shadowOffset, {shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * alpha});
    if (outlineWidth > 0 && outlineColor.a > 0) {
        const engine::Color o{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * alpha};
        for (size_t i = 0; i < lines.size(); ++i) {
            const Vec2 at = place.toCanvas.Apply({x, top - (float(i) + 0.5f) * lineHeight});
            out.OutlinedText(lines[i], at, height, c, o, outlineWidth * scale.y, align);
        }
        // OutlinedText is given the fill colour as well, so going on would draw the text a second
        // time over its outline.
        return;
    }
    drawAll({}, c);
}

}  // namespace engine::ui
