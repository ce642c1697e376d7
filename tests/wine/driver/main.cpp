// Drives the launcher from outside as a user would, under Wine or Windows: one command a line on
// standard input, one line of JSON on standard output for each.
//
//   start SHOW [ARGUMENTS]      start the program with this show state, watching its windows
//   state | events              what it shows now; its windows' shows and title changes so far
//   press X Y | release X Y     left button at a point of the launcher window's client area
//   click X Y | dblclick X Y
//   key VK [ext] [shift] [ctrl] [alt]   one key stroke, with the modifiers held around it
//   hold VK COUNT               COUNT key-downs, as an auto-repeating key gives them, then the release
//   type TEXT                   the characters of TEXT
//   copy TEXT                   put TEXT on the clipboard, for the launcher to paste
//   foreground entry|form|other what a click on a task bar entry or a window does; "other" is a
//                               window of another program, this driver
//   post entry|form MSG WPARAM  a message such as the task bar's restore or close
//   charfrompos X Y             the key field's character at a point of its client area
//   pause MS | exit MS          wait, still dispatching; wait for the program to end
//   resources                   the program file's resource types, icon images, manifest and
//                               version information
//   font                        the key field's font: face and height
//   dpichange DPI               the launcher window moved to a monitor of that density
//   dialog ID TITLE             the windows whose titles start so, with their controls' texts;
//                               then their button of that id is clicked (0: none)
//   run MS COMMANDLINE          run a command line as it stands; its exit code, within MS

#include "tests/wine/driver/input.h"
#include "tests/wine/driver/installer.h"
#include "tests/wine/driver/json.h"
#include "tests/wine/driver/launcher.h"
#include "tests/wine/driver/state.h"
#include "tests/wine/watch/watch.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::wstring Wide(const std::string& utf8)
{
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0), L'\0');
    MultiByteToWideChar(
        CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), static_cast<int>(wide.size()));
    return wide;
}

