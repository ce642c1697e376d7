#include "platform/win32/accessible.h"
#include "platform/win32/native.h"
#include "platform/win32/utf16.h"

#include <cstddef>
#include <cwchar>
#include <utility>

namespace {

// Told from the field's own queue, once the paste that was refused has been handled.
constexpr UINT kPasteRefused = WM_APP + 3;

TShiftState ShiftNow()
{
    auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return static_cast<TShiftState>(
        (held(VK_SHIFT) ? ssShift : 0) | (held(VK_MENU) ? ssAlt : 0) | (held(VK_CONTROL) ? ssCtrl : 0));
}

// A single line: Enter (also with Ctrl or Alt) inserts nothing and must not make the field beep.
bool IsIgnoredCharacter(UINT message, WPARAM character)
{
    return character == '\r' || (message == WM_CHAR && character == '\n');
}

// Shift+Insert pastes as Ctrl+V does; the field would paste it without a WM_PASTE.
bool IsShiftInsert(WPARAM key, TShiftState shift)
{
    return key == VK_INSERT && shift == ssShift;
}

// The characters a paste brings into a single-line field: its first line only, as the field
// takes it. The clipboard's text is only looked at, never copied.
std::size_t PastedLength()
{
    std::size_t length = 0;
    if (!OpenClipboard(nullptr))
        return length;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const std::size_t units = wcsnlen(text, GlobalSize(data) / sizeof(wchar_t));
            const wchar_t* lineEnd = std::wmemchr(text, L'\n', units);
            length = lineEnd == nullptr ? units : lineEnd - text;
            if (lineEnd != nullptr && length > 0 && text[length - 1] == L'\r')
                --length;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return length;
}

DWORD WINAPI MeasurePaste(void* length)
{
    *static_cast<std::size_t*>(length) = PastedLength();
    return 0;
}

// While the paste is measured: the windows repaint and sent messages are answered; input and
// posted messages wait in the queue, so keys typed meanwhile come after the paste, in order.
void AnswerWhileMeasuring()
{
    MSG message;
    if (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageW(&message);
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // what came in is seen, so the wait blocks again
}

// A long text can take a while to be handed over (under Wine it comes whole over the X selection
// before its length is known), so it is measured on a thread of its own while the window goes on
// answering: the window manager never finds it hung.
std::size_t PastedLengthAnswering()
{
    std::size_t length = 0;
    HANDLE measuring = CreateThread(nullptr, 0, MeasurePaste, &length, 0, nullptr);
    if (measuring == nullptr)
        return PastedLength();
    while (MsgWaitForMultipleObjects(1, &measuring, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        AnswerWhileMeasuring();
    WaitForSingleObject(measuring, INFINITE); // had the wait failed, the thread still writes the length
    CloseHandle(measuring);
    return length;
}

class Field final : public NativeField {
public:
    Field(FieldEvents& events, Win32Window& form, const EditDesign& design);

    std::string Text() const override { return TextOf(window_); }

    void Focus() override
    {
        form_.SetActiveControl(window_);
        if (GetActiveWindow() == form_.Window())
            SetFocus(window_);
    }

    void SelectAll() override { SendMessageW(window_, EM_SETSEL, 0, -1); }

private:
    static LRESULT CALLBACK Proc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return CallWindowProcW(fieldProc_, window_, message, wParam, lParam);
    }
    // Whether the field takes whole what the clipboard holds, in place of its selection.
    bool HoldsPaste() const;

    FieldEvents& events_;
    Win32Window& form_;
    HWND window_ = nullptr; // destroyed with its form
    WNDPROC fieldProc_ = nullptr;
    bool mousePressing_ = false;
    bool keyTaken_ = false; // the last key-down does not go on to the field, nor its character
};

DWORD StyleOf(const EditDesign& design)
{
    DWORD style = WS_CHILD | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
    if (design.Visible)
        style |= WS_VISIBLE;
    if (!design.HideSelection)
        style |= ES_NOHIDESEL;
    return style;
}

Field::Field(FieldEvents& events, Win32Window& form, const EditDesign& design)
    : events_(events)
    , form_(form)
{
    const DWORD exStyle = design.BorderStyle == TBorderStyle::bsSingle ? WS_EX_CLIENTEDGE : 0;
    window_ = CreateWindowExW(exStyle, L"EDIT", Utf16(design.Text).c_str(), StyleOf(design), 0, 0, 0, 0, form.Window(),
        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr)
        FailToCreate("the key field");
    form.AddField(design, window_);
    // 0 is the system's largest; a paste past the limit is refused whole, never cut (WM_PASTE).
    SendMessageW(window_, EM_LIMITTEXT, design.MaxLength > 0 ? design.MaxLength : 0, 0);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    fieldProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
}

LRESULT CALLBACK Field::Proc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    return reinterpret_cast<Field*>(GetWindowLongPtrW(field, GWLP_USERDATA))->Handle(message, wParam, lParam);
}

bool Field::HoldsPaste() const
{
    const std::size_t pasted = PastedLengthAnswering(); // first: a sent message may change the field meanwhile
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    SendMessageW(
        window_, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), reinterpret_cast<LPARAM>(&selectionEnd));
    const auto limit = static_cast<std::size_t>(SendMessageW(window_, EM_GETLIMITTEXT, 0, 0));
    const auto kept = static_cast<std::size_t>(GetWindowTextLengthW(window_)) - (selectionEnd - selectionStart);
    return kept + pasted <= limit;
}

LRESULT Field::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const TShiftState shift = ShiftNow();
        keyTaken_ = !events_.KeyDown(static_cast<Word>(wParam), shift);
        if (keyTaken_)
            return 0;
        if (message == WM_KEYDOWN && IsShiftInsert(wParam, shift))
            return SendMessageW(window_, WM_PASTE, 0, 0);
        break;
    }
    case WM_PASTE:
        if (HoldsPaste())
            break;
        PostMessageW(window_, kPasteRefused, 0, 0);
        return 0;
    case kPasteRefused: events_.PasteRefused(); return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        // The character comes after its key-down, which the message loop has already translated.
        if (std::exchange(keyTaken_, false) || IsIgnoredCharacter(message, wParam))
            return 0;
        break;
    case WM_LBUTTONDOWN: {
        mousePressing_ = true;
        const LRESULT result = Default(message, wParam, lParam);
        mousePressing_ = false;
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = Default(message, wParam, lParam);
        events_.FocusGained(mousePressing_);
        return result;
    }
    case WM_GETOBJECT:
        if (const LRESULT object = AnswerObjectRequest(form_, window_, wParam, lParam))
            return object;
        break;
    default: break;
    }
    return Default(message, wParam, lParam);
}

} // namespace

void Win32Window::PlaceField(const FieldPlace& field) const
{
    const TRect bounds = Scale().ToDevice(field.Bounds);
    MoveWindow(field.Window, bounds.Left, bounds.Top, bounds.Width, bounds.Height, TRUE);
    SendMessageW(field.Window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    // After the font, which brings its own margins: the text starts right at the field's edge.
    SendMessageW(field.Window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}

std::unique_ptr<NativeField> Win32Window::CreateField(FieldEvents& events, const EditDesign& design)
{
    return std::make_unique<Field>(events, *this, design);
}
