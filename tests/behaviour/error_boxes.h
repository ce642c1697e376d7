#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <vector>

// Closes each error box as soon as it is up, and keeps what it showed.
class ErrorBoxes {
public:
    struct Box {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon;
        QWidget* Owner;
    };

    ErrorBoxes()
    {
        timer_.callOnTimeout([this] { CloseTheOpenBox(); });
        timer_.start(10);
    }

    std::vector<Box> Seen;

private:
    void CloseTheOpenBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        Seen.push_back({ box->windowTitle(), box->text(), box->icon(), box->parentWidget() });
        box->done(QMessageBox::Ok);
    }

    QTimer timer_;
};
