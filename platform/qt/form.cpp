#include "platform/qt/accessible.h"
#include "platform/qt/native.h"
#include "platform/readers/embedded.h"
#include "platform/screen/placement.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

QPalette::ColorRole RoleOf(TColor color)
{
    switch (color) {
    case TColor::clBtnFace: return QPalette::Button;
    case TColor::clWindow: return QPalette::Base;
    case TColor::clWindowText: return QPalette::Text;
    }
    return QPalette::Button;
}

// The design's family where the system has it; otherwise, for the classic small dialog font, the
// first of the nearest shapes Debian ships at the same character height. Chosen here among the
// installed families, so that the toolkit looks up one family that exists, not a missing one
// and then its substitutes, each with a search of every installed font for fallbacks.
QString InstalledFamily(const std::string& designed)
{
    QString family = QString::fromStdString(designed);
    QStringList wanted { family };
    if (family.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        wanted << QStringLiteral("Liberation Sans") << QStringLiteral("Arimo") << QStringLiteral("DejaVu Sans");
    const QStringList installed = QFontDatabase::families();
    for (const QString& candidate : wanted)
        if (installed.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    return family; // the toolkit's own fallback then decides
}

QFont FontOf(const TFontDesign& design)
{
    QFont font(InstalledFamily(design.Name));
    font.setPixelSize(std::abs(design.Height));
    font.setBold(design.Style & fsBold);
    font.setItalic(design.Style & fsItalic);
    font.setUnderline(design.Style & fsUnderline);
    font.setStrikeOut(design.Style & fsStrikeOut);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

Qt::WindowFlags FlagsOf(const FormDesign& design)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (design.BorderIcons & biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (design.BorderIcons & biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (design.BorderIcons & biMaximize)
        flags |= Qt::WindowMaximizeButtonHint;
    if (design.BorderStyle == TBorderStyle::bsNone)
        flags = Qt::Window | Qt::FramelessWindowHint;
    return flags;
}

QRect ToQRect(const TRect& r)
{
    return { r.Left, r.Top, r.Width, r.Height };
}

bool IsLeftButton(const QMouseEvent* event)
{
    return event->button() == Qt::LeftButton;
}

TPoint PointOf(const QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    return { p.x(), p.y() };
}

// The desktop's device pixels for a window's logical ones, as the toolkit scales them.
TScale ScaleOf(qreal ratio)
{
    return TScale(qRound(ratio * TScale::kDesignDpi));
}

// The converted pixels as they are, not copied: the picture outlives every paint of it.
QImage Wrapped(const TScreenPicture& shown)
{
    return { reinterpret_cast<const uchar*>(shown.Pixels().data()), shown.Width(), shown.Height(),
        static_cast<qsizetype>(shown.Width()) * 4, QImage::Format_RGB32 };
}

} // namespace

FormWidget::FormWidget(FormEvents& events, const FormDesign& design, const FormLayout& layout)
    : QWidget(nullptr, FlagsOf(design))
    , events_(events)
    , layout_(layout)
{
    InstallAccessibleForms(); // before anything asks the toolkit about this widget
    setWindowTitle(QString::fromStdString(design.Caption));
    setFixedSize(design.ClientWidth, design.ClientHeight);
    move(design.Left, design.Top);
    setFont(FontOf(design.Font));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colours.color(RoleOf(design.Font.Color)));
    colours.setColor(QPalette::Window, colours.color(RoleOf(design.Color)));
    setPalette(colours);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (design.Position == TPosition::poDesktopCenter)
        frame_.emplace(*this);
    // With no window manager to wait for, the window is placed before it is made, so that it is
    // made where it stays.
    if (frame_ && !frame_->Asked())
        PlaceAtDesktopCentre(*frame_);
    turn_.setSingleShot(true);
    turn_.callOnTimeout([this] { events_.TurnCame(); });
}

void FormWidget::AskForTurn()
{
    turn_.start(0);
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    events_.Closed();
    turn_.stop(); // nothing holds up the end of the program
    QWidget::closeEvent(event);
}

void FormWidget::Invalidate(const TRect& area)
{
    const QRect rect = ToQRect(area);
    pending_ += rect;
    update(rect);
}

void FormWidget::UpdateNow()
{
    if (!pending_.isEmpty())
        repaint(std::exchange(pending_, {}));
}

void FormWidget::paintEvent(QPaintEvent* event)
{
    pending_ -= event->region();
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    // From here on in device pixels, which the pictures are converted to: each is copied pixel for
    // pixel, at its natural size from the control's top left, clipped to the control.
    const qreal ratio = devicePixelRatioF();
    pictures_.SetScale(ScaleOf(ratio));
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    // Pictures are never taken as opaque: each repaint goes from the bottom up.
    for (const PictureLayout& image : layout_.Pictures) {
        if (!image.Visible || image.Bitmap == nullptr)
            continue;
        const TRect bounds = pictures_.Scale().ToDevice(image.BoundsRect);
        painter.setClipRect(ToQRect(bounds));
        painter.drawImage(QPoint(bounds.Left, bounds.Top), Wrapped(pictures_.Of(*image.Bitmap)));
    }
}

// Worked out in device pixels, the unit of the desktop and of the frame, and only then turned
// into the logical pixels that windows are placed in.
void FormWidget::PlaceAtDesktopCentre(const FrameExtentsRequest& frameRequest)
{
    const qreal ratio = devicePixelRatioF();
    const QSize desktop
        = DesktopSizeInDevicePixels().value_or(QGuiApplication::primaryScreen()->virtualGeometry().size() * ratio);
    const QMargins frame = frameRequest.Await().value_or(QMargins());
    const QSize client = size() * ratio;
    const TPoint at = CentredClientAt({ 0, 0, desktop.width(), desktop.height() }, { client.width(), client.height() },
        { frame.left(), frame.top(), frame.right(), frame.bottom() });
    setGeometry(QRect((QPointF(at.X, at.Y) / ratio).toPoint(), size()));
    placed_ = true;
}

void FormWidget::Show()
{
    // Converted while the window manager answers the frame request, before the first paint
    // needs them: the pictures shown and those held for later.
    pictures_.SetScale(ScaleOf(devicePixelRatioF()));
    for (const PictureLayout& image : layout_.Pictures)
        if (image.Bitmap != nullptr)
            pictures_.Of(*image.Bitmap);
    // Converted, the embedded pictures are not read again until a picture changes.
    DropEmbeddedPages();
    if (frame_ && !placed_)
        PlaceAtDesktopCentre(*frame_);
    show();
}

void FormWidget::showEvent(QShowEvent* event)
{
    // A restore from the task bar shows the window again without being its first showing.
    if (!event->spontaneous())
        events_.Showing();
}

void FormWidget::mousePressEvent(QMouseEvent* event)
{
    if (IsLeftButton(event))
        events_.MouseDown(PointOf(event), false);
}

void FormWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (IsLeftButton(event))
        events_.MouseDown(PointOf(event), true);
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (IsLeftButton(event))
        events_.MouseUp(PointOf(event));
}

void FormWidget::SetCaption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

TWindowHandle FormWidget::Handle() const
{
    return winId();
}

void FormWidget::ShowErrorBox(const std::string& title, const std::string& message)
{
    QMessageBox::critical(this, QString::fromStdString(title), QString::fromStdString(message));
    // Typing goes on in the window, whether or not the window manager hands it back the focus.
    activateWindow();
}

std::unique_ptr<NativeWindow> CreateNativeWindow(FormEvents& events, const FormDesign& design, const FormLayout& layout)
{
    return std::make_unique<FormWidget>(events, design, layout);
}
