#pragma once

// The Qt shapes behind the neutral classes; only this backend sees them.
//
// | what backend.h asks for         | here                                                   |
// |---------------------------------|--------------------------------------------------------|
// | NativeWindow                    | FormWidget: a fixed QWidget painting the form's layout |
// | NativeField                     | KeyField, a flat QLineEdit                             |
// | NativeApplication               | QApplication; no window of its own (Handle() is 0)     |
// | AskForTurn                      | a zero-time single-shot timer                          |
// | desktop area, frame margins     | the X root window, the window manager's frame extents  |
// | OpenWithDefaultHandler          | xdg-open, started detached                             |
// | WriteNotice, ShowFailure        | standard error                                         |
// | ShowErrorBox                    | QMessageBox, modal to the window and centred on it     |
// | PasteRefused                    | ctrl+v, the menu, the middle button, a drop; a long    |
// |                                 | selection sized on an X connection of its own          |
// | screen readers                  | AT-SPI through the toolkit's accessibility bridge      |
//
// Where it differs: the field reports FocusLost; the scale is the toolkit's device pixel
// ratio, the same for the whole program.

#include "platform/backend.h"
#include "platform/readers/design.h"
#include "platform/screen/screen_picture.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMimeData;
struct xcb_connection_t;

// Asks the window manager, as soon as the window exists, what frame it will put around it, so
// that the whole frame can be placed before the window is first mapped. Only a window manager
// that lists the request is asked; the answer comes as an X event.
class FrameExtentsRequest {
public:
    explicit FrameExtentsRequest(QWidget& window);
    // Whether a window manager was asked, which only one that lists the request is.
    bool Asked() const { return connection_ != nullptr; }
    // nullopt off X11, when the window manager is not asked or does not answer in time, or when
    // its answer cannot be a frame on this desktop.
    std::optional<QMargins> Await() const;

private:
    std::optional<QMargins> Read() const;

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
    std::uint32_t extents_ = 0;
};

// The launcher window: paints its picture controls itself, bottom first, and hands mouse
// input to the neutral form, which decides what is a click.
class FormWidget : public QWidget, public NativeWindow {
public:
    FormWidget(FormEvents& events, const FormDesign& design, const FormLayout& layout);

    void SetCaption(const std::string& caption) override;
    // Placed once, before it is first mapped, then shown.
    void Show() override;
    void Invalidate(const TRect& area) override;
    void UpdateNow() override;
    void AskForTurn() override;
    TWindowHandle Handle() const override;
    void ShowErrorBox(const std::string& title, const std::string& message) override;
    std::unique_ptr<NativeField> CreateField(FieldEvents& events, const EditDesign& design) override;

    FormEvents& Events() const { return events_; }
    const FormLayout& Layout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PlaceAtDesktopCentre(const FrameExtentsRequest& frameRequest);

    FormEvents& events_;
    const FormLayout& layout_;
    QRegion pending_;
    ScreenPictures pictures_;
    bool placed_ = false;
    // Held by a window centred on the desktop: asked early, answered while the window is built.
    std::optional<FrameExtentsRequest> frame_;
    QTimer turn_;
};

// How many bytes of UTF-8 text the clipboard's owner (or the primary selection's) holds,
// counted as they stream past and never kept; nullopt off X11, when the owner offers no UTF-8
// text or does not answer in time.
std::optional<std::size_t> SelectionTextSize(bool primary);

// The whole desktop, all monitors, in device pixels; nullopt off X11.
std::optional<QSize> DesktopSizeInDevicePixels();

// The key field: a flat line edit that reports key-downs before its own handling, and refuses
// whole a paste that it cannot hold, wherever the paste comes from.
class KeyField : public QLineEdit {
public:
    KeyField(FieldEvents& events, const EditDesign& design, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ShowSelectionWhileInactive(bool shown);
    // Characters a paste may bring when `replaced` of the field's give way to it.
    qsizetype Room(qsizetype replaced) const;
    // True, and the user told once the event is handled, when the clipboard's text (or the
    // primary selection's) would not fit whole.
    bool RefusesPaste(QClipboard::Mode mode, qsizetype replaced);
    bool Refuse();

    FieldEvents& events_;
    bool hideSelection_;
};

// The title the application was last given; empty before the first.
const std::string& ApplicationTitle();
