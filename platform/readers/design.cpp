/*
 * Turns the text of a stored window design into a FormDesign, or throws DesignError at the first
 * line that does not fit. ReadDesign draws parsed lines from a LineSource, fills the form's own
 * properties through a table of setters, and hands each nested object to ReadAnyControl, which
 * picks the table for its class. Values are parsed by their written form alone; the setter then
 * checks that the kind suits the member. One Reader is passed through all of this and holds the
 * current line number, so a failure at any depth names the line last taken.
 */
#include "platform/readers/design.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace {

// One property's value as written: a number, a quoted text, a name, or a set of names.
struct Value {
    // Kind tells which member holds the value; the others keep their defaults, so setters check it
    // before they read one.
    enum class Type { Integer, Text, Identifier, Set } Kind;
    long Integer = 0;
    std::string Text; // the text, the identifier, or nothing for a set
    std::vector<std::string> Items;
};

// The place in the text that failures are reported at. LineSource moves it on; the parsers and
// setters only read it.
class Reader {
public:
    explicit Reader(std::string_view fileName)
        : fileName_(fileName)
    {
    }

    // Being noreturn, it lets callers such as Lookup and ReadAnyControl go on, or end, without a
    // value for the failed case.
    [[noreturn]] void Fail(const std::string& what) const { throw DesignError(fileName_, line_, what); }
    int Line() const { return line_; }
    void SetLine(int line) { line_ = line; }

private:
    // A view only: the caller's file name must outlive the reader.
    std::string_view fileName_;
    int line_ = 0;
};

// --- Values -------------------------------------------------------------------------------

std::string_view Strip(std::string_view s)
{
    // The carriage return counts as blank, so lines ending in CR LF read like those ending in LF.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Dots are allowed so that a name such as Font.Height is one identifier. A leading digit is not,
// which keeps names and numbers apart.
bool IsIdentifier(std::string_view s)
{
    // The cast matters: the character functions are undefined for negative values, which a plain
    // char above 127 may have.
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s.front())))
        return false;
    for (const char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.')
            return false;
    return true;
}

// Expects s to start with a quote. A doubled quote inside stands for one: 'it''s' gives it's.
Value ParseText(std::string_view s, const Reader& reader)
{
    Value value { Value::Type::Text };
    std::size_t i = 1;
    for (;;) {
        if (i >= s.size())
            reader.Fail("text without its closing quote");
        if (s[i] == '\'') {
            if (i + 1 < s.size() && s[i + 1] == '\'') {
                value.Text += '\'';
                i += 2;
                continue;
            }
            break;
        }
        value.Text += s[i++];
    }
    // The loop leaves i at the closing quote, which must be the last character; in 'a'b' it stops
    // at index 2 of 5 and fails.
    if (i + 1 != s.size())
        reader.Fail("unexpected characters after the closing quote");
    return value;
}

// Expects s to start with a bracket. A lone opening bracket fails here too, as it is also the last
// character; [] gives a set with no items.
Value ParseSet(std::string_view s, const Reader& reader)
{
    if (s.back() != ']')
        reader.Fail("set without its closing bracket");
    Value value { Value::Type::Set };
    std::string_view rest = Strip(s.substr(1, s.size() - 2));
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const auto item = Strip(rest.substr(0, comma));
        if (!IsIdentifier(item))
            reader.Fail("set item '" + std::string(item) + "' is not a name");
        value.Items.emplace_back(item);
        rest = comma == std::string_view::npos ? std::string_view {} : Strip(rest.substr(comma + 1));
    }
    return value;
}

// The first character decides between text and set; whatever is left is a name or else must be a
// whole number. A minus sign is no part of a name, so -11 reaches the number parser.
Value ParseValue(std::string_view s, const Reader& reader)
{
    if (s.empty())
        reader.Fail("property without a value");
    if (s.front() == '\'')
        return ParseText(s, reader);
    if (s.front() == '[')
        return ParseSet(s, reader);
    if (IsIdentifier(s))
        return { Value::Type::Identifier, 0, std::string(s) };
    Value value { Value::Type::Integer };
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value.Integer);
    // Parsing stops at the first character that is no digit, so the end must be checked as well:
    // 12px reads 12 without an error but leaves px over.
    if (error != std::errc {} || end != s.data() + s.size())
        reader.Fail("value '" + std::string(s) + "' is neither a number, a text, a name nor a set");
    return value;
}

// The words in what complete the message after "expected".
void RequireKind(const Value& v, Value::Type kind, const char* what, const Reader& reader)
{
    if (v.Kind != kind)
        reader.Fail(std::string("expected ") + what);
}

// --- Typed properties ---------------------------------------------------------------------

