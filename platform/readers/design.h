#pragma once

#include "platform/readers/design_error.h"
#include "platform/types.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A stored window design: the form's properties and its controls in stacking order, read from
// text in object/property form.

enum class TBorderStyle { bsNone, bsSingle };
enum class TPosition { poDesigned, poDesktopCenter };
enum class TColor { clBtnFace, clWindow, clWindowText };
enum class TFontCharset { ANSI_CHARSET, DEFAULT_CHARSET };

using TBorderIcons = unsigned;
constexpr TBorderIcons biSystemMenu = 1;
constexpr TBorderIcons biMinimize = 2;
constexpr TBorderIcons biMaximize = 4;

using TFontStyles = unsigned;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

// A name the design refers to (a handler or a control), with where it stands.
struct DesignReference {
    std::string Name;
    int Line = 0;

    bool Empty() const { return Name.empty(); }
};

struct TFontDesign {
    std::string Name = "MS Sans Serif";
    int Height = -11; // negative: character height in pixels, without the internal leading
    TFontCharset Charset = TFontCharset::DEFAULT_CHARSET;
    TColor Color = TColor::clWindowText;
    TFontStyles Style = 0;
};

struct ControlDesign {
    std::string Name;
    int Line = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;
    // What assistive technology announces: what the control is for, and the text shown near it.
    std::string AccessibleName;
    std::string AccessibleDescription;

    TRect Bounds() const { return { Left, Top, Width, Height }; }
};

struct ImageDesign : ControlDesign {
    DesignReference Picture; // the name of its file, resolved when the form is made
    DesignReference OnClick;
};

struct EditDesign : ControlDesign {
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    bool AutoSelect = true;
    bool HideSelection = true;
    int MaxLength = 0; // characters the field holds at most (UTF-16 units); 0: the platform's most
    std::string Text;
    DesignReference OnKeyDown;
};

using AnyControlDesign = std::variant<ImageDesign, EditDesign>;

// A visitor of one function per kind of control, with no catch-all: a kind that one of them
// leaves out fails to compile.
template <class... Kinds> struct Overloaded : Kinds... {
    using Kinds::operator()...;
};
template <class... Kinds> Overloaded(Kinds...) -> Overloaded<Kinds...>;

struct FormDesign {
    std::string FileName;
    int Line = 0;
    std::string Name;
    int Left = 0;
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    std::string Caption;
    TColor Color = TColor::clBtnFace;
    TFontDesign Font;
    TPosition Position = TPosition::poDesigned;
    DesignReference ActiveControl;
    DesignReference OnShow;
    std::vector<AnyControlDesign> Controls; // stacking order, bottom first
};

// Reads a design; throws DesignError naming the line of the first fault.
FormDesign ReadDesign(std::string_view text, std::string_view fileName);
