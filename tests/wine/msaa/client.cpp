// A small screen reader's view of the launcher through MSAA, as Narrator, NVDA and JAWS read a
// program: one command a run, one line of JSON on standard output.
//
//   msaa-client TITLE tree                  the window's client object and its children, the key
//                                           field's own client object, and the window's answers
//                                           for its child 1
//   msaa-client TITLE at X Y                the object at a point of the window's client area
//   msaa-client TITLE press NAME            the named child's default action
//   msaa-client TITLE press-close-press NAME  a press, the window's close, and a press after it

#include "tests/wine/driver/json.h"

#include <chrono>
#include <cstdio>
#include <oleacc.h>
#include <string>
#include <vector>

namespace {

VARIANT Child(long id)
{
    VARIANT child {};
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::string Text(HRESULT result, BSTR text)
{
    std::string value = SUCCEEDED(result) && text != nullptr ? json::Text(std::wstring(text)) : "null";
    SysFreeString(text);
    return value;
}

template <class Method> std::string TextOf(IAccessible* object, long child, Method method)
{
    BSTR text = nullptr;
    const HRESULT result = (object->*method)(Child(child), &text);
    return Text(result, text);
}

// What a call answers, with its result: a reader tells a property that is absent (S_FALSE) from
// a child that does not exist (E_INVALIDARG).
template <class Method> std::string AnswerOf(IAccessible* object, long child, Method method)
{
    BSTR text = nullptr;
    const HRESULT result = (object->*method)(Child(child), &text);
    return json::Object({ { "result", json::Number(result) }, { "text", Text(result, text) } });
}

std::string HelpTopicOf(IAccessible* object, long child)
{
    BSTR file = nullptr;
    long topic = 0;
    const HRESULT result = object->get_accHelpTopic(&file, Child(child), &topic);
    return json::Object({ { "result", json::Number(result) }, { "text", Text(result, file) } });
}

std::string RoleOf(IAccessible* object, long child)
{
    VARIANT role {};
    if (FAILED(object->get_accRole(Child(child), &role)) || role.vt != VT_I4)
        return "null";
    wchar_t name[64] = L"";
    GetRoleTextW(static_cast<DWORD>(role.lVal), name, 64);
    return json::Text(std::wstring(name));
}

std::string StateOf(IAccessible* object, long child)
{
    VARIANT state {};
    return SUCCEEDED(object->get_accState(Child(child), &state)) && state.vt == VT_I4 ? json::Number(state.lVal)
                                                                                      : "null";
}

std::string LocationOf(IAccessible* object, long child)
{
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    if (FAILED(object->accLocation(&left, &top, &width, &height, Child(child))))
        return "null";
    return json::Array({ json::Number(left), json::Number(top), json::Number(width), json::Number(height) });
}

std::string Describe(IAccessible* object, long child);

// The interface ids are taken with __uuidof: the import library's IID_IAccessible is a thunk of
// code, not the id. AccessibleChildren, as readers walk a tree: objects as they are, simple elements by their id.
std::string ChildrenOf(IAccessible* object)
{
    long count = 0;
    object->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long obtained = 0;
    if (count == 0 || FAILED(AccessibleChildren(object, 0, count, children.data(), &obtained)))
        return "[]";
    std::vector<std::string> items;
    for (long i = 0; i < obtained; ++i) {
        VARIANT& item = children[static_cast<std::size_t>(i)];
        IAccessible* childObject = nullptr;
        if (item.vt == VT_DISPATCH && item.pdispVal != nullptr
            && SUCCEEDED(
                item.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&childObject)))) {
            items.push_back(Describe(childObject, CHILDID_SELF));
            childObject->Release();
        } else if (item.vt == VT_I4) {
            items.push_back(Describe(object, item.lVal));
        }
        VariantClear(&item);
    }
    return json::Array(items);
}

std::string Describe(IAccessible* object, long child)
{
    return json::Object(
        { { "role", RoleOf(object, child) }, { "name", TextOf(object, child, &IAccessible::get_accName) },
            { "description", TextOf(object, child, &IAccessible::get_accDescription) },
            { "value", TextOf(object, child, &IAccessible::get_accValue) }, { "state", StateOf(object, child) },
            { "location", LocationOf(object, child) },
            { "action", TextOf(object, child, &IAccessible::get_accDefaultAction) },
            { "help", AnswerOf(object, child, &IAccessible::get_accHelp) },
            { "shortcut", AnswerOf(object, child, &IAccessible::get_accKeyboardShortcut) },
            { "help_topic", HelpTopicOf(object, child) },
            { "children", child == CHILDID_SELF ? ChildrenOf(object) : "[]" } });
}

