#pragma once
// The controls panel: the keyboard's or the joypad's bindings, one row each. Choosing a
// row waits for the new key or button (Esc, or the row again, gives up; so does a
// wait of captureSeconds), which the input manager's rebinding rules take (a key
// held elsewhere is swapped) and the preference store keeps. Reset puts the shown
// list back to content's. The Touch layout tab opens the touch layout editor.
#include <optional>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frame/input_bindings.h"

class InputManager;

class ControlsPanel : public sb::Component {
public:
    sb::TemplateRef rowTemplate;        // a button with the texts "Action" and "Key/Label"
    sb::ObjectRef keyboardRows;         // the rows of each list go here
    sb::ObjectRef joypadRows;
    sb::ObjectRef keyboardTab;          // the tab buttons, each with a child "Lit" shown while its list is
    sb::ObjectRef joypadTab;
    sb::ObjectRef touchTab;
    sb::ObjectRef resetButton;
    sb::ObjectRef backButton;
    sb::ObjectRef page;                 // hidden while the touch layout editor is open
    sb::ObjectRef layoutEditor;
    sb::Ref<sb::ui::Text> hintText;
    float rowHeight = 40;               // interface units
    float rowGap = 4;                   // between rows, interface units
    float columnSpacing = 580;          // between the two columns' centres, interface units
    float captureSeconds = 8;           // real time a row waits for its key, s
    sb::Color keyColor = sb::Color::white();
    sb::Color waitingColor{0.949f, 0.639f, 0.227f, 1};

    template <class Visit> void fields(Visit& v) {
        v("rowTemplate", rowTemplate);
        v("keyboardRows", keyboardRows);
        v("joypadRows", joypadRows);
        v("keyboardTab", keyboardTab);
        v("joypadTab", joypadTab);
        v("touchTab", touchTab);
        v("resetButton", resetButton);
        v("backButton", backButton);
        v("page", page);
        v("layoutEditor", layoutEditor);
        v("hintText", hintText);
        v("rowHeight", rowHeight);
        v("rowGap", rowGap);
        v("columnSpacing", columnSpacing);
        v("captureSeconds", captureSeconds);
        if (!(captureSeconds > 0)) v.reject("captureSeconds", "a number of seconds above 0");
        v("keyColor", keyColor);
        v("waitingColor", waitingColor);
    }

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void ShowKeyboard();
    void ShowJoypad();
    void EditTouchLayout();
    void ResetBindings();
    void Back();

    // Waits for the next key or button for entry `index` of the list.
    void BeginCapture(BindingList list, size_t index);
    bool capturing() const { return capture_.has_value(); }
    BindingList shownList() const { return shown_; }

private:
    struct Capture {
        BindingList list;
        size_t index;
        long frame;      // the press that chose the row is not the new key
        double started;  // real time, s
    };
    InputManager* manager();
    InputControls& controls(BindingList list);
    void buildRows(BindingList list);
    void refresh();
    void show(BindingList list);
    void takeKey(sb::Key key);
    void endCapture(const std::string& hint);
    void hint(const std::string& text);

    BindingList shown_ = BindingList::Keyboard;
    std::optional<Capture> capture_;
    bool holdUntilReleased_ = false;  // the manager stays quiet until the new key is let go
    bool built_ = false;
    std::vector<size_t> order_[2];    // entry shown by each row, per list
    InputControls fallback_[2];       // shown and stored when the scene has no input manager
};
