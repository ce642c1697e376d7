// The leanest Qt Widgets window of the launcher's kind, to measure the launcher against: a fixed
// window that paints the same background picture, and a frameless line edit with the prompt.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

namespace {

class Window : public QWidget {
public:
    Window()
        : background_(QStringLiteral(BACKGROUND_BMP))
    {
        setWindowTitle(QStringLiteral("Minimal Qt window"));
        setFixedSize(450, 300);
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
        painter.drawImage(0, 0, background_);
    }

private:
    QImage background_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window;
    window.show();
    return QApplication::exec();
}
