/*
 * Reads a running launcher's windows, and separately a program file's resources, into JSON
 * objects. For the live state, one set of window handles is passed to a helper for each part, and
 * other handles met on the way are named by comparing them with that set. For the file, the
 * program is mapped as data and its resources are copied out before it is unmapped. What is absent
 * mostly becomes JSON's null, so a reply keeps its fields. Nothing is kept between calls.
 */
#include "tests/wine/driver/state.h"

#include "tests/wine/driver/json.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string RoleOf(HWND window, const LauncherWindows& windows)
{
    // Null is tested first because a launcher window that was not found is null too: with no entry
    // window, a missing owner would otherwise be called "entry".
    const char* role = window == nullptr ? "none"
        : window == windows.Entry        ? "entry"
        : window == windows.Form         ? "form"
        : window == windows.Field        ? "field"
                                         : "other";
    return json::Text(std::string(role));
}

std::string WindowState(HWND window, const LauncherWindows& windows)
{
    if (window == nullptr)
        return "null";
    RECT outer;
    RECT client;
    POINT origin { 0, 0 };
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // The client area's own corner, 0,0, becomes its place on the screen. The client rectangle
    // starts at 0,0 as well, so its right and bottom are the width and height.
    ClientToScreen(window, &origin);
    return json::Object(
        { { "title", json::Text(TitleOf(window)) }, { "style", json::Number(GetWindowLongW(window, GWL_STYLE)) },
            { "exstyle", json::Number(GetWindowLongW(window, GWL_EXSTYLE)) }, { "rect", json::Rect(outer) },
            { "client", json::Array({ json::Number(client.right), json::Number(client.bottom) }) },
            { "origin", json::Array({ json::Number(origin.x), json::Number(origin.y) }) },
            { "owner", RoleOf(GetWindow(window, GW_OWNER), windows) },
            { "visible", json::Bool(IsWindowVisible(window)) }, { "iconic", json::Bool(IsIconic(window)) },
            { "zoomed", json::Bool(IsZoomed(window)) }, { "enabled", json::Bool(IsWindowEnabled(window)) } });
}

// GetWindowText would not ask another process's control for its text; the message does.
std::wstring TextOf(HWND control)
{
    // The length leaves out the terminator, but the size given to WM_GETTEXT counts it. For "abc"
    // the buffer has 4 characters, the message returns 3, and the resize drops the terminator.
    std::wstring text(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0) + 1, L'\0');
    text.resize(SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    return text;
}

// A message box on the screen that the launcher window owns: the system's dialog class, its
// text in the static control that message boxes number 0xFFFF.
std::string BoxState(const LauncherWindows& windows)
{
    struct Search {
        HWND Owner;
        HWND Found;
    } search { windows.Form, nullptr };
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(found);
            wchar_t className[16] {};
            GetClassNameW(window, className, 16);
            // Without the null check, a missing launcher window would match every unowned window,
            // since GetWindow gives null for those. Class names cut to fit the buffer are still
            // longer than the one sought, so they cannot match by accident.
            if (s.Owner == nullptr || GetWindow(window, GW_OWNER) != s.Owner || !IsWindowVisible(window)
                || std::wstring_view(className) != L"#32770")
                return TRUE;
            s.Found = window;
            // FALSE ends the enumeration, so the first match is the one reported.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.Found == nullptr)
        return "null";
    RECT outer;
    GetWindowRect(search.Found, &outer);
    const HWND text = GetDlgItem(search.Found, 0xFFFF);
    return json::Object({ { "title", json::Text(TitleOf(search.Found)) },
        { "text", text == nullptr ? "null" : json::Text(TextOf(text)) }, { "rect", json::Rect(outer) } });
}

std::string FieldState(const LauncherWindows& windows)
{
    if (windows.Field == nullptr)
        return "null";
    const std::wstring text = TextOf(windows.Field);
    // Called without pointers, the message packs both ends into its result, 16 bits each: a
    // selection from 2 to 5 comes back as 0x00050002 and is reported as [2, 5]. The margins are
    // packed likewise, left in the low word and right in the high one.
    const auto selection = static_cast<DWORD>(SendMessageW(windows.Field, EM_GETSEL, 0, 0));
    const auto margins = static_cast<DWORD>(SendMessageW(windows.Field, EM_GETMARGINS, 0, 0));
    RECT bounds;
    GetWindowRect(windows.Field, &bounds);
    // A RECT is laid out as two points, hence the count of 2. The field's outer rectangle goes
    // from screen coordinates to those of the launcher window's client area.
    MapWindowPoints(nullptr, windows.Form, reinterpret_cast<POINT*>(&bounds), 2);
    return json::Object({ { "text", json::Text(text) },
        { "selection", json::Array({ json::Number(LOWORD(selection)), json::Number(HIWORD(selection)) }) },
        { "margins", json::Array({ json::Number(LOWORD(margins)), json::Number(HIWORD(margins)) }) },
        { "style", json::Number(GetWindowLongW(windows.Field, GWL_STYLE)) },
        { "exstyle", json::Number(GetWindowLongW(windows.Field, GWL_EXSTYLE)) }, { "rect", json::Rect(bounds) } });
}

