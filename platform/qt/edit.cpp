#include "platform/qt/native.h"

#include <QKeyEvent>

#include <limits>

namespace {

Word VirtualKeyOf(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vkReturn; // the main Enter key and the keypad's
    case Qt::Key_Escape: return vkEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vkTab;
    case Qt::Key_Backspace: return vkBack;
    default: break;
    }
    const int key = event->key();
    // Qt numbers these keys by their ASCII codes, as the virtual key codes do.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space)
        return static_cast<Word>(key);
    return 0;
}

TShiftState ShiftOf(const QKeyEvent* event)
{
    const auto modifiers = event->modifiers();
    return static_cast<TShiftState>((modifiers & Qt::ShiftModifier ? ssShift : 0)
        | (modifiers & Qt::AltModifier ? ssAlt : 0) | (modifiers & Qt::ControlModifier ? ssCtrl : 0));
}

bool IsFocusMove(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

KeyField::KeyField(TEdit& edit, const EditDesign& design, QWidget* parent)
    : QLineEdit(QString::fromStdString(design.Text), parent)
    , edit_(edit)
    , autoSelect_(design.AutoSelect)
{
    setGeometry(design.Left, design.Top, design.Width, design.Height);
    setVisible(design.Visible);
    setMaxLength(std::numeric_limits<int>::max()); // the program sets no limit of its own
    setAccessibleName(QString::fromStdString(design.AccessibleName));
    setAccessibleDescription(QString::fromStdString(design.AccessibleDescription));
    if (design.BorderStyle == TBorderStyle::bsNone) {
        setFrame(false);
        // A frameless line edit still keeps a small inner margin; the text starts at the edge.
        setTextMargins(-2, 0, -2, 0);
    }
    if (design.HideSelection) {
        QPalette colours = palette();
        colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Base));
        colours.setColor(
            QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::Text));
        setPalette(colours);
    }
}

bool KeyField::event(QEvent* event)
{
    // The only field of its window: Tab and Shift+Tab have nowhere to go.
    if (IsFocusMove(event)) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void KeyField::keyPressEvent(QKeyEvent* event)
{
    if (BackendAccess::KeyDown(edit_, VirtualKeyOf(event), ShiftOf(event)))
        QLineEdit::keyPressEvent(event);
}

void KeyField::focusInEvent(QFocusEvent* event)
{
    const bool becomesFocusedControl = !isFocusedControl_;
    isFocusedControl_ = true;
    QLineEdit::focusInEvent(event);
    // Coming back to an inactive window keeps caret and selection; a click places the caret.
    if (autoSelect_ && becomesFocusedControl && event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void KeyField::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        isFocusedControl_ = false;
    QLineEdit::focusOutEvent(event);
}

TEdit::TEdit(TForm& parent, const EditDesign& design)
    : TControl(parent, design)
    , native_(std::make_unique<Native>(Native { new KeyField(*this, design, &WidgetOf(parent)) }))
{
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const
{
    return native_->Field->text().toStdString();
}
