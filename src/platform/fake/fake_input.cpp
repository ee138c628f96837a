/*
 * Plays the user's part: clicks, keys, mouse moves, up-down steps, Esc, the close box and menu
 * choices turn into events or changes of text. Input aimed at a control or window must first pass
 * acceptsInput, while clickAt starts from a screen point and works out the target itself. Handlers
 * run inside raise and may destroy the window they belong to, so code that goes on after an event
 * looks its target up again.
 */
#include <algorithm>

#include "platform/fake/fake_platform.h"
#include "text/text_to_int.h"

namespace spotwise {

// With several modal windows open, only the last on the stack takes input; the modal windows below
// it are blocked like the rest.
bool FakePlatform::acceptsInput(const ControlRef& ref) const {
    if (!isShownOnScreen(ref)) return false;
    // A modal window disables every other window of the program.
    return modalStack_.empty() || modalStack_.back() == ref.window;
}

bool FakePlatform::click(const ControlRef& ref) {
    const Control* c = control(ref);
    if (!c || !acceptsInput(ref)) return false;
    switch (c->layout->kind) {
        case ControlKind::Button:
            raise(Event{ref.window, ref.control, EventKind::Clicked});
            return true;
        case ControlKind::Label:
        case ControlKind::PictureBox: {
            Event e{ref.window, ref.control, EventKind::LeftReleased};
            // Event coordinates are relative to the control, so this is its middle: 101 by 20
            // gives 50, 10.
            e.x = c->width / 2;
            e.y = c->height / 2;
            raise(e);
            return true;
        }
        default:
            // A control of the wrong kind is a mistake in the test and is reported as an error,
            // whereas a hidden or blocked one merely returns false.
            error("click on \"" + ref.control + "\", which is no button, label or picture box");
            return false;
    }
}

bool FakePlatform::upDown(const ControlRef& ref, int steps) {
    Control* c = control(ref, ControlKind::EditBox);
    if (!c || !acceptsInput(ref)) return false;
    if (!c->layout->upDown) {
        error("\"" + ref.control + "\" has no up-down control");
        return false;
    }
    // Added in 64 bits, because 2147483647 plus one step would overflow a 32-bit sum. The clamp
    // then brings the result back into range: "98" plus 5 steps in a range of 0 to 100 gives 103,
    // then 100.
    const std::int64_t wanted = std::int64_t{textToInt(c->text)} + steps;
    const std::int64_t clamped = std::clamp<std::int64_t>(wanted, c->upDownLow, c->upDownHigh);
    const std::string text = intToText(static_cast<std::int32_t>(clamped));
    // At the end of the range the text stays as it is and is not set again, yet the step counts as
    // accepted.
    if (text != c->text) setControlText(ref, text);
    return true;
}

void FakePlatform::setUpDownRange(const ControlRef& box, int low, int high) {
    Control* c = control(box, ControlKind::EditBox);
    // A reversed range is ignored, since std::clamp in upDown is undefined when low exceeds high.
    if (!c || !c->layout->upDown || low > high) return;
    c->upDownLow = low;
    c->upDownHigh = high;
}

bool FakePlatform::keyPress(const ControlRef& ref, int keyCode, int modifiers) {
    const Control* c = control(ref, ControlKind::EditBox);
    if (!c || !acceptsInput(ref)) return false;
    Event e{ref.window, ref.control, EventKind::KeyPressed};
    e.keyCode = keyCode;
    e.modifiers = modifiers;
    // When raise returns false the key goes no further and the text stays unchanged.
    if (!raise(e)) return false;

    // The handler may have destroyed the window, so the pointer from before the event must not be
    // used.
    c = control(ref, ControlKind::EditBox);
    // The key was delivered, so the result is true even where nothing is typed: in a read-only
    // box, or with modifier bit 1 or 4 set.
    if (!c || c->layout->readOnly || (modifiers & (1 | 4))) return true;
    // There is no caret: characters are added at the end of the text. Codes 0x60 to 0x69 give
    // digits, so 0x61 types "1", and letters arrive as capitals, so 65 types "a" unless shift is
    // held.
    std::string text = c->text;
    const bool shift = (modifiers & 2) != 0;
    if (keyCode >= '0' && keyCode <= '9')
        text += static_cast<char>(keyCode);
    else if (keyCode >= 0x60 && keyCode <= 0x69)
        text += static_cast<char>('0' + keyCode - 0x60);
    else if (keyCode >= 'A' && keyCode <= 'Z')
        text += static_cast<char>(shift ? keyCode : keyCode + 32);
    else if (keyCode == ' ')
        text += ' ';
    else if (keyCode == 8 && !text.empty()) {
        // Backspace takes a whole GBK character.
        const bool twoBytes =
            text.size() >= 2 && static_cast<unsigned char>(text[text.size() - 2]) >= 0x81;
        text.resize(text.size() - (twoBytes ? 2 : 1));
    } else
        return true;
    setControlText(ref, text);
    return true;
}

void FakePlatform::mouseEvent(const ControlRef& ref, EventKind kind, int x, int y) {
    if (!control(ref) || !acceptsInput(ref)) return;
    const Point origin = screenOrigin(ref);
    // Set before the event is raised, so that a handler reading the cursor already sees the new
    // place. x and y are relative to the control, the cursor is in screen coordinates.
    cursor_ = Point{origin.x + x, origin.y + y};
    Event e{ref.window, ref.control, kind};
    e.x = x;
    e.y = y;
    raise(e);
}

void FakePlatform::mousePress(const ControlRef& ref, int x, int y) {
    mouseEvent(ref, EventKind::LeftPressed, x, y);
}
void FakePlatform::mouseMove(const ControlRef& ref, int x, int y) {
    mouseEvent(ref, EventKind::MouseMoved, x, y);
}
void FakePlatform::mouseRelease(const ControlRef& ref, int x, int y) {
    mouseEvent(ref, EventKind::LeftReleased, x, y);
}
void FakePlatform::rightRelease(const ControlRef& ref, int x, int y) {
    mouseEvent(ref, EventKind::RightReleased, x, y);
}

bool FakePlatform::windowKeyPress(WindowId id, int keyCode, int modifiers) {
    if (!window(id) || !acceptsInput(windowRef(id))) return false;
    Event e{id, {}, EventKind::KeyPressed};
    e.keyCode = keyCode;
    e.modifiers = modifiers;
    return raise(e);
}

bool FakePlatform::pressEsc(WindowId id) {
    const Window* w = window(id);
    // Unlike closeBox, this raises no CanClose before the window is destroyed.
    if (!w || !w->layout->escCloses || !acceptsInput(windowRef(id))) return false;
    destroyWindow(id);
    return true;
}

bool FakePlatform::closeBox(WindowId id) {
    if (!window(id) || !acceptsInput(windowRef(id))) return false;
    // The handler can refuse by making raise return false, and it may have destroyed the window
    // itself, hence the second lookup. The result is true either way, as the close box did take
    // the click.
    if (raise(Event{id, {}, EventKind::CanClose}) && window(id)) destroyWindow(id);
    return true;
}

bool FakePlatform::chooseMenuItem(const std::string& item) {
    if (!popup_) {
        error("menu item \"" + item + "\" chosen while no popup menu is open");
        return false;
    }
    // A copy, because popup_ is emptied before the event that still needs the window.
    const PopupMenu popup = *popup_;
    const Control* c = control(ControlRef{popup.window, item}, ControlKind::MenuItem);
    // Only direct children of the open menu can be chosen, and an entry with the text "-" cannot.
    if (!c || c->layout->parent != popup.menu || c->layout->text == "-") {
        error("\"" + item + "\" is no item of the open popup menu");
        return false;
    }
    // Cleared before the handler runs; clearing it afterwards would wipe out a popup the handler
    // had opened.
    popup_.reset();
    raise(Event{popup.window, item, EventKind::MenuChosen});
    return true;
}

void FakePlatform::clickAt(int x, int y) {
    cursor_ = Point{x, y};
    // Recorded first as not delivered, so a click that misses every window is logged as well.
    clicks_.push_back(Click{cursor_, now_, false});
    const std::size_t logIndex = clicks_.size() - 1;

    // The topmost visible window of the program under the point takes the click.
    const Window* target = nullptr;
    WindowId targetId = WindowId::Main;
    for (const auto& [id, w] : windows_) {
        // Right and bottom edges lie outside: a window at x = 10 with width 100 covers 10 to 109.
        if (!w->visible || x < w->x || y < w->y || x >= w->x + w->width || y >= w->y + w->height)
            continue;
        // Pairs compare topmost first, so a topmost window with stacking 1 beats an ordinary one
        // with stacking 9.
        if (!target || std::make_pair(w->topmost, w->stacking) >
                           std::make_pair(target->topmost, target->stacking)) {
            target = w.get();
            targetId = id;
        }
    }
    if (!target) return;
    // Delivered means that a window lay under the point, even if no control is hit or a modal
    // window blocks the input below.
    clicks_[logIndex].deliveredToProgram = true;

    // The deepest shown control under the point, later layout entries above earlier ones.
    std::optional<ControlRef> hit;
    Point local;
    for (const ControlLayout& cl : target->layout->controls) {
        const ControlRef ref{targetId, cl.name};
        const ControlKind kind = cl.kind;
        if (kind == ControlKind::Timer || kind == ControlKind::Menu ||
            kind == ControlKind::MenuItem || !isShownOnScreen(ref))
            continue;
        const Point origin = screenOrigin(ref);
        const Control& c = target->controls.at(cl.name);
        if (x >= origin.x && y >= origin.y && x < origin.x + c.width && y < origin.y + c.height) {
            hit = ref;
            // Relative to the control: a click at 130, 45 on a control whose origin is 100, 40
            // becomes 30, 5.
            local = Point{x - origin.x, y - origin.y};
        }
    }
    // The modal check comes after the hit test, so a blocked window still shields whatever lies
    // beneath it.
    if (!hit || !acceptsInput(*hit)) return;
    const ControlKind kind = target->layout->find(hit->control)->kind;
    Event e{hit->window, hit->control, EventKind::LeftReleased};
    e.x = local.x;
    e.y = local.y;
    if (kind == ControlKind::Button) {
        raise(Event{hit->window, hit->control, EventKind::Clicked});
    } else if (kind == ControlKind::Canvas) {
        // A canvas gets both halves of the click, while labels and picture boxes get just the
        // release and buttons a single Clicked. Other kinds get no event.
        Event press = e;
        press.kind = EventKind::LeftPressed;
        raise(press);
        // The press handler may have closed the window, and then there is nothing left to release
        // on.
        if (isWindowCreated(hit->window)) raise(e);
    } else if (kind == ControlKind::Label || kind == ControlKind::PictureBox) {
        raise(e);
    }
}

}  // namespace spotwise