std::string FocusState(const LauncherWindows& windows)
{
    GUITHREADINFO thread {};
    // GetGUIThreadInfo fails unless the size is set beforehand.
    thread.cbSize = sizeof thread;
    // The window is checked first because a thread id of 0 would make the call describe the
    // foreground thread, whichever program owns it. Focus and active window belong to the
    // launcher's thread, while the foreground window is system-wide and may be "other".
    if (windows.Form == nullptr || !GetGUIThreadInfo(GetWindowThreadProcessId(windows.Form, nullptr), &thread))
        return json::Object({});
    return json::Object({ { "focus", RoleOf(thread.hwndFocus, windows) },
        { "active", RoleOf(thread.hwndActive, windows) }, { "foreground", RoleOf(GetForegroundWindow(), windows) } });
}

} // namespace

std::string LauncherState(const LauncherWindows& windows)
{
    // The parts are read one after another, so a launcher that is still changing may differ
    // between them. The screen entry is the left, top, width and height of all monitors together;
    // left and top are negative when a monitor lies left of or above the primary one.
    return json::Object({ { "entry", WindowState(windows.Entry, windows) },
        { "form", WindowState(windows.Form, windows) }, { "field", FieldState(windows) },
        { "input", FocusState(windows) }, { "box", BoxState(windows) },
        { "screen",
            json::Array({ json::Number(GetSystemMetrics(SM_XVIRTUALSCREEN)),
                json::Number(GetSystemMetrics(SM_YVIRTUALSCREEN)), json::Number(GetSystemMetrics(SM_CXVIRTUALSCREEN)),
                json::Number(GetSystemMetrics(SM_CYVIRTUALSCREEN)) }) } });
}

namespace {

// The manifest the system reads as it starts the program, as its text.
std::string ManifestOf(HMODULE module)
{
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (found == nullptr)
        return "null";
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // Resource data has no terminator to rely on, so the length comes from SizeofResource. The
    // string is a copy and outlives the module.
    return json::Text(std::string(bytes, SizeofResource(module, found)));
}

// The version information as the file's properties show it: the numbers and the texts.
std::string VersionOf(const std::wstring& program)
{
    std::vector<BYTE> info(GetFileVersionInfoSizeW(program.c_str(), nullptr));
    if (info.empty() || !GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(info.size()), info.data()))
        return "null";
    // VerQueryValueW returns pointers into the info buffer, which must stay alive and unchanged
    // until the reply is built.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &size) || fixed == nullptr)
        return "null";
    // Each DWORD holds two of the four parts, the higher one first: 0x00010002 and 0x00030004 give
    // [1, 2, 3, 4].
    const auto numbers = [](DWORD high, DWORD low) {
        return json::Array({ json::Number(HIWORD(high)), json::Number(LOWORD(high)), json::Number(HIWORD(low)),
            json::Number(LOWORD(low)) });
    };
    const auto text = [&info](const wchar_t* key) {
        // Only this one string table is searched, so a text stored under another language or code
        // page is reported as null.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
        wchar_t* value = nullptr;
        UINT length = 0;
        return VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) && value != nullptr
            ? json::Text(std::wstring(value))
            : "null";
    };
    return json::Object({ { "file", numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS) },
        { "product", numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS) },
        { "CompanyName", text(L"CompanyName") }, { "FileDescription", text(L"FileDescription") },
        { "FileVersion", text(L"FileVersion") }, { "InternalName", text(L"InternalName") },
        { "LegalCopyright", text(L"LegalCopyright") }, { "OriginalFilename", text(L"OriginalFilename") },
        { "ProductName", text(L"ProductName") }, { "ProductVersion", text(L"ProductVersion") } });
}

} // namespace

std::string ResourcesOf(const std::wstring& program)
{
    // Mapped as a data file, the program's code does not run and its imports are not loaded.
    const HMODULE module
        = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr)
        return "null";
    std::vector<std::string> types;
    EnumResourceTypesW(
        module,
        [](HMODULE, LPWSTR type, LONG_PTR found) -> BOOL {
            auto& list = *reinterpret_cast<std::vector<std::string>*>(found);
            // A type is either a number carried in the pointer itself or a real string. Reading a
            // numeric one as a string would follow an invalid address.
            list.push_back(IS_INTRESOURCE(type)
                    ? json::Number(static_cast<long long>(reinterpret_cast<ULONG_PTR>(type)))
                    : json::Text(std::wstring(type)));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&types));
    std::vector<std::string> icons;
    if (const HRSRC group = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14))) {
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
        const WORD count = *reinterpret_cast<const WORD*>(bytes + 4);
        for (WORD i = 0; i < count; ++i) {
            // A header of 6 bytes, with the image count at offset 4, comes before entries of 14
            // bytes each, so the third entry starts at 6 + 28 = 34.
            const BYTE* entry = bytes + 6 + 14 * std::ptrdiff_t(i); // width, height, colours, 0, planes, bits, size, id
            // Width and height are single bytes, in which 256 does not fit and is stored as 0.
            icons.push_back(json::Array(
                { json::Number(entry[0] == 0 ? 256 : entry[0]), json::Number(entry[1] == 0 ? 256 : entry[1]),
                    json::Number(*reinterpret_cast<const WORD*>(entry + 6)) }));
        }
    }
    // This has to come before FreeLibrary, which unmaps the resource data. The version information
    // is read through the file's path and does not need the module.
    const std::string manifest = ManifestOf(module);
    FreeLibrary(module);
    return json::Object({ { "types", json::Array(types) }, { "icons", json::Array(icons) }, { "manifest", manifest },
        { "version", VersionOf(program) } });
}
