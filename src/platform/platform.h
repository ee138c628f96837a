// The one interface through which the core reaches the machine. Every backend (Qt/X11, Win32,
// the fake for tests) implements all of it; the core includes nothing else of the platform.
//
// Conventions that hold for every operation:
// - Texts are GBK byte strings (std::string). Layout data is UTF-8 source text; the backend
//   converts it when it builds a control, so what controlText() returns is GBK.
// - File paths are std::filesystem::path, never GBK.
// - Coordinates are virtual-desktop pixels (device pixels) with the primary screen's top-left at
//   (0, 0), so a monitor left of or above it has negative ones; a top-level window's place is in
//   these screen pixels, a control's place relative to its parent's client area; sizes are outer
//   sizes.
// - Results, not exceptions: failures are reported by false, 0 or empty results.
// - Everything runs on the one user-interface thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/diagnostics.h"
#include "platform/geometry.h"
#include "platform/image_services.h"

namespace spotwise {

// An opaque native handle (window, control, module). 0 means none.
using NativeHandle = std::intptr_t;

// The three windows of the program; their layouts live in layouts/.
enum class WindowId { Main, Overlay, Picker };

// The language of the program's texts; each window's layout exists in both.
enum class Language { Chinese, English };

// A window (empty control name) or one of its controls, by its layout name (UTF-8, e.g. "编辑框_k",
// "按钮4", "时钟1", "菜单_确定").
struct ControlRef {
    WindowId window = WindowId::Main;
    std::string control;
    friend bool operator==(const ControlRef&, const ControlRef&) = default;
};

inline ControlRef windowRef(WindowId window) {
    return ControlRef{window, {}};
}

// ---------------------------------------------------------------------------------------------
// Events: the backend turns native events into Events and hands them to the core's sink.

enum class EventKind {
    Created,        // window: after all controls exist, before the first show
    CanClose,       // window: close box or system menu; handler result false keeps it open
    Destroying,     // window: about to be destroyed (every way: destroyWindow, Esc, program end)
    Clicked,        // button
    TextChanged,    // edit box: any text change, also one made by setControlText
    KeyPressed,     // edit box: keyCode (low 8 bits, keypad normalised), modifiers (1/2/4);
                    // handler result false consumes the key. Window (control empty): a key
                    // pressed while the focus is elsewhere in the window than an edit box, Esc
                    // of an Esc-closing window excepted
    LeftPressed,    // canvas: x, y in canvas pixels
    MouseMoved,     // canvas: x, y
    LeftReleased,   // canvas, label, picture box: x, y
    RightReleased,  // canvas: x, y
    Periodic,       // timer tick
    Feedback,       // control: param1, param2 (hotkey dispatch)
    MenuChosen,     // menu item chosen from a popup menu; control = the item's layout name
    HotkeyPressed,  // window: a registered global hotkey was pressed; param1 = its id
};

struct Event {
    WindowId window = WindowId::Main;
    std::string control;  // layout name; empty for the window itself
    EventKind kind = EventKind::Created;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t keyCode = 0;
    std::int32_t modifiers = 0;
    std::intptr_t param1 = 0;
    std::intptr_t param2 = 0;
};

// Implemented by the core. The result matters only for CanClose (false: stay open) and
// KeyPressed (false: the key is consumed); otherwise backends ignore it.
class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual bool handleEvent(const Event& event) = 0;
};

// ---------------------------------------------------------------------------------------------
// Look applied by the skin step: colours 0x00RRGGBB, font family UTF-8, size in pixels (0 keeps
// the default). A backend applies what it can and ignores the rest.
struct WindowTheme {
    std::optional<std::uint32_t> background;
    std::optional<std::uint32_t> text;
    std::optional<std::uint32_t> buttonFace;
    std::optional<std::uint32_t> buttonText;
    std::optional<std::uint32_t> editBackground;
    std::optional<std::uint32_t> editText;
    std::string fontFamily;
    int fontPixelSize = 0;
};

struct Theme {
    WindowTheme main;
    WindowTheme overlay;
    WindowTheme picker;
};

// One difference marked on the screen: the box around it in screen pixels and the number drawn
// beside it. How a mark looks is the same on every backend (platform/marks_shape.h).
struct Mark {
    ScreenRect box;
    int number = 0;
    friend bool operator==(const Mark&, const Mark&) = default;
};

// A picture made drawable by loadPicture(); backends subclass it.
class DrawablePicture {
  public:
    virtual ~DrawablePicture() = default;
    virtual Size size() const = 0;
};

// ---------------------------------------------------------------------------------------------
class Windowing {
  public:
    virtual ~Windowing() = default;

    // The sink that receives every event of every window. Set once before the first loadWindow.
    virtual void setEventSink(EventSink* sink) = 0;

