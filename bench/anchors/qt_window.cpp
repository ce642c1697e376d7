// The leanest Qt Widgets window of the launcher's kind, to measure the launcher against: a fixed
// window that shows what the launcher shows (the background picture, the launch button at rest
// and a frameless line edit with its prompt selected), its pictures embedded and converted by
// Qt's quickest converters (no image-format plugin is looked for). On a screen scaled above 1 it
// paints the double-size pictures, smoothly reduced where the scale is below 2, as the launcher
// shows them.

#include "pictures.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include <utility>

namespace {

constexpr QRect kButton(71, 219, 322, 37);
constexpr QRect kField(95, 175, 274, 18);

// Read as RGB888, the stored blue-green-red rows widen to RGBX8888 through a converter of Qt's
// own, and those bytes on a little-endian machine are RGB32's; then top row first, in place.
QImage ScreenImage(const StoredBitmap& stored, int ratio)
{
    QImage image = QImage(stored.Rows, stored.Width, stored.Height, stored.Stride, QImage::Format_RGB888)
                       .convertToFormat(QImage::Format_RGBX8888);
    image.reinterpretAsFormat(QImage::Format_RGB32);
    image = std::move(image).mirrored();
    image.setDevicePixelRatio(ratio);
    return image;
}

class Window : public QWidget {
public:
    explicit Window(int ratio)
        : background_(ScreenImage(Embedded(EmbeddedPicture::Background, ratio > 1), ratio))
        , button_(ScreenImage(Embedded(EmbeddedPicture::ReleasedButton, ratio > 1), ratio))
    {
        setWindowTitle(QStringLiteral("Minimal Qt window"));
        setFixedSize(kBackgroundWidth, kBackgroundHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
        auto* field = new QLineEdit(QStringLiteral("Enter Key Here...."), this);
        field->setFrame(false);
        field->setGeometry(kField);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(11);
        field->setFont(font);
        field->selectAll();
        field->setFocus();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QPoint(0, 0), background_);
        painter.setClipRect(kButton); // the picture is taller than its control
        painter.drawImage(kButton.topLeft(), button_);
    }

private:
    QImage background_;
    QImage button_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window(app.devicePixelRatio() > 1 ? 2 : 1);
    window.show();
    return QApplication::exec();
}
