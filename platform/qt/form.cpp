#include "platform/embedded.h"
#include "platform/qt/accessible.h"
#include "platform/qt/native.h"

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

// Screens scaled above 1 get the picture drawn at twice the size where the program carries one;
// painted at the design's size, it is shown pixel for pixel at 2 and smoothly reduced at 1.5.
const TBitmap& PictureFor(const TBitmap& bitmap, qreal ratio)
{
    return ratio > 1 && bitmap.DoubleSize() != nullptr ? *bitmap.DoubleSize() : bitmap;
}

// The client area's place for the whole frame to sit at the desktop's centre. Worked out in
// device pixels, the unit of the desktop and of the frame, and only then turned into the
// logical pixels that windows are placed in.
QPoint CentredClientAt(QSize desktop, QSize client, const QMargins& frame, qreal ratio)
{
    const QSize outer = client.grownBy(frame);
    const QPoint frameAt(
        std::max(0, (desktop.width() - outer.width()) / 2), std::max(0, (desktop.height() - outer.height()) / 2));
    return (QPointF(frameAt + QPoint(frame.left(), frame.top())) / ratio).toPoint();
}

// The stored rows are bottom-up blue-green-red; the screen takes 32-bit pixels top row first.
QImage ScreenImage(const TBitmap& bitmap)
{
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    const auto pixels = bitmap.Pixels();
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* from = pixels.data() + static_cast<std::size_t>(bitmap.Height() - 1 - y) * bitmap.Stride();
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x, from += 3)
            to[x] = qRgb(from[2], from[1], from[0]);
    }
    return image;
}

} // namespace

void ScreenPictures::Load(const std::vector<TImage*>& images, qreal ratio)
{
    for (const TImage* image : images)
        if (const TBitmap* bitmap = image->Picture.Bitmap())
            Of(PictureFor(*bitmap, ratio));
    // Converted, the embedded pictures are not read again until a picture changes.
    DropEmbeddedPages();
}

const QImage& ScreenPictures::Of(const TBitmap& bitmap)
{
    auto known = images_.find(&bitmap);
    if (known == images_.end())
        known = images_.emplace(&bitmap, ScreenImage(bitmap)).first;
    return known->second;
}

FormWidget::FormWidget(FormEvents& events, const FormDesign& design)
    : QWidget(nullptr, FlagsOf(design))
    , events_(events)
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
    nextAskedClick_.setSingleShot(true);
    nextAskedClick_.callOnTimeout([this] { RunAskedClick(); });
}

void FormWidget::AskForClick(TImage& image)
{
    if (closed_)
        return;
    clicksAsked_.push_back(&image);
    nextAskedClick_.start(0);
}

// One click a turn, so that whatever comes in meanwhile, a close above all, is seen between them.
void FormWidget::RunAskedClick()
{
    if (clicksAsked_.empty())
        return;
    TImage& image = *clicksAsked_.front();
    clicksAsked_.pop_front();
    events_.Click(image);
    if (!clicksAsked_.empty())
        nextAskedClick_.start(0);
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    // Clicks asked for before the close still run, in order, as mouse clicks queued before it
    // do; after it none does, and nothing holds up the end of the program.
    while (!clicksAsked_.empty())
        RunAskedClick();
    nextAskedClick_.stop();
    closed_ = true;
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
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(event->rect(), palette().window());
    // Pictures are never taken as opaque: each repaint goes from the bottom up.
    for (const TImage* image : events_.Images()) {
        const TBitmap* bitmap = image->Picture.Bitmap();
        if (!image->Visible || bitmap == nullptr)
            continue;
        const QRect bounds = ToQRect(image->BoundsRect);
        painter.setClipRect(bounds);
        painter.drawImage(QRect(bounds.topLeft(), QSize(bitmap->Width(), bitmap->Height())),
            pictures_.Of(PictureFor(*bitmap, devicePixelRatioF())));
    }
}

void FormWidget::PlaceAtDesktopCentre(const FrameExtentsRequest& frameRequest)
{
    const qreal ratio = devicePixelRatioF();
    const QSize desktop
        = DesktopSizeInDevicePixels().value_or(QGuiApplication::primaryScreen()->virtualGeometry().size() * ratio);
    const QMargins frame = frameRequest.Await().value_or(QMargins());
    setGeometry(QRect(CentredClientAt(desktop, size() * ratio, frame, ratio), size()));
    placed_ = true;
}

void FormWidget::Show()
{
    pictures_.Load(events_.Images(), devicePixelRatioF()); // while the window manager answers the frame request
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

std::string FormWidget::Caption() const
{
    return windowTitle().toStdString();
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

std::unique_ptr<NativeWindow> CreateNativeWindow(FormEvents& events, const FormDesign& design)
{
    return std::make_unique<FormWidget>(events, design);
}

QWidget& WidgetOf(const TForm& form)
{
    return *QWidget::find(form.Handle());
}