    // The user's interface language as a locale name ("zh_CN.UTF-8", "en-US", "C"; empty when
    // unknown): on Linux the first set of LC_ALL, LC_MESSAGES and LANG, on Windows the user's
    // UI language.
    virtual std::string userLocale() const = 0;
    // Windows loaded from now on are built from their layouts in this language (Chinese until
    // set).
    virtual void setLanguage(Language language) = 0;

    // Builds the window and its controls from its layout, starts its timers with their layout
    // periods, raises Created, then shows it if the layout says visible (centred if the layout
    // says so). Not modal: returns at once. Modal: other windows are disabled and the call
    // returns after the window has been destroyed, dispatching events meanwhile. Loading a window
    // that is already open creates no second one (it is restored or activated).
    virtual void loadWindow(WindowId window, bool modal) = 0;
    // Raises Destroying, stops the window's timers, destroys it; a modal loadWindow returns.
    // Nothing happens for a window that is not open.
    virtual void destroyWindow(WindowId window) = 0;
    // True from loadWindow until destruction.
    virtual bool isWindowCreated(WindowId window) const = 0;

    virtual bool isVisible(const ControlRef& ref) const = 0;
    // Hiding takes the window or control (a panel with its contents) off the screen at once.
    virtual void setVisible(const ControlRef& ref, bool shown) = 0;
    // Places the window above all non-topmost windows without moving, resizing or activating it.
    virtual void setTopmost(WindowId window, bool topmost) = 0;
    // Each of the four values optional: an omitted one keeps its current value.
    virtual void moveControl(const ControlRef& ref, std::optional<int> left, std::optional<int> top,
                             std::optional<int> width = std::nullopt,
                             std::optional<int> height = std::nullopt) = 0;
    // The range an edit box's up-down control steps within, in place of its layout's.
    virtual void setUpDownRange(const ControlRef& box, int low, int high) = 0;
    virtual ScreenRect controlRect(const ControlRef& ref) const = 0;  // place and outer size
    virtual int controlWidth(const ControlRef& ref) const = 0;
    virtual void setWindowCaption(WindowId window, const std::string& text) = 0;
    // The native handle of a window or control (hotkey target, tooltip tools); 0 if not open.
    virtual NativeHandle windowHandle(const ControlRef& ref) const = 0;

    // Edit box text or button/label caption. setControlText replaces the whole text and raises
    // TextChanged for an edit box, also when the program sets it.
    virtual std::string controlText(const ControlRef& ref) const = 0;
    virtual void setControlText(const ControlRef& ref, const std::string& text) = 0;

    // Status bar panes, index 0 first.
    virtual std::string statusText(const ControlRef& statusBar, int pane) const = 0;
    virtual void setStatusText(const ControlRef& statusBar, int pane, const std::string& text) = 0;

    // 0 or less stops the timer; a positive value (re)starts it with that period.
    virtual void setTimerPeriod(const ControlRef& timer, int milliseconds) = 0;
    virtual int timerPeriod(const ControlRef& timer) const = 0;

    // Picture box: draws the BMP file image at natural size from its top-left corner over the
    // background colour; empty bytes: background only.
    virtual void setPicture(const ControlRef& pictureBox, const Bytes& pictureBytes) = 0;

    // Canvas (non-retained drawing). The background picture is drawn from the top-left corner
    // over the background colour; canvasClear repaints that background, erasing all drawing.
    virtual void setCanvasBackground(const ControlRef& canvas, const Bytes& pictureBytes) = 0;
    virtual void canvasClear(const ControlRef& canvas) = 0;
    // Orders the corners; the 1-pixel black outline covers columns min(x) and max(x) - 1 and
    // rows min(y) and max(y) - 1. Shows at once.
    virtual void canvasDrawRectangle(const ControlRef& canvas, int x1, int y1, int x2, int y2) = 0;
    // A drawable picture from a BMP file image; nullptr for empty or undecodable bytes.
    virtual std::unique_ptr<DrawablePicture> loadPicture(const Bytes& pictureBytes) = 0;
    // Draws at natural size with its top-left corner at (x, y); nothing for nullptr.
    virtual void canvasDrawPicture(const ControlRef& canvas, const DrawablePicture* picture, int x,
                                   int y) = 0;

    // Shows the items of a layout menu as a popup at the cursor moved 3 px right and 3 px down;
    // a chosen item raises MenuChosen; dismissing raises nothing. May return before the choice.
    virtual void popupMenu(WindowId window, const std::string& menu) = 0;

    // Returns after at least `milliseconds`, dispatching events (timer ticks included) meanwhile;
    // 0 or less returns at once.
    virtual void delayProcessingEvents(int milliseconds) = 0;
    // Dispatches the pending events once.
    virtual void processEvents() = 0;

