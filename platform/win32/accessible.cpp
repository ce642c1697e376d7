/*
 * Answers WM_GETOBJECT with IAccessible objects laid over the ones the system makes for a window's
 * client area. A request leads to the form's ClientObject, made on first use and kept by the form,
 * or to a FieldObject that the client object makes and caches; LresultFromObject turns either into
 * the message result. What the two classes do not answer themselves they forward to the system's
 * object. Child ids are positions in lists rebuilt from the form on each call.
 * DisconnectAccessible must run while the form still exists, since readers may hold the objects
 * for longer.
 */
#include "platform/win32/accessible.h"

#include "platform/win32/system_library.h"
#include "platform/win32/utf16.h"

#include <oleacc.h>
#include <utility>
#include <vector>

namespace {

// The accessibility runtime is loaded when a screen reader first asks, not at every start.
struct Runtime {
    // decltype takes only the types of these functions, so the fields themselves import nothing
    // from the libraries at link time. A null pointer means the function was not found.
    decltype(&CreateStdAccessibleObject) CreateStandard = nullptr;
    decltype(&LresultFromObject) Lresult = nullptr;
    decltype(&SysAllocString) AllocString = nullptr;
};

// Gives null unless COM could be initialised and all three functions were found. Text,
// StandardObject and Hand use the result without a test: they are reached only once ClientObjectOf
// has seen it succeed, or, in Hand, with an object that exists only because it did.
const Runtime* LoadRuntime()
{
    // A function static, so the loading is tried once and a failure is remembered as well. The
    // first call decides which thread enters the apartment, so it has to come from the window's
    // thread.
    static const Runtime runtime = [] {
        // The objects reach other processes through COM, from this window thread's apartment.
        const auto initialize = SystemFunction<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
        // S_FALSE, the answer when this thread is already in such an apartment, passes FAILED and
        // counts as success. A thread already in the other kind of apartment gets an error, and
        // the runtime then stays empty.
        if (initialize == nullptr || FAILED(initialize(nullptr, COINIT_APARTMENTTHREADED)))
            return Runtime {};
        return Runtime { SystemFunction<decltype(&CreateStdAccessibleObject)>(
                             L"oleacc.dll", "CreateStdAccessibleObject"),
            SystemFunction<decltype(&LresultFromObject)>(L"oleacc.dll", "LresultFromObject"),
            SystemFunction<decltype(&SysAllocString)>(L"oleaut32.dll", "SysAllocString") };
    }();
    return runtime.CreateStandard != nullptr && runtime.Lresult != nullptr && runtime.AllocString != nullptr ? &runtime
                                                                                                             : nullptr;
}

// Gives the caller a string it has to free. An empty text becomes a null string with S_FALSE,
// which in MSAA says that the element has no such property, as opposed to an error.
HRESULT Text(const std::string& text, BSTR* out)
{
    *out = text.empty() ? nullptr : LoadRuntime()->AllocString(Utf16(text).c_str());
    return text.empty() ? S_FALSE : S_OK;
}

// The child id that means the object itself. ClientObject puts it in place of the form's child
// number when it passes a question on to a field object, which knows nothing of that number.
VARIANT Self()
{
    VARIANT self {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

HRESULT Number(long value, VARIANT* out)
{
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

// The reference added here belongs to the caller, who gives it up by clearing the VARIANT; the one
// kept in the cache is untouched.
HRESULT Object(IAccessible* object, VARIANT* out)
{
    object->AddRef();
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
    return S_OK;
}

// A valid answer with no element in it: S_FALSE is a success code, so a reader does not take it
// for a failure.
HRESULT Nothing(VARIANT* out)
{
    out->vt = VT_EMPTY;
    return S_FALSE;
}

// The caller owns the returned reference. If creation fails the result is null: ClientObjectOf
// then makes no object, while a FieldObject built on null counts as disconnected from the start.
IAccessible* StandardObject(HWND window)
{
    IAccessible* standard = nullptr;
    LoadRuntime()->CreateStandard(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard));
    return standard;
}

// OBJID_CLIENT is -4. In a 64-bit lParam it may come as 0x00000000FFFFFFFC or with the upper half
// filled with ones; cutting to 32 bits first makes both -4.
bool AsksForClientObject(LPARAM lParam)
{
    return static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT; // a 32-bit id, whatever the width
}

// An object that hands every question to the system's own object for its window, but those it
// answers itself. Once disconnected, it answers none.
class Delegating : public IAccessible {
public:
    // Takes over the caller's reference without adding one; ReleaseStandard gives it back.
    explicit Delegating(IAccessible* standard)
        : standard_(standard)
    {
    }
    Delegating(const Delegating&) = delete;
    Delegating& operator=(const Delegating&) = delete;
    virtual ~Delegating() { ReleaseStandard(); }

    // One pointer serves all three interfaces, as they form a single line of inheritance. Anything
    // else is refused, IEnumVARIANT included, so children are reached through get_accChildCount
    // and get_accChild.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid != __uuidof(IUnknown) && iid != __uuidof(IDispatch) && iid != __uuidof(IAccessible)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    // A plain counter, not an interlocked one: it holds only while all calls arrive on the
    // window's thread, which the apartment entered in LoadRuntime sees to for calls from other
    // processes.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is copied first, because the member is gone once the object has deleted
        // itself.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // Readers ask through IAccessible itself, not by name through IDispatch.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // The methods from here to accDoDefaultAction pass their arguments unchanged to the same
    // method of the system's object. Derived classes call them by qualified name for the cases
    // they leave to the system; ClientObject leaves its parent and its selection to them entirely.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        return Forward(&IAccessible::get_accParent, parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        return Forward(&IAccessible::get_accChildCount, count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return Forward(&IAccessible::get_accChild, child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        return Forward(&IAccessible::get_accName, child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return Forward(&IAccessible::get_accValue, child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return Forward(&IAccessible::get_accDescription, child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return Forward(&IAccessible::get_accRole, child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return Forward(&IAccessible::get_accState, child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return Forward(&IAccessible::get_accHelp, child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return Forward(&IAccessible::get_accHelpTopic, file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return Forward(&IAccessible::get_accKeyboardShortcut, child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        return Forward(&IAccessible::get_accFocus, focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        return Forward(&IAccessible::get_accSelection, selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return Forward(&IAccessible::get_accDefaultAction, child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override
    {
        return Forward(&IAccessible::accSelect, how, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return Forward(&IAccessible::accLocation, left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return Forward(&IAccessible::accNavigate, direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        return Forward(&IAccessible::accHitTest, x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return Forward(&IAccessible::accDoDefaultAction, child);
    }
    // Both are obsolete for a reader to set; the field's text is typed, not set from outside.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

protected:
    // The pointer doubles as the flag: there is no separate state that could disagree with it.
    bool Connected() const { return standard_ != nullptr; }

    // Virtual so that a derived class can also let go of what it holds besides the system's
    // object.
    virtual void Disconnect() { ReleaseStandard(); }

    // The method's parameters and the passed arguments are deduced as separate packs, so they need
    // only be convertible, not identical. When disconnected, the out parameters stay as the caller
    // left them and only the error code tells.
    template <class... Parameters, class... Arguments>
    HRESULT Forward(HRESULT (STDMETHODCALLTYPE IAccessible::*method)(Parameters...), Arguments... arguments)
    {
        return Connected() ? (standard_->*method)(arguments...) : CO_E_OBJNOTCONNECTED;
    }

private:
    // The pointer is cleared before Release is called, so a call coming in meanwhile already finds
    // the object disconnected. A second run, as when the destructor follows Disconnect, does
    // nothing.
    void ReleaseStandard()
    {
        if (standard_ != nullptr)
            std::exchange(standard_, nullptr)->Release();
    }

    IAccessible* standard_;
    // Starts at 1 for the creator: the form holds that reference to a ClientObject, the fields_
    // list the one to a FieldObject.
    ULONG references_ = 1;
};

// The key field: the system's own object for the EDIT, so that value, states, caret and text
// stay the system's, with the design's name and description, and the form as its parent.
class FieldObject final : public Delegating {
public:
    // Name and description are copied, so later changes to the FieldPlace do not show in an object
    // already made.
    FieldObject(const FieldPlace& field, IAccessible* standard, IAccessible& parent)
        : Delegating(standard)
        , name_(field.AccessibleName)
        , description_(field.AccessibleDescription)
        , parent_(&parent)
    {
        // This closes a cycle: the client object owns this one through fields_, and this one owns
        // the client object. Counting alone would never free them; Disconnect has to break it.
        parent_->AddRef();
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        return IsSelf(child) ? Text(name_, name) : Delegating::get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return IsSelf(child) ? Text(description_, description) : Delegating::get_accDescription(child, description);
    }
    // The heading once more: UI Automation carries the help text through to its readers, but not
    // the description.
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return IsSelf(child) ? Text(description_, help) : Delegating::get_accHelp(child, help);
    }
    // Leads a reader to our client object, where the system's own object would name a parent that
    // knows nothing of the design's names and pictures.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!Connected())
            return CO_E_OBJNOTCONNECTED;
        parent_->AddRef();
        *parent = parent_;
        return S_OK;
    }

    // Drops the parent too, which holds this object: neither keeps the other alive.
    void Disconnect() override
    {
        // The parent goes last. Its release cannot destroy the client object in the middle of its
        // own Disconnect, because the form's reference is given up only afterwards.
        Delegating::Disconnect();
        if (parent_ != nullptr)
            std::exchange(parent_, nullptr)->Release();
    }

private:
    // The connection test is part of this so that a disconnected object falls through to Forward
    // and its error, instead of still answering from the copied strings.
    bool IsSelf(const VARIANT& child) const { return Connected() && child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

    std::string name_;
    std::string description_;
    IAccessible* parent_;
};

} // namespace

// The form's client area: the system's client object, with the fields as child objects and the
// clickable pictures as simple elements after them. The background and hidden holders stay out.
class ClientObject final : public Delegating {
public:
    ClientObject(Win32Window& form, IAccessible* standard)
        : Delegating(standard)
        , form_(form)
        , window_(form.Window())
    {
    }

    // Objects are found again by window handle, so a reader that asks twice gets the same one. The
    // returned pointer is borrowed: whoever hands it out has to add a reference.
    FieldObject* FieldObjectOf(const FieldPlace& field)
    {
        for (const auto& [known, object] : fields_)
            if (known == field.Window)
                return object;
        auto* object = new FieldObject(field, StandardObject(field.Window), *this);
        fields_.emplace_back(field.Window, object);
        return object;
    }

    void Disconnect() override
    {
        // The list is emptied before the loop, so nothing finds a field object that is being let
        // go. Each is disconnected before its reference is released, because a reader may keep it
        // alive beyond that.
        for (auto& [field, object] : std::exchange(fields_, {})) {
            object->Disconnect();
            object->Release();
        }
        Delegating::Disconnect();
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        *count = Connected() ? static_cast<long>(Fields().size() + Buttons().size()) : 0;
        return Connected() ? S_OK : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        *object = nullptr;
        // The form is not a child of itself, hence the error for its own id. For a picture,
        // S_FALSE with a null object tells the reader to go on asking this object with the child
        // id.
        return OnChild(
            child, [] { return E_INVALIDARG; },
            [&](IAccessible& field) {
                field.AddRef();
                *object = &field;
                return S_OK;
            },
            [](const PictureLayout&, WPARAM) { return S_FALSE; }); // a simple element, no object of its own
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // The three functions are the three kinds of child id: the form itself goes to the
        // system's object, a field to its own object under the id for self, a picture is answered
        // from the layout. The methods below follow the same pattern.
        return OnChild(
            child, [&] { return Delegating::get_accName(child, name); },
            [&](IAccessible& field) { return field.get_accName(Self(), name); },
            [&](const PictureLayout& image, WPARAM) { return Text(image.AccessibleName, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return OnChild(
            child, [&] { return Delegating::get_accDescription(child, description); },
            [&](IAccessible& field) { return field.get_accDescription(Self(), description); },
            [&](const PictureLayout& image, WPARAM) { return Text(image.AccessibleDescription, description); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return OnChild(
            child, [&] { return Delegating::get_accValue(child, value); },
            [&](IAccessible& field) { return field.get_accValue(Self(), value); },
            [&](const PictureLayout&, WPARAM) { return Text({}, value); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return OnChild(
            child, [&] { return Delegating::get_accRole(child, role); },
            [&](IAccessible& field) { return field.get_accRole(Self(), role); },
            [&](const PictureLayout&, WPARAM) { return Number(ROLE_SYSTEM_PUSHBUTTON, role); });
    }
    // Not focusable: the key field is the window's one focus, and Enter in it presses already.
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return OnChild(
            child, [&] { return Delegating::get_accState(child, state); },
            [&](IAccessible& field) { return field.get_accState(Self(), state); },
            [&](const PictureLayout&, WPARAM) {
                // Zero is a plain state with no flags. Only visible pictures get an id, so what is
                // left to report is a window that is itself hidden.
                return Number(IsWindowVisible(window_) ? 0 : STATE_SYSTEM_INVISIBLE, state);
            });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return OnChild(
            child, [&] { return Delegating::get_accDefaultAction(child, action); },
            [&](IAccessible& field) { return field.get_accDefaultAction(Self(), action); },
            [&](const PictureLayout&, WPARAM) { return Text("Press", action); });
    }
    // A button has no help, no keyboard shortcut and nothing to select: it answers as a child
    // without them does, not as one that does not exist.
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return OnChild(
            child, [&] { return Delegating::get_accHelp(child, help); },
            [&](IAccessible& field) { return field.get_accHelp(Self(), help); },
            [&](const PictureLayout&, WPARAM) { return Text({}, help); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return OnChild(
            child, [&] { return Delegating::get_accHelpTopic(file, child, topic); },
            [&](IAccessible& field) { return field.get_accHelpTopic(file, Self(), topic); },
            [&](const PictureLayout&, WPARAM) {
                *topic = 0;
                return Text({}, file);
            });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return OnChild(
            child, [&] { return Delegating::get_accKeyboardShortcut(child, shortcut); },
            [&](IAccessible& field) { return field.get_accKeyboardShortcut(Self(), shortcut); },
            [&](const PictureLayout&, WPARAM) { return Text({}, shortcut); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override
    {
        return OnChild(
            child, [&] { return Delegating::accSelect(how, child); },
            [&](IAccessible& field) { return field.accSelect(how, Self()); },
            [](const PictureLayout&, WPARAM) { return S_FALSE; });
    }
    // Returns at once: the press runs from the message loop, as a click does, and not inside the
    // reader's request.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return OnChild(
            child, [&] { return Delegating::accDoDefaultAction(child); },
            [&](IAccessible& field) { return field.accDoDefaultAction(Self()); },
            [&](const PictureLayout&, WPARAM place) {
                // The message carries the place among all pictures, not the child id. With one
                // field and pictures 1 and 3 pressable, child id 3 is the second button and posts
                // 3, while child id 2 posts 1.
                return PostMessageW(window_, kAccessiblePress, place, 0) ? S_OK : E_FAIL;
            });
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return OnChild(
            child, [&] { return Delegating::accLocation(left, top, width, height, child); },
            [&](IAccessible& field) { return field.accLocation(left, top, width, height, Self()); },
            [&](const PictureLayout& image, WPARAM) {
                // The layout is in design pixels and MSAA wants screen pixels. Only the corner
                // needs moving to the screen: a corner at 10, 20 in a client area that starts at
                // 300, 200 gives 310, 220, and the size stays as scaled.
                const TRect device = form_.Scale().ToDevice(image.BoundsRect);
                POINT origin { device.Left, device.Top };
                ClientToScreen(window_, &origin);
                *left = origin.x;
                *top = origin.y;
                *width = device.Width;
                *height = device.Height;
                return S_OK;
            });
    }
    // The point comes in screen pixels and is taken to client pixels and then to design pixels,
    // the reverse of accLocation.
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* found) override
    {
        if (!Connected())
            return CO_E_OBJNOTCONNECTED;
        POINT at { x, y };
        ScreenToClient(window_, &at);
        RECT client;
        GetClientRect(window_, &client);
        // The right and bottom edges are outside: in a client area 400 wide, x = 399 is a hit and
        // x = 400 is not.
        if (!PtInRect(&client, at))
            return Nothing(found);
        // Over the whole control rectangle, in design pixels, as clicks count.
        const TPoint design = form_.Scale().ToDesign(TPoint { at.x, at.y });
        // Fields are tried before pictures, so a field lying over a clickable picture is the one
        // found. A point on neither belongs to the form itself.
        for (const FieldPlace* field : Fields())
            if (field->Bounds.Contains(design))
                return Object(FieldObjectOf(*field), found);
        const auto buttons = Buttons();
        // The same numbering as in OnChild: with one field, the second button has i = 1 and gets
        // id 1 + 1 + 1 = 3.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].first->BoundsRect.Contains(design))
                return Number(static_cast<long>(Fields().size() + i + 1), found);
        return Number(CHILDID_SELF, found);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        if (!Connected())
            return CO_E_OBJNOTCONNECTED;
        // GetFocus knows only the calling thread's focus. It gives null while another program has
        // the keyboard, and the answer is then that nothing here is focused.
        const HWND focused = GetFocus();
        for (const FieldPlace* field : Fields())
            if (field->Window == focused)
                return Object(FieldObjectOf(*field), focus);
        return focused == window_ ? Number(CHILDID_SELF, focus) : Nothing(focus);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        if (!Connected())
            return CO_E_OBJNOTCONNECTED;
        const long count = static_cast<long>(Fields().size() + Buttons().size());
        // A start that is no number becomes -1, which matches no case below, so it ends as nothing
        // found.
        const long from = start.vt == VT_I4 ? start.lVal : -1;
        long to = 0;
        // With no children, count is 0: the first child would be 1 and the last 0, and the range
        // test below rejects both.
        if (from == CHILDID_SELF && (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD))
            to = direction == NAVDIR_FIRSTCHILD ? 1 : count;
        else if (from == CHILDID_SELF)
            return Delegating::accNavigate(direction, start, end);
        else if (from > 0 && (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS))
            to = direction == NAVDIR_NEXT ? from + 1 : from - 1;
        // Also catches the ends and the directions not handled, which leave 0. With three
        // children, next from 3 gives 4 and previous from 1 gives 0, so navigation stops there and
        // does not wrap around.
        if (to < 1 || to > count)
            return Nothing(end);
        // A field is handed out as an object and a button as a bare id, as get_accChild and
        // accHitTest do.
        return to <= static_cast<long>(Fields().size()) ? Object(FieldObjectOf(*Fields()[to - 1]), end)
                                                        : Number(to, end);
    }

private:
    // Built anew on each call, so child ids shift when a field is shown or hidden. The pointers
    // lead into the form's own list and are for use within the call, not for keeping.
    std::vector<const FieldPlace*> Fields() const
    {
        std::vector<const FieldPlace*> fields;
        for (const FieldPlace& field : form_.Fields())
            if (field.Visible)
                fields.push_back(&field);
        return fields;
    }

    // The visible pictures that take clicks, each with its place among all the pictures.
    std::vector<std::pair<const PictureLayout*, WPARAM>> Buttons() const
    {
        std::vector<std::pair<const PictureLayout*, WPARAM>> buttons;
        const FormLayout& layout = form_.Layout();
        for (const std::size_t place : layout.PressablePictures())
            buttons.emplace_back(&layout.Pictures[place], place);
        return buttons;
    }

    // Child ids count from 1: the fields first, then the buttons.
    template <class OnSelf, class OnField, class OnButton>
    HRESULT OnChild(const VARIANT& child, OnSelf self, OnField field, OnButton button)
    {
        // Comes before any use of the form, which may no longer exist once the object is
        // disconnected.
        if (!Connected())
            return CO_E_OBJNOTCONNECTED;
        if (child.vt != VT_I4)
            return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF)
            return self();
        const auto fields = Fields();
        const auto buttons = Buttons();
        // With one field and two buttons, id 1 gives index 0, the field; id 3 gives index 2, the
        // second button; id 4 gives index 3 and is refused. A negative id wraps to a huge index
        // here, which is why both tests below also ask for a positive id.
        const auto index = static_cast<std::size_t>(child.lVal - 1);
        if (child.lVal > 0 && index < fields.size())
            return field(*FieldObjectOf(*fields[index]));
        // The subtraction cannot wrap for a positive id, as the branch above has taken all indexes
        // below fields.size().
        if (child.lVal > 0 && index - fields.size() < buttons.size())
            return button(*buttons[index - fields.size()].first, buttons[index - fields.size()].second);
        return E_INVALIDARG;
    }

    // Not owned. It is valid only while Connected() holds, so each method that uses it tests that
    // first, directly or through OnChild.
    Win32Window& form_;
    HWND window_;
    std::vector<std::pair<HWND, FieldObject*>> fields_; // each made once, when first asked for
};

namespace {

// Makes the client object at the first request and returns the same one after that. Without the
// runtime or the system's object the result is null; the former stays so, the latter is tried
// again at the next request. The form receives the creator's reference, and callers only borrow
// the pointer.
ClientObject* ClientObjectOf(Win32Window& form)
{
    if (form.Accessible() == nullptr && LoadRuntime() != nullptr)
        if (IAccessible* standard = StandardObject(form.Window()))
            form.SetAccessible(new ClientObject(form, standard));
    return form.Accessible();
}

// wParam has to be the one from the message, as it tells LresultFromObject how to prepare the
// object for the asking process. The holder's reference is not given up here, so the same object
// can serve the next request.
LRESULT Hand(IAccessible* object, WPARAM wParam)
{
    return object != nullptr ? LoadRuntime()->Lresult(__uuidof(IAccessible), wParam, object) : 0;
}

} // namespace

// The id is tested first, so requests for other parts of the window neither load the runtime nor
// make an object.
LRESULT AnswerObjectRequest(Win32Window& form, WPARAM wParam, LPARAM lParam)
{
    return AsksForClientObject(lParam) ? Hand(ClientObjectOf(form), wParam) : 0;
}

// Goes through the client object even for a field, because that one caches the field objects and
// is their parent. Fields not visible are found here too, though they have no child id. A window
// that is no field gets 0.
LRESULT AnswerObjectRequest(Win32Window& form, HWND field, WPARAM wParam, LPARAM lParam)
{
    if (!AsksForClientObject(lParam))
        return 0;
    ClientObject* client = ClientObjectOf(form);
    for (const FieldPlace& place : form.Fields())
        if (client != nullptr && place.Window == field)
            return Hand(client->FieldObjectOf(place), wParam);
    return 0;
}

// Does nothing when no reader ever asked, or when called a second time.
void DisconnectAccessible(Win32Window& form)
{
    if (ClientObject* object = form.Accessible()) {
        // The form forgets the object before its reference is given up, so it is never left with a
        // pointer to a deleted one.
        form.SetAccessible(nullptr);
        // Has to come before the Release: it breaks the cycle with the field objects, and the
        // form's reference keeps the object alive while they let go of it.
        object->Disconnect();
        object->Release();
    }
}
