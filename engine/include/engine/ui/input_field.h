#pragma once
// A one-line text the player types into. A click gives it the keyboard; typed characters are
// added (filtered by the content type, up to the character limit), Backspace takes the last one
// off, Enter or Escape or a press anywhere else ends the edit (switching the field off ends it
// quietly). The text shows in `textComponent`
// with a blinking caret while editing; `placeholder` shows while it is empty and not edited.
#include <string>

#include "engine/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Graphic;
class Text;

class InputField : public Selectable {
    ENGINE_COMPONENT(InputField)
public:
    enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3 };

    void Fields(Archive& a) override;

    const std::string& GetText() const { return text; }
    // Filtered and cut to the limit like typing; the value-changed listeners hear of a change.
    void SetText(std::string value);
    bool IsFocused() const { return focused; }
    void Focus();
    // Ends the edit: the end-edit listeners get the text.
    void EndEdit();
    UiEvent<const std::string&>& OnValueChanged() { return onValueChanged; }
    UiEvent<const std::string&>& OnEndEdit() { return onEndEdit; }

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // code points; 0: none
    ContentType contentType = ContentType::Standard;
    float caretBlinkRate = 0.85f;  // blinks per second

    void OnUiClick(const UiPointerEvent&) override { Focus(); }
    // Whether a character may be typed after `before` (the text so far).
    static bool Accepts(ContentType type, const std::string& before, char32_t c);

protected:
    void Awake() override { Show(); }
    void Update() override;
    void OnDisable() override;

private:
    void Show();
    void Type(const std::string& typed);
    void Changed();  // shows the text and tells the listeners
    void StopEditing(bool notify);

    std::string text;
    bool focused = false;
    double focusTime = 0;
    bool caretShown = false;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
};

}  // namespace engine::ui
