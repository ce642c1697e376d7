#include "platform/qt/caret.h"
#include "platform/qt/native.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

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

// Whether a text fits whole in `room` characters of a field.
bool Fits(const QMimeData* pasted, qsizetype room)
{
    if (pasted == nullptr)
        return true;
    // Read as the bytes that came: a character of the field takes at most three of them, so a
    // text far too long is known by its size, without a string of it.
    const QByteArray utf8 = pasted->data(QStringLiteral("text/plain;charset=utf-8"));
    return utf8.size() <= 3 * room && (utf8.isEmpty() ? pasted->text() : QString::fromUtf8(utf8)).size() <= room;
}

// The field as the neutral text field holds it; the widget itself belongs to its window.
class Field final : public NativeField {
public:
    explicit Field(KeyField& widget)
        : widget_(widget)
    {
    }

    std::string Text() const override { return widget_.text().toStdString(); }
    void Focus() override { widget_.setFocus(); }
    void SelectAll() override { widget_.selectAll(); }

private:
    KeyField& widget_;
};

} // namespace

KeyField::KeyField(FieldEvents& events, const EditDesign& design, QWidget* parent)
    : QLineEdit(QString::fromStdString(design.Text), parent)
    , events_(events)
    , hideSelection_(design.HideSelection)
{
    setGeometry(design.Left, design.Top, design.Width, design.Height);
    setVisible(design.Visible);
    // Past the limit a paste is refused whole (RefusesPaste), never cut; without one, the largest.
    setMaxLength(design.MaxLength > 0 ? design.MaxLength : std::numeric_limits<int>::max());
    setAccessibleName(QString::fromStdString(design.AccessibleName));
    setAccessibleDescription(QString::fromStdString(design.AccessibleDescription));
    RestCaretWhenIdle(*this);
    if (design.BorderStyle == TBorderStyle::bsNone) {
        setFrame(false);
        // A frameless line edit still keeps a small inner margin; the text starts at the edge.
        setTextMargins(-2, 0, -2, 0);
    }
    // It becomes the window's focused control when the window is first activated, and is drawn so
    // from the window's first frame on, rather than a frame later.
    if (design.AutoSelect)
        selectAll();
    ShowSelectionWhileInactive(design.AutoSelect || !hideSelection_);
}

void KeyField::ShowSelectionWhileInactive(bool shown)
{
    QPalette colours = palette();
    const auto background = shown ? QPalette::Highlight : QPalette::Base;
    const auto text = shown ? QPalette::HighlightedText : QPalette::Text;
    if (colours.color(QPalette::Inactive, QPalette::Highlight) == colours.color(QPalette::Active, background)
        && colours.color(QPalette::Inactive, QPalette::HighlightedText) == colours.color(QPalette::Active, text))
        return;
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, background));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, text));
    setPalette(colours);
}

// Key strokes are told before the field's own handling, and before Tab would move the focus.
bool KeyField::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool goesOn = events_.KeyDown(VirtualKeyOf(key), ShiftOf(key));
        if (!goesOn
            || (key->matches(QKeySequence::Paste) && RefusesPaste(QClipboard::Clipboard, selectedText().size()))) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

qsizetype KeyField::Room(qsizetype replaced) const
{
    return maxLength() - text().size() + replaced;
}

// A text of megabytes is measured without taking it in: only one that could fit is fetched.
bool KeyField::RefusesPaste(QClipboard::Mode mode, qsizetype replaced)
{
    const qsizetype room = Room(replaced);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool ours = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    // Our own text is at hand; asking for it over X would wait on the very thread that answers.
    const auto size = ours ? std::nullopt : SelectionTextSize(mode == QClipboard::Selection);
    if ((size && *size > static_cast<std::size_t>(3 * room)) || !Fits(clipboard->mimeData(mode), room))
        return Refuse();
    return false;
}

bool KeyField::Refuse()
{
    QTimer::singleShot(0, this, [this] { events_.PasteRefused(); });
    return true;
}

// The middle button pastes the primary selection where it was pressed, keeping the selection.
void KeyField::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()
        && RefusesPaste(QClipboard::Selection, 0)) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// The toolkit's own menu, whose Paste goes through the same check as the keys'. Its action is
// the one connected to the field's paste, by name in older versions of the toolkit.
void KeyField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (disconnect(action, &QAction::triggered, this, &QLineEdit::paste)
            || disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
            connect(action, &QAction::triggered, this, [this] {
                if (!RefusesPaste(QClipboard::Clipboard, selectedText().size()))
                    paste();
            });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void KeyField::dropEvent(QDropEvent* event)
{
    if (event->source() != this && !Fits(event->mimeData(), Room(0)) && Refuse()) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void KeyField::focusInEvent(QFocusEvent* event)
{
    ShowSelectionWhileInactive(!hideSelection_);
    QLineEdit::focusInEvent(event);
    events_.FocusGained(event->reason() == Qt::MouseFocusReason);
}

void KeyField::focusOutEvent(QFocusEvent* event)
{
    events_.FocusLost(event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason);
    QLineEdit::focusOutEvent(event);
}

std::unique_ptr<NativeField> FormWidget::CreateField(FieldEvents& events, const EditDesign& design)
{
    return std::make_unique<Field>(*new KeyField(events, design, this));
}
