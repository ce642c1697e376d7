// The leanest Qt Widgets window of the launcher's kind, to measure the launcher against: a fixed
// window that paints the same background picture, embedded and converted by the program itself
// as the launcher has it (no image-format plugin is looked for), and a frameless line edit with
// the prompt. On a screen scaled above 1 it paints the double-size picture, smoothly reduced where
// the scale is below 2, as the launcher shows it.

#include "background.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace {

class Window : public QWidget {
public:
    explicit Window(bool doubleSize)
        : pixels_(BackgroundPixels(doubleSize))
        , background_(reinterpret_cast<const uchar*>(pixels_.data()), (doubleSize ? 2 : 1) * kBackgroundWidth,
              (doubleSize ? 2 : 1) * kBackgroundHeight, QImage::Format_RGB32)
    {
        background_.setDevicePixelRatio(doubleSize ? 2 : 1);
        setWindowTitle(QStringLiteral("Minimal Qt window"));
        setFixedSize(kBackgroundWidth, kBackgroundHeight);
        auto* field = new QLineEdit(QStringLiteral("Enter Key Here...."), this);
        field->setFrame(false);
        field->setGeometry(95, 175, 274, 18);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(11);
        field->setFont(font);
        field->setFocus();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), background_);
    }

private:
    std::vector<std::uint32_t> pixels_;
    QImage background_; // over pixels_
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window(app.devicePixelRatio() > 1);
    window.show();
    return QApplication::exec();
}
