#include "platform/qt/caret.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QObject>
#include <QStyleHints>
#include <QTimer>

namespace {

// GTK takes no shorter blink; a timeout that a timer cannot hold is as good as none.
constexpr int kShortestCycleMs = 100;
constexpr std::int32_t kLongestRestSeconds = 24 * 60 * 60;

std::optional<std::int32_t> Setting(const XSettingsIntegers& settings, const char* name)
{
    const auto found = settings.find(name);
    return found != settings.end() ? std::optional(found->second) : std::nullopt;
}

// Qt lets the caret's blinking be set only for the whole application, through its flash time:
// below 2 ms the caret stops, drawn, and each focused field follows a change at once.
void SetFlashTime(int ms)
{
    if (QGuiApplication::styleHints()->cursorFlashTime() != ms)
        QGuiApplication::styleHints()->setCursorFlashTime(ms);
}

class CaretRest : public QObject {
public:
    CaretRest(QLineEdit& field, const CaretBlink& blink)
        : QObject(&field)
        , blink_(blink)
        , cycleMs_(blink.CycleMs.value_or(QGuiApplication::styleHints()->cursorFlashTime()))
    {
        rest_.setSingleShot(true);
        if (blink.RestsAfter)
            rest_.setInterval(*blink.RestsAfter);
        connect(&rest_, &QTimer::timeout, this, [] { SetFlashTime(0); });
        field.installEventFilter(this);
        SetFlashTime(blink.Blinks ? cycleMs_ : 0);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod:
        case QEvent::FocusIn: Wake(); break;
        case QEvent::FocusOut: rest_.stop(); break; // an unfocused field shows no caret
        default: break;
        }
        return false;
    }

private:
    void Wake()
    {
        if (!blink_.Blinks)
            return;
        SetFlashTime(cycleMs_);
        if (blink_.RestsAfter)
            rest_.start();
    }

    CaretBlink blink_;
    int cycleMs_;
    QTimer rest_;
};

} // namespace

CaretBlink CaretBlinkOf(const XSettingsIntegers& settings)
{
    CaretBlink blink;
    if (const auto blinks = Setting(settings, "Net/CursorBlink"))
        blink.Blinks = *blinks != 0;
    if (const auto cycle = Setting(settings, "Net/CursorBlinkTime"); cycle && *cycle >= kShortestCycleMs)
        blink.CycleMs = cycle;
    if (const auto timeout = Setting(settings, "Net/CursorBlinkTimeout"); timeout && *timeout >= 0) {
        if (*timeout == 0) // GTK's word for a caret that does not blink
            blink.Blinks = false;
        else if (*timeout > kLongestRestSeconds)
            blink.RestsAfter.reset();
        else
            blink.RestsAfter = std::chrono::seconds(*timeout);
    }
    return blink;
}

void RestCaretWhenIdle(QLineEdit& field)
{
    new CaretRest(field, CaretBlinkOf(DesktopXSettingsIntegers())); // owned by the field
}