template <class D> using Setter = std::function<void(D&, const Value&, Reader&)>;
// Setters by property name, matched with case. A name not in the table is an error, so supporting
// a further property means adding an entry.
template <class D> using Properties = std::map<std::string, Setter<D>, std::less<>>;

template <class Enum> using Names = std::map<std::string, Enum, std::less<>>;

// D is the design the setter receives and C the class that declares the member. They differ for
// inherited members: &ControlDesign::Left is a member of ControlDesign even when D is ImageDesign,
// so D is named by the caller and C deduced.
template <class D, class C> Setter<D> Integer(int C::* member)
{
    return [member](D& d, const Value& v, Reader& r) {
        RequireKind(v, Value::Type::Integer, "a number", r);
        d.*member = static_cast<int>(v.Integer);
    };
}

template <class D, class C> Setter<D> Text(std::string C::* member)
{
    return [member](D& d, const Value& v, Reader& r) {
        RequireKind(v, Value::Type::Text, "a quoted text", r);
        d.*member = v.Text;
    };
}

// Only the exact spellings True and False pass; true fails.
template <class D, class C> Setter<D> Boolean(bool C::* member)
{
    return [member](D& d, const Value& v, Reader& r) {
        RequireKind(v, Value::Type::Identifier, "True or False", r);
        if (v.Text != "True" && v.Text != "False")
            r.Fail("expected True or False, not '" + v.Text + "'");
        d.*member = v.Text == "True";
    };
}

// Keeps the name without looking for what it refers to, together with its line, so that whoever
// resolves it later can still report the place.
template <class D, class C> Setter<D> Reference(DesignReference C::* member)
{
    return [member](D& d, const Value& v, Reader& r) {
        RequireKind(v, Value::Type::Identifier, "a name", r);
        d.*member = { v.Text, r.Line() };
    };
}

template <class T> T Lookup(const Names<T>& names, const std::string& name, Reader& r)
{
    const auto found = names.find(name);
    if (found == names.end())
        r.Fail("unknown value '" + name + "'");
    return found->second;
}

// The setter owns its copy of the names, so the table passed in need not outlive the call.
template <class D, class C, class Enum> Setter<D> Enumeration(Enum C::* member, Names<Enum> names)
{
    return [member, names = std::move(names)](D& d, const Value& v, Reader& r) {
        RequireKind(v, Value::Type::Identifier, "a name", r);
        d.*member = Lookup(names, v.Text, r);
    };
}

template <class D, class C> Setter<D> Flags(unsigned C::* member, Names<unsigned> names)
{
    return [member, names = std::move(names)](D& d, const Value& v, Reader& r) {
        RequireKind(v, Value::Type::Set, "a set in brackets", r);
        // Clears the default first, so the written set replaces it: [] leaves 0, and
        // [biSystemMenu, biMaximize] gives 1 | 4 = 5.
        d.*member = 0;
        for (const auto& item : v.Items)
            d.*member |= Lookup(names, item, r);
    };
}

// Read as a kept property is, so that a wrong value still fails, and then dropped: for what
// stored designs carry and no window shows.
template <class D, class Held> Setter<D> Dropped(Setter<Held> read)
{
    return [read = std::move(read)](D& /*design*/, const Value& v, Reader& r) {
        // A fresh holder for each call, so nothing carries over from one design to the next.
        Held dropped;
        read(dropped, v, r);
    };
}

// A text field's edge and its place in the tab order: the window's one field has no edge drawn
// and no other tab stop.
enum class TBevelCut { bvNone, bvLowered, bvRaised };
// Gives the ordinary setters members to write to; no EditDesign keeps these values.
struct UnshownEditProperties {
    TBevelCut BevelOuter = TBevelCut::bvRaised;
    int TabOrder = 0;
};

const Names<TBorderStyle> kBorderStyles
    = { { "bsNone", TBorderStyle::bsNone }, { "bsSingle", TBorderStyle::bsSingle } };
const Names<TColor> kColors = { { "clBtnFace", TColor::clBtnFace }, { "clWindow", TColor::clWindow },
    { "clWindowText", TColor::clWindowText } };

// The properties that both control kinds share. Name and Line are absent because ReadControl takes
// them from the object's header line.
template <class D> Properties<D> ControlProperties()
{
    return {
        { "Left", Integer<D>(&ControlDesign::Left) },
        { "Top", Integer<D>(&ControlDesign::Top) },
        { "Width", Integer<D>(&ControlDesign::Width) },
        { "Height", Integer<D>(&ControlDesign::Height) },
        { "Visible", Boolean<D>(&ControlDesign::Visible) },
        { "AccessibleName", Text<D>(&ControlDesign::AccessibleName) },
        { "AccessibleDescription", Text<D>(&ControlDesign::AccessibleDescription) },
    };
}