// A window of another program to switch to, made when first asked for.
HWND OtherProgram()
{
    static const HWND window = [] {
        const HWND made = CreateWindowW(L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        Pump(200);
        return made;
    }();
    return window;
}

std::string Copy(const std::wstring& text)
{
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    const bool done = OpenClipboard(nullptr) && EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    return json::Object({ { "done", json::Bool(done) } });
}

// The rest of the line after the one blank that ends the command's word, blanks and all.
std::string Rest(std::istringstream& in)
{
    std::string rest;
    if (in.peek() == ' ')
        in.get();
    std::getline(in, rest);
    return rest;
}

class Driver {
public:
    explicit Driver(std::wstring program)
        : program_(program)
        , launcher_(std::move(program))
    {
    }

    std::string Execute(const std::string& line)
    {
        std::istringstream in(line);
        std::string command;
        in >> command;
        const auto found = commands_.find(command);
        if (found == commands_.end())
            return json::Object({ { "error", json::Text("unknown command: " + command) } });
        return found->second(in);
    }

private:
    HWND Role(std::istringstream& in) const
    {
        std::string role;
        in >> role;
        const LauncherWindows windows = launcher_.Find();
        return role == "entry" ? windows.Entry : role == "other" ? OtherProgram() : windows.Form;
    }

    POINT ScreenPoint(std::istringstream& in) const
    {
        POINT point {};
        in >> point.x >> point.y;
        ClientToScreen(launcher_.Find().Form, &point);
        return point;
    }

    std::string Mouse(std::istringstream& in, std::initializer_list<bool> buttons)
    {
        MoveMouse(ScreenPoint(in));
        for (const bool down : buttons)
            MouseButton(down);
        return "{}";
    }

    std::string Key(std::istringstream& in)
    {
        int key = 0;
        in >> key;
        bool extended = false;
        std::vector<WORD> held;
        for (std::string word; in >> word;) {
            if (word == "ext")
                extended = true;
            else
                held.push_back(word == "shift" ? VK_SHIFT : word == "ctrl" ? VK_CONTROL : VK_MENU);
        }
        for (const WORD modifier : held)
            KeyEvent(modifier, true, false);
        KeyEvent(static_cast<WORD>(key), true, extended);
        KeyEvent(static_cast<WORD>(key), false, extended);
        for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
            KeyEvent(*modifier, false, false);
        return "{}";
    }

    std::string Hold(std::istringstream& in)
    {
        int key = 0;
        int count = 0;
        in >> key >> count;
        for (int i = 0; i < count; ++i)
            KeyEvent(static_cast<WORD>(key), true, false);
        KeyEvent(static_cast<WORD>(key), false, false);
        return "{}";
    }

    std::string Message(std::istringstream& in)
    {
        const HWND window = Role(in);
        UINT message = 0;
        WPARAM parameter = 0;
        in >> std::hex >> message >> parameter;
        PostMessageW(window, message, parameter, 0);
        return "{}";
    }

    std::string CharFromPos(std::istringstream& in)
    {
        int x = 0;
        int y = 0;
        in >> x >> y;
        const auto result = SendMessageW(launcher_.Find().Field, EM_CHARFROMPOS, 0, MAKELPARAM(x, y));
        return json::Object({ { "index", json::Number(LOWORD(result)) } });
    }

    std::string Milliseconds(std::istringstream& in, const std::function<std::string(DWORD)>& then)
    {
        DWORD milliseconds = 0;
        in >> milliseconds;
        return then(milliseconds);
    }

    std::wstring program_;
    Launcher launcher_;
    const std::map<std::string, std::function<std::string(std::istringstream&)>> commands_ = {
        { "start",
            [this](std::istringstream& in) {
                int show = SW_SHOWNORMAL;
                in >> show;
                return json::Object({ { "pid", json::Number(launcher_.Start(show, Wide(Rest(in)))) } });
            } },
        { "state", [this](std::istringstream&) { return LauncherState(launcher_.Find()); } },
        { "events", [this](std::istringstream&) { return launcher_.Events(); } },
        { "press", [this](std::istringstream& in) { return Mouse(in, { true }); } },
        { "release", [this](std::istringstream& in) { return Mouse(in, { false }); } },
        { "click", [this](std::istringstream& in) { return Mouse(in, { true, false }); } },
        { "dblclick", [this](std::istringstream& in) { return Mouse(in, { true, false, true, false }); } },
        { "key", [this](std::istringstream& in) { return Key(in); } },
        { "hold", [this](std::istringstream& in) { return Hold(in); } },
        { "type",
            [](std::istringstream& in) {
                TypeText(Wide(Rest(in)));
                return std::string("{}");
            } },
        { "copy", [](std::istringstream& in) { return Copy(Wide(Rest(in))); } },
        { "foreground",
            [this](std::istringstream& in) {
                return json::Object({ { "done", json::Bool(SetForegroundWindow(Role(in))) } });
            } },
        { "post", [this](std::istringstream& in) { return Message(in); } },
        { "charfrompos", [this](std::istringstream& in) { return CharFromPos(in); } },
        { "pause",
            [this](std::istringstream& in) {
                return Milliseconds(in, [](DWORD ms) {
                    Pump(ms);
                    return std::string("{}");
                });
            } },
        { "exit",
            [this](std::istringstream& in) {
                return Milliseconds(in,
                    [this](DWORD ms) { return json::Object({ { "exit", json::Number(launcher_.WaitForExit(ms)) } }); });
            } },
        { "resources", [this](std::istringstream&) { return ResourcesOf(program_); } },
        { "font", [this](std::istringstream&) { return launcher_.FieldFont(); } },
        { "dialog",
            [](std::istringstream& in) {
                WPARAM answer = 0;
                in >> answer;
                return DialogsTitled(Wide(Rest(in)), answer);
            } },
        { "run",
            [this](std::istringstream& in) {
                return Milliseconds(in, [&in](DWORD ms) { return RunCommandLine(Wide(Rest(in)), ms); });
            } },
        { "dpichange",
            [this](std::istringstream& in) {
                WPARAM dpi = 96;
                in >> dpi;
                PostMessageW(launcher_.Find().Form, RegisterWindowMessageW(kDpiChange), dpi, 0);
                Pump(300);
                return std::string("{}");
            } },
    };
};

// Standard input is read on a thread of its own, so that the main thread keeps dispatching the
// window events it watches while it waits for the next command.
struct Lines {
    HANDLE Ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE Taken = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::string Line;
    bool Ended = false;
};

DWORD WINAPI ReadLines(void* context)
{
    auto& lines = *static_cast<Lines*>(context);
    while (!lines.Ended) {
        lines.Ended = !std::getline(std::cin, lines.Line);
        SetEvent(lines.Ready);
        WaitForSingleObject(lines.Taken, INFINITE);
    }
    return 0;
}

} // namespace

// Wide, so that a program path outside the ANSI code page reaches CreateProcessW whole.
int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: launcher-driver PROGRAM.exe\n");
        return 2;
    }
    Driver driver(argv[1]);
    Lines lines;
    CloseHandle(CreateThread(nullptr, 0, ReadLines, &lines, 0, nullptr));
    for (;;) {
        if (MsgWaitForMultipleObjects(1, &lines.Ready, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
            Pump(0);
            continue;
        }
        const std::string line = lines.Line;
        const bool ended = lines.Ended;
        SetEvent(lines.Taken);
        if (ended)
            return 0;
        std::printf("%s\n", driver.Execute(line).c_str());
        std::fflush(stdout);
    }
}
