/*
 * Keeps an editable text, takes typed characters while it is focused, and shows the result in a
 * text component with a blinking caret. Typing, SetText and Backspace end in Changed when they
 * alter the text, and Changed refreshes the display before it tells the listeners. Focus is shared
 * with the event system, so this class and SetFocus call each other; the focused flag is set
 * before each such call to end the loop.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "call_out.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "utf8.h"

namespace engine::ui {

namespace {
constexpr const char* kCaret = "|";
}

void InputField::Fields(Archive& a) {
    Selectable::Fields(a);
    a.Field("text", text);
    a.Field("textComponent", textComponent);
    a.Field("placeholder", placeholder);
    a.Field("characterLimit", characterLimit);
    a.Field("contentType", contentType);
    a.Field("caretBlinkRate", caretBlinkRate);
    if (a.Loading() && !a.RefsOnly()) {
        if (int(contentType) < 0 || int(contentType) > 3)
            a.Fail(
                "contentType: expected 0 (Standard), 1 (IntegerNumber), 2 (DecimalNumber) or 3 "
                "(Alphanumeric)");
        if (characterLimit < 0) a.Fail("characterLimit: cannot be negative");
    }
}

bool InputField::Accepts(ContentType type, const std::string& before, char32_t c) {
    if (c < 0x20 || c == 0x7F) return false;  // control characters never go into a field
    const bool digit = c >= '0' && c <= '9';
    switch (type) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            // A minus is accepted only as the first character, so "-5" passes whole while "5-"
            // loses its minus.
            return digit || (c == '-' && before.empty());
        case ContentType::DecimalNumber:
            return digit || (c == '-' && before.empty()) ||
                   (c == '.' && before.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return false;
}

void InputField::Type(const std::string& typed) {
    // Characters are added to a copy, so each is judged against those already accepted, and a
    // batch of several is announced once.
    std::string next = text;
    size_t count = utf8::Count(next);
    for (size_t i = 0; i < typed.size(); i = utf8::Next(typed, i)) {
        // The limit counts characters and not bytes, and 0 means no limit. Refused characters do
        // not use it up.
        if (characterLimit > 0 && count >= size_t(characterLimit)) break;
        if (!Accepts(contentType, next, utf8::Decode(typed, i))) continue;
        next += typed.substr(i, utf8::Next(typed, i) - i);
        ++count;
    }
    if (next == text) return;
    text = std::move(next);
    Changed();
}

void InputField::Changed() {
    Show();
    onValueChanged.InvokeGuarded(
        [this](const UiEvent<const std::string&>::Listener& fn, const std::string& v) {
            CallOut(*this, "onValueChanged", [&] { fn(v); });
        },
        text);
}

void InputField::SetText(std::string value) {
    if (value == text) return;
    const std::string before = text;
    // Emptied first so that Type filters the new value from its start: "a12" in an IntegerNumber
    // field ends as "12".
    text.clear();
    Type(value);
    // Typing from empty announced it already unless nothing of the value was taken.
    if (text.empty() && !before.empty()) Changed();
}

void InputField::Focus() {
    if (focused || !IsInteractable()) return;
    // Set before SetFocus, which calls Focus again and must be turned away at the test above.
    focused = true;
    Runtime& run = GetGameObject().GetRuntime();
    // Restarts the blink, so the caret is visible at once.
    focusTime = run.GetTime().unscaledTime;
    EventSystem::Of(run).SetFocus(this);
    Show();
}

void InputField::EndEdit() {
    StopEditing(true);
}

void InputField::StopEditing(bool notify) {
    if (!focused) return;
    // Lowered first because SetFocus(nullptr) calls EndEdit on this same field. That call must
    // return at once, or listeners would be told twice, or told when notify is false.
    focused = false;
    EventSystem& events = EventSystem::Of(GetGameObject().GetRuntime());
    if (events.Focused() == this) events.SetFocus(nullptr);
    Show();
    if (!notify) return;
    onEndEdit.InvokeGuarded([this](const UiEvent<const std::string&>::Listener& fn,
                                   const std::string& v) { CallOut(*this, "onEndEdit", [&] { fn(v); }); },
                            text);
}

void InputField::Update() {
    if (!focused) return;
    if (!IsInteractable()) {
        EndEdit();
        return;
    }
    Runtime& run = GetGameObject().GetRuntime();
    const Input& in = run.GetInput();
    if (!in.TypedText().empty()) Type(in.TypedText());
    if (in.GetKeyDown(Key::Backspace) && !text.empty()) {
        // Erases from the first byte of the last character, so one of several bytes goes whole.
        text.erase(utf8::LastStart(text));
        Changed();
    }
    // Escape ends the edit just as Enter does: the typed text stays.
    if (in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::Escape)) {
        EndEdit();
        return;
    }
    // The caret blinks on real time: a paused game still takes typing.
    const double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0;
    // A rate of 2 gives a period of 0.5 seconds, with the caret on for the first 0.25. A rate of 0
    // leaves it on. The display is refreshed only when this state flips.
    const bool on = period <= 0 || std::fmod(run.GetTime().unscaledTime - focusTime, period) < period / 2;
    if (on != caretShown) Show();
}

// A field switched off (or going with its screen) drops the keyboard without telling anyone: its
// listeners may be going too.
void InputField::OnDisable() {
    StopEditing(false);
    Selectable::OnDisable();
}

void InputField::Show() {
    const Runtime& run = GetGameObject().GetRuntime();
    const double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0;
    caretShown =
        focused && (period <= 0 || std::fmod(run.GetTime().unscaledTime - focusTime, period) < period / 2);
    // The caret is added to the displayed string only, so listeners and the character limit do not
    // see it.
    if (Text* t = textComponent.Get()) t->SetText(caretShown ? text + kCaret : text);
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty() && !focused);
}

}  // namespace engine::ui