Properties<ImageDesign> ImageProperties()
{
    auto properties = ControlProperties<ImageDesign>();
    properties.emplace("OnClick", Reference<ImageDesign>(&ImageDesign::OnClick));
    // Not a Reference, since a picture file is written as quoted text rather than as a name; the
    // line is kept in the same way.
    properties.emplace("Picture", [](ImageDesign& d, const Value& v, Reader& r) {
        RequireKind(v, Value::Type::Text, "the quoted name of a picture file", r);
        d.Picture = { v.Text, r.Line() };
    });
    return properties;
}

Properties<EditDesign> EditProperties()
{
    using E = EditDesign;
    using U = UnshownEditProperties;
    auto properties = ControlProperties<E>();
    // merge leaves an entry in place when its name is already there, so a name repeated here would
    // not override the shared one.
    properties.merge(Properties<E> {
        { "AutoSelect", Boolean<E>(&E::AutoSelect) },
        { "BevelOuter",
            Dropped<E>(Enumeration<U>(&U::BevelOuter,
                Names<TBevelCut> { { "bvNone", TBevelCut::bvNone }, { "bvLowered", TBevelCut::bvLowered },
                    { "bvRaised", TBevelCut::bvRaised } })) },
        { "BorderStyle", Enumeration<E>(&E::BorderStyle, kBorderStyles) },
        { "HideSelection", Boolean<E>(&E::HideSelection) },
        { "MaxLength", Integer<E>(&E::MaxLength) },
        { "OnKeyDown", Reference<E>(&E::OnKeyDown) },
        { "TabOrder", Dropped<E>(Integer<U>(&U::TabOrder)) },
        { "Text", Text<E>(&E::Text) },
    });
    return properties;
}

Properties<FormDesign> FormProperties()
{
    using F = FormDesign;
    // Adapts a setter for TFontDesign to the form by passing it the form's Font. The dotted keys
    // below are plain names to the table, not a nested structure.
    auto font = [](auto member) {
        return [member = std::move(member)](F& d, const Value& v, Reader& r) { member(d.Font, v, r); };
    };
    return {
        { "ActiveControl", Reference<F>(&F::ActiveControl) },
        { "BorderIcons",
            Flags<F>(&F::BorderIcons,
                { { "biSystemMenu", biSystemMenu }, { "biMinimize", biMinimize }, { "biMaximize", biMaximize } }) },
        { "BorderStyle", Enumeration<F>(&F::BorderStyle, kBorderStyles) },
        { "Caption", Text<F>(&F::Caption) },
        { "ClientHeight", Integer<F>(&F::ClientHeight) },
        { "ClientWidth", Integer<F>(&F::ClientWidth) },
        { "Color", Enumeration<F>(&F::Color, kColors) },
        { "Font.Charset",
            font(Enumeration<TFontDesign>(&TFontDesign::Charset,
                Names<TFontCharset> { { "ANSI_CHARSET", TFontCharset::ANSI_CHARSET },
                    { "DEFAULT_CHARSET", TFontCharset::DEFAULT_CHARSET } })) },
        { "Font.Color", font(Enumeration<TFontDesign>(&TFontDesign::Color, kColors)) },
        { "Font.Height", font(Integer<TFontDesign>(&TFontDesign::Height)) },
        { "Font.Name", font(Text<TFontDesign>(&TFontDesign::Name)) },
        { "Font.Style",
            font(Flags<TFontDesign>(&TFontDesign::Style,
                { { "fsBold", fsBold }, { "fsItalic", fsItalic }, { "fsUnderline", fsUnderline },
                    { "fsStrikeOut", fsStrikeOut } })) },
        { "Left", Integer<F>(&F::Left) },
        { "OnShow", Reference<F>(&F::OnShow) },
        { "Position",
            Enumeration<F>(&F::Position,
                Names<TPosition> {
                    { "poDesigned", TPosition::poDesigned }, { "poDesktopCenter", TPosition::poDesktopCenter } }) },
        { "Top", Integer<F>(&F::Top) },
    };
}

// --- Structure ----------------------------------------------------------------------------

struct Line {
    // An Object line fills Name and ClassName, a Property line Name and Val, an End line nothing.
    enum class Type { Object, End, Property } Kind;
    std::string Name;
    std::string ClassName;
    Value Val;
};