    // The marks window: shows exactly `marks` (replacing what it showed before; an empty set
    // hides it) over every other window, the program's own included, and keeps them there while
    // windows are shown and raised. It never takes the focus and the mouse goes straight through
    // it to what lies below. Only the marks' own pixels are drawn; everything else stays visible.
    virtual void showMarks(const std::vector<Mark>& marks) = 0;
    virtual void hideMarks() = 0;

    // The look from the skin step, applied to open and later windows.
    virtual void applyTheme(const Theme& theme) = 0;

    // Runs the event loop until endProgram; returns the exit code.
    virtual int runEventLoop() = 0;
    // Ends the program: open windows are destroyed, the teardown runs once, and the event loop
    // (however deeply nested) ends with this exit code.
    virtual void endProgram(int exitCode) = 0;
    virtual void setTeardown(std::function<void()> teardown) = 0;

    // The program's own module (passed to the tooltip control).
    virtual NativeHandle moduleHandle() const = 0;
};

class Screen {
  public:
    virtual ~Screen() = default;
    virtual Size screenSize() const = 0;
    // The rectangle around every monitor, in the same pixels as everything else: the primary
    // screen alone unless a backend knows more.
    virtual ScreenRect virtualDesktop() const {
        const Size s = screenSize();
        return {0, 0, s.width, s.height};
    }
    // Every monitor's rectangle, the primary one first; the primary screen alone unless a backend
    // knows more.
    virtual std::vector<ScreenRect> monitors() const {
        const Size s = screenSize();
        return {ScreenRect{0, 0, s.width, s.height}};
    }
    // Picture bytes (24-bit bottom-up BMP file image, see picture_bytes.h) of the whole primary
    // screen as it shows now, this program's windows included.
    virtual Bytes snapshotScreen() = 0;
    // The area from (left, top) up to but excluding (right, bottom), clipped to the virtual
    // desktop; empty bytes for an empty or wholly off-screen area.
    virtual Bytes captureScreenRect(const ScreenRect& rect) = 0;
};

class Input {
  public:
    virtual ~Input() = default;
    virtual Point cursorPosition() const = 0;
    // Moves the cursor to (x, y), then a left press and release there as real input.
    virtual void clickAt(int x, int y) = 0;
};

// System-level hotkey registration. The id counter, the Ctrl/Shift/Alt to system-flag mapping and
// the dispatch to the target control live in the core (hotkeys/); a backend only registers.
class Hotkeys {
  public:
    virtual ~Hotkeys() = default;
    // systemFlags: Alt 1, Ctrl 2, Shift 4, Win 8 (other bits passed through). True if the system
    // accepted the chord (false when another program or this one holds it already). Each press
    // raises HotkeyPressed on the owner window with param1 = id.
    virtual bool registerHotkey(NativeHandle owner, int id, unsigned systemFlags, int keyCode) = 0;
    // An id that is 0, stale or already removed does no harm.
    virtual void unregisterHotkey(NativeHandle owner, int id) = 0;
};

// Selectors of Files::specialFolder. Plain enums, so the values pass where the interface takes
// the number.
enum SpecialFolder : int { SystemFolder = 10, TemporaryFolder = 11 };

// Bits of Files::setFileAttributes and Files::fileAttributes.
enum FileAttribute : std::uint32_t {
    ReadOnlyAttribute = 0x1,
    HiddenAttribute = 0x2,
    SystemAttribute = 0x4,
    ArchiveAttribute = 0x20,
};