IAccessible* ClientObjectOf(HWND window)
{
    IAccessible* object = nullptr;
    AccessibleObjectFromWindow(
        window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    return object;
}

// The launcher window is the top-level window of that title with the key field in it; the task
// bar entry has the same title and no field.
struct Windows {
    HWND Form = nullptr;
    HWND Field = nullptr;
};

Windows Find(const wchar_t* title)
{
    Windows found;
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, nullptr, title)) != nullptr;)
        if (const HWND field = FindWindowExW(window, nullptr, L"Edit", nullptr)) {
            found = { window, field };
            break;
        }
    return found;
}

std::string Tree(const Windows& windows)
{
    IAccessible* form = ClientObjectOf(windows.Form);
    IAccessible* field = ClientObjectOf(windows.Field);
    if (form == nullptr || field == nullptr)
        return json::Object(
            { { "error", json::Text(std::string(form == nullptr ? "no window object" : "no field object")) } });
    IUnknown* formIdentity = nullptr;
    IDispatch* parent = nullptr;
    field->get_accParent(&parent);
    if (parent != nullptr)
        parent->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&formIdentity));
    IUnknown* identity = nullptr;
    form->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&identity));
    std::string tree = json::Object({ { "window", Describe(form, CHILDID_SELF) },
        { "field", Describe(field, CHILDID_SELF) }, { "field_by_id", Describe(form, 1) },
        { "field_parent_is_window", json::Bool(formIdentity != nullptr && formIdentity == identity) } });
    for (IUnknown* held : { static_cast<IUnknown*>(form), static_cast<IUnknown*>(field), static_cast<IUnknown*>(parent),
             formIdentity, identity })
        if (held != nullptr)
            held->Release();
    return tree;
}

std::string At(const Windows& windows, POINT point)
{
    ClientToScreen(windows.Form, &point);
    IAccessible* object = nullptr;
    VARIANT child {};
    if (FAILED(AccessibleObjectFromPoint(point, &object, &child)) || object == nullptr)
        return "null";
    const long id = child.vt == VT_I4 ? child.lVal : CHILDID_SELF;
    std::string found = json::Object({ { "role", RoleOf(object, id) },
        { "name", TextOf(object, id, &IAccessible::get_accName) }, { "child", json::Number(id) } });
    object->Release();
    return found;
}

// The window's child of that name, by its id, as a reader finds what to press.
long ChildNamed(IAccessible* form, const std::wstring& name)
{
    long count = 0;
    form->get_accChildCount(&count);
    for (long id = 1; id <= count; ++id) {
        BSTR text = nullptr;
        const bool same = SUCCEEDED(form->get_accName(Child(id), &text)) && text != nullptr && name == text;
        SysFreeString(text);
        if (same)
            return id;
    }
    return CHILDID_SELF;
}

// The named child's default action, timed. With a close, the window is asked to close while a
// first press holds its message loop, and a second press is asked for behind the close.
std::string Press(const Windows& windows, const std::wstring& name, bool withClose)
{
    IAccessible* form = ClientObjectOf(windows.Form);
    if (form == nullptr)
        return "null";
    const long id = ChildNamed(form, name);
    const auto started = std::chrono::steady_clock::now();
    HRESULT result = form->accDoDefaultAction(Child(id));
    const auto took = std::chrono::steady_clock::now() - started;
    if (withClose) {
        Sleep(50); // into the first press's pause
        PostMessageW(windows.Form, WM_CLOSE, 0, 0);
        result = form->accDoDefaultAction(Child(id));
    }
    form->Release();
    return json::Object({ { "child", json::Number(id) }, { "result", json::Number(result) },
        { "milliseconds", json::Number(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) } });
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::vector<std::wstring> words(argv + 1, argv + argc);
    if (words.size() < 2) {
        std::fprintf(stderr, "usage: msaa-client TITLE tree | at X Y | press NAME | press-close-press NAME\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const Windows windows = Find(words[0].c_str());
    std::string reply = "null";
    if (windows.Form == nullptr)
        reply = json::Object({ { "error", json::Text(std::string("no such window")) } });
    else if (words[1] == L"tree")
        reply = Tree(windows);
    else if (words[1] == L"at" && words.size() == 4)
        reply = At(windows, { std::stol(words[2]), std::stol(words[3]) });
    else if ((words[1] == L"press" || words[1] == L"press-close-press") && words.size() == 3)
        reply = Press(windows, words[2], words[1] != L"press");
    std::printf("%s\n", reply.c_str());
    std::fflush(stdout);
    CoUninitialize();
    return 0;
}