// Expects a stripped line that is not blank; each line is complete in itself, so no value can run
// on to the next.
Line ParseLine(std::string_view s, const Reader& reader)
{
    if (s == "end")
        return { Line::Type::End };
    if (s.starts_with("object ")) {
        const auto colon = s.find(':');
        // The 7 is the length of "object " with its space: in "object Edit1: TEdit" the colon is
        // at 12, and 12 - 7 = 5 characters give Edit1.
        const auto name = Strip(s.substr(7, colon == std::string_view::npos ? colon : colon - 7));
        const auto className = colon == std::string_view::npos ? std::string_view {} : Strip(s.substr(colon + 1));
        if (!IsIdentifier(name) || !IsIdentifier(className))
            reader.Fail("expected 'object Name: Class'");
        return { Line::Type::Object, std::string(name), std::string(className) };
    }
    // The first equals sign divides the line, and a name cannot contain one, so Caption = 'a=b'
    // keeps its text whole.
    const auto equals = s.find('=');
    const auto name = Strip(s.substr(0, equals));
    if (equals == std::string_view::npos || !IsIdentifier(name))
        reader.Fail("expected 'object Name: Class', 'Property = value' or 'end'");
    return { Line::Type::Property, std::string(name), {}, ParseValue(Strip(s.substr(equals + 1)), reader) };
}

// Hands out lines once, front to back. The form and its controls read from the same source, so
// after a control's 'end' the form's loop continues with the line that follows.
class LineSource {
public:
    LineSource(std::string_view text, Reader& reader)
        : rest_(text)
        , reader_(reader)
    {
    }

    // The next line that is not blank; fails at the end of the text if required.
    std::optional<Line> Next()
    {
        while (!rest_.empty()) {
            const auto newline = rest_.find('\n');
            const auto raw = Strip(rest_.substr(0, newline));
            rest_ = newline == std::string_view::npos ? std::string_view {} : rest_.substr(newline + 1);
            // Counted before parsing and for blank lines too, so a failure in ParseLine names the
            // line as an editor would number it.
            reader_.SetLine(reader_.Line() + 1);
            if (!raw.empty())
                return ParseLine(raw, reader_);
        }
        return std::nullopt;
    }

    // For places where the text must not end yet; what names the thing still awaited.
    Line Require(const char* what)
    {
        auto line = Next();
        if (!line)
            reader_.Fail(std::string("the design ends before ") + what);
        return *line;
    }

private:
    std::string_view rest_;
    Reader& reader_;
};

// A property written twice is simply set again, so the later value stands.
template <class D>
void Apply(D& design, const Properties<D>& properties, const Line& line, Reader& reader, const std::string& className)
{
    const auto setter = properties.find(line.Name);
    if (setter == properties.end())
        reader.Fail("unknown property '" + line.Name + "' of " + className);
    setter->second(design, line.Val, reader);
}

// Reads from just after the header up to and including the control's 'end'. Properties that are
// not written keep the defaults of D.
template <class D>
D ReadControl(const Line& header, LineSource& source, Reader& reader, const Properties<D>& properties)
{
    D design;
    design.Name = header.Name;
    // Taken before the loop, while the reader still stands at the header line.
    design.Line = reader.Line();
    for (Line line = source.Require("the control's 'end'"); line.Kind != Line::Type::End;
        line = source.Require("the control's 'end'")) {
        // Controls do not nest: a design is one form with a single level of controls below it.
        if (line.Kind == Line::Type::Object)
            reader.Fail("a " + header.ClassName + " holds no controls");
        Apply(design, properties, line, reader, header.ClassName);
    }
    return design;
}

AnyControlDesign ReadAnyControl(const Line& header, LineSource& source, Reader& reader)
{
    // The tables are built on first use and shared by all later designs; their setters hold no
    // state of a particular design.
    static const auto kImage = ImageProperties();
    static const auto kEdit = EditProperties();
    if (header.ClassName == "TImage")
        return ReadControl(header, source, reader, kImage);
    if (header.ClassName == "TEdit")
        return ReadControl(header, source, reader, kEdit);
    reader.Fail("unknown control class '" + header.ClassName + "'");
}

} // namespace

FormDesign ReadDesign(std::string_view text, std::string_view fileName)
{
    static const auto kForm = FormProperties();
    Reader reader(fileName);
    LineSource source(text, reader);
    const Line header = source.Require("its form");
    // The form's class name is not checked against anything here and serves only in the messages
    // about unknown properties.
    if (header.Kind != Line::Type::Object)
        reader.Fail("a design starts with 'object Name: Class'");
    FormDesign form;
    form.FileName = fileName;
    form.Line = reader.Line();
    form.Name = header.Name;
    for (Line line = source.Require("the form's 'end'"); line.Kind != Line::Type::End;
        line = source.Require("the form's 'end'")) {
        // Controls are appended as they are met, so their order in the text becomes the stacking
        // order. Properties may stand before, between or after them.
        if (line.Kind == Line::Type::Object)
            form.Controls.push_back(ReadAnyControl(line, source, reader));
        else
            Apply(form, kForm, line, reader, header.ClassName);
    }
    // Blank lines after the form's 'end' are skipped by Next; anything else fails, either here or
    // already while being parsed.
    if (source.Next())
        reader.Fail("text after the form's 'end'");
    return form;
}