class Files {
  public:
    virtual ~Files() = default;
    // Directory of the executable, without a trailing separator.
    virtual std::filesystem::path programDirectory() const = 0;
    // Where config.ini lives: programDirectory() when it is writable, else a per-user folder.
    virtual std::filesystem::path settingsDirectory() const = 0;
    // Private-profile semantics (see ini/ini_file.h): the default when the file, section or key
    // is missing; empty without touching the file when file, section or key names are empty.
    virtual std::string readIniValue(const std::filesystem::path& file, const std::string& section,
                                     const std::string& key,
                                     const std::string& defaultValue = {}) = 0;
    virtual bool writeIniValue(const std::filesystem::path& file, const std::string& section,
                               const std::string& key, const std::string& value) = 0;
    // Exactly the given set: read-only 1, hidden 2, system 4, archive 0x20; other bits dropped.
    virtual bool setFileAttributes(const std::filesystem::path& path, std::uint32_t attributes) = 0;
    virtual std::uint32_t fileAttributes(const std::filesystem::path& path) const = 0;
    // 10: system directory, 11: the user's temporary directory; empty if unknown.
    virtual std::filesystem::path specialFolder(int selector) const = 0;
    // One level; false if it exists already or cannot be made.
    virtual bool createDirectory(const std::filesystem::path& path) = 0;
    // True for a file or a directory.
    virtual bool fileExists(const std::filesystem::path& path) const = 0;
    // Creates or truncates; false for an empty path or a file that cannot be opened.
    virtual bool writeBytesToFile(const std::filesystem::path& path, const Bytes& bytes) = 0;
    // Creates the file only if nothing of that name exists (a dangling link counts as existing),
    // so that no one else decides where the bytes land; false otherwise or if it cannot be
    // written whole.
    virtual bool createNewFile(const std::filesystem::path& path, const Bytes& bytes) = 0;
    // The largest file readFileBytes reads unless told otherwise (1 GiB: the largest
    // uncompressed picture the codecs accept fits).
    static constexpr std::size_t kFileReadLimit = std::size_t{1} << 30;
    // The whole file; empty if it cannot be read, is not a regular file (a directory, FIFO or
    // device is refused at once, never waited on) or holds more than `limit` bytes.
    virtual Bytes readFileBytes(const std::filesystem::path& path,
                                std::size_t limit = kFileReadLimit) const = 0;
};

// Encoder numbers of Codecs::transcodePicture.
enum PictureEncoder : int {
    BmpEncoder = 1,  // 24-bit
    JpegEncoder = 2,
    GifEncoder = 3,
    TiffEncoder = 4,
    PngEncoder = 5,
};

// Picture codecs, by the encoder numbers above.
class Codecs {
  public:
    virtual ~Codecs() = default;
    // Decodes any picture the codec reads (format found from the content) and encodes it;
    // empty for empty input, an unknown encoder or undecodable input.
    virtual Bytes transcodePicture(const Bytes& bytes, int encoder) = 0;
    // The fallback decoder for icons and cursors: a BMP file image, or nothing.
    virtual std::optional<Bytes> decodeOlePicture(const Bytes& bytes) = 0;
};

// The tool record in the field order of the system's tooltip tool record.
struct ToolRecord {
    std::uint32_t cbSize = 0;
    std::uint32_t uFlags = 0;
    NativeHandle hwnd = 0;
    std::uintptr_t uId = 0;
    ScreenRect rect;
    NativeHandle hinst = 0;
    std::string text;  // GBK; on TTM_GETTOOLINFO the control writes into it
    std::intptr_t lParam = 0;
};

// The tooltip control's message interface. Message numbers and flags are the system's (TTM_*,
// TTF_*, TTDT_*); tooltips/ holds them.
class TooltipControl {
  public:
    virtual ~TooltipControl() = default;
    // The size of the platform's own tool record (44 on 32-bit Windows, 64/72 on 64-bit).
    virtual std::uint32_t toolRecordSize() const = 0;
    // InitCommonControlsEx with {size, classes}; the result.
    virtual bool initCommonControls(std::uint32_t size, std::uint32_t classes) = 0;
    // A topmost tooltip window of the given style (TTS_BALLOON 64 or 0), no owner; 0 on failure.
    virtual NativeHandle createTooltipWindow(std::uint32_t style) = 0;
    virtual bool destroyTooltipWindow(NativeHandle tooltip) = 0;
    // GetClientRect of any window or control handle.
    virtual ScreenRect clientRect(NativeHandle window) const = 0;
    // Sends a message to the tooltip window. `record` is the tool record for the messages that
    // take one (it is copied back after the call); `text` is the text argument of TTM_SETTITLE.
    // Returns the message result; 0 when the tooltip window does not exist.
    virtual std::intptr_t sendMessage(NativeHandle tooltip, std::uint32_t message,
                                      std::uintptr_t wParam, std::intptr_t lParam,
                                      ToolRecord* record, const std::string* text) = 0;
};

class TextConversion {
  public:
    virtual ~TextConversion() = default;
    // Invalid sequences become '?'.
    virtual std::string utf8ToGbk(std::string_view utf8) const = 0;
    virtual std::string gbkToUtf8(std::string_view gbk) const = 0;
};

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual void seedFromClock() = 0;
    // Uniform in [low, high].
    virtual int uniformInt(int low, int high) = 0;
};

// The whole platform as the program sees it.
struct Platform {
    Windowing& windowing;
    Screen& screen;
    Input& input;
    Hotkeys& hotkeys;
    Files& files;
    Codecs& codecs;
    TooltipControl& tooltipControl;
    TextConversion& text;
    RandomSource& random;
    // Where failures that the program survives are reported (see diagnostics.h).
    Diagnostics& diagnostics;

    ImageServices imageServices() const { return ImageServices{files, codecs, random}; }
};

}  // namespace spotwise
