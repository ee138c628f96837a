/*
 * Translates tooltip messages and their tool records between the portable form and the native one
 * around SendMessageW. sendMessage takes one of three routes: titles are widened, record messages
 * go through a temporary TTTOOLINFOW, and the rest is forwarded unchanged. A record is copied in,
 * sent and copied back, but its text comes back only for the messages that return one.
 */
#include "platform/win32/tooltip_control.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/win32/wide_text.h"

namespace spotwise::win32 {
namespace {

// The ANSI message numbers the core may use, with their wide forms.
struct MessagePair {
    UINT ansi;
    UINT wide;
};
constexpr MessagePair kRecordMessages[] = {
    {TTM_ADDTOOLA, TTM_ADDTOOLW},
    {TTM_DELTOOLA, TTM_DELTOOLW},
    {TTM_NEWTOOLRECTA, TTM_NEWTOOLRECTW},
    {TTM_GETTOOLINFOA, TTM_GETTOOLINFOW},
    {TTM_SETTOOLINFOA, TTM_SETTOOLINFOW},
    {TTM_GETTEXTA, TTM_GETTEXTW},
    {TTM_UPDATETIPTEXTA, TTM_UPDATETIPTEXTW},
    {TTM_ENUMTOOLSA, TTM_ENUMTOOLSW},
    {TTM_GETCURRENTTOOLA, TTM_GETCURRENTTOOLW},
};

// Accepts either form of a number, so TTM_ADDTOOLA and TTM_ADDTOOLW both give TTM_ADDTOOLW. 0
// means the message is not in the table, and sendMessage then forwards it as it is.
UINT wideRecordMessage(UINT message) {
    for (const MessagePair& m : kRecordMessages)
        if (message == m.ansi || message == m.wide) return m.wide;
    return 0;
}

// Messages after which the control has written into the record's text buffer.
bool returnsText(UINT wide) {
    return wide == TTM_GETTOOLINFOW || wide == TTM_ENUMTOOLSW || wide == TTM_GETTEXTW ||
           wide == TTM_GETCURRENTTOOLW;
}

// Room for any tip text the control copies out (its own limit is INFOTIPSIZE characters).
constexpr std::size_t kTextBufferSize = 1024;

}  // namespace

std::uint32_t NativeTooltipControl::toolRecordSize() const {
    return sizeof(TTTOOLINFOW);
}

bool NativeTooltipControl::initCommonControls(std::uint32_t size, std::uint32_t classes) {
    INITCOMMONCONTROLSEX init{};
    init.dwSize = size;
    init.dwICC = classes;
    return InitCommonControlsEx(&init) != FALSE;
}

NativeHandle NativeTooltipControl::createTooltipWindow(std::uint32_t style) {
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", style, 0, 0, 0, 0, nullptr,
                               nullptr, nullptr, nullptr);
    return reinterpret_cast<NativeHandle>(tip);
}

bool NativeTooltipControl::destroyTooltipWindow(NativeHandle tooltip) {
    HWND tip = reinterpret_cast<HWND>(tooltip);
    // A zero or stale handle gives false without reaching DestroyWindow.
    return tip && IsWindow(tip) && DestroyWindow(tip) != FALSE;
}

ScreenRect NativeTooltipControl::clientRect(NativeHandle window) const {
    RECT r{};
    if (!GetClientRect(reinterpret_cast<HWND>(window), &r)) return {};
    return ScreenRect{r.left, r.top, r.right, r.bottom};
}

std::intptr_t NativeTooltipControl::sendMessage(NativeHandle tooltip, std::uint32_t message,
                                                std::uintptr_t wParam, std::intptr_t lParam,
                                                ToolRecord* record, const std::string* text) {
    HWND tip = reinterpret_cast<HWND>(tooltip);
    if (!tip || !IsWindow(tip)) return 0;

    // Both title forms are sent as the wide one, and a null `text` gives an empty title. `title`
    // only has to live until SendMessageW returns, since the call waits for the control to handle
    // the message.
    if (message == TTM_SETTITLEA || message == TTM_SETTITLEW) {
        const std::wstring title = text ? gbkToWide(*text) : std::wstring();
        return SendMessageW(tip, TTM_SETTITLEW, wParam, reinterpret_cast<LPARAM>(title.c_str()));
    }
    const UINT wide = wideRecordMessage(message);
    // Without a record there is nothing to convert, so even a listed message keeps its own number
    // and lParam.
    if (wide == 0 || !record) return SendMessageW(tip, message, wParam, lParam);

    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = record->uFlags;
    info.hwnd = reinterpret_cast<HWND>(record->hwnd);
    info.uId = record->uId;
    info.rect = RECT{record->rect.left, record->rect.top, record->rect.right, record->rect.bottom};
    info.hinst = reinterpret_cast<HINSTANCE>(record->hinst);
    info.lParam = record->lParam;
    // The buffer starts as zeros and the copy below leaves at least the last element alone, so the
    // text stays terminated: 2000 characters are cut to 1023.
    std::vector<wchar_t> buffer(kTextBufferSize, L'\0');
    const std::wstring given = gbkToWide(record->text);
    std::copy(given.begin(), given.begin() + std::min(given.size(), buffer.size() - 1),
              buffer.begin());
    info.lpszText = buffer.data();

    const LRESULT result = SendMessageW(tip, wide, wParam, reinterpret_cast<LPARAM>(&info));

    // The fields are copied back after every record message, so whatever a query filled in reaches
    // the caller's record.
    record->uFlags = info.uFlags;
    record->hwnd = reinterpret_cast<NativeHandle>(info.hwnd);
    record->uId = info.uId;
    record->rect = ScreenRect{info.rect.left, info.rect.top, info.rect.right, info.rect.bottom};
    record->hinst = reinterpret_cast<NativeHandle>(info.hinst);
    record->lParam = info.lParam;
    if (returnsText(wide)) {
        // The control either copied the text into our buffer or pointed at its own copy.
        const wchar_t* written = (info.lpszText && !IS_INTRESOURCE(info.lpszText) &&
                                  info.lpszText != LPSTR_TEXTCALLBACKW)
                                     ? info.lpszText
                                     : L"";
        // `written` is empty when the pointer is null, a resource identifier or the callback
        // marker, because none of these can be read as a string.
        record->text = wideToGbk(written);
    }
    return result;
}

}  // namespace spotwise::win32
