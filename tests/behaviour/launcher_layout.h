/*
 * Gives the tests the launcher's client size, the places of its button and key field, the button
 * picture's width and the field's text. Layout() reads the embedded design and its pictures on the
 * first call and returns the same result afterwards. It picks the two controls by name, BtnImage
 * and RegKeyEdit, so if one were renamed its part of the layout would stay empty.
 */
#pragma once

#include "platform/readers/design.h"
#include "platform/readers/embedded.h"
#include "platform/readers/pictures.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <string>
#include <variant>

// The launcher's layout as its embedded design gives it, so that the tests aim where the design
// puts things.
struct LauncherLayout {
    QSize Client;
    QRect Button;
    int ButtonPictureWidth = 0; // narrower than the button: the background shows beside it
    QRect Field;
    std::string Prompt;
};

inline QRect ToQRect(const TRect& r)
{
    // QRect takes a width and a height here, not the right and bottom edges.
    return { r.Left, r.Top, r.Width, r.Height };
}

inline const LauncherLayout& Layout()
{
    static const LauncherLayout layout = [] {
        const auto file = EmbeddedFile("main.design");
        const FormDesign design
            = ReadDesign({ reinterpret_cast<const char*>(file.value().data()), file->size() }, "main.design");
        const DesignPictures pictures = LoadPictures(design, { EmbeddedFile, EmbeddedDoubleSize });
        LauncherLayout read { .Client = { design.ClientWidth, design.ClientHeight } };
        // std::visit needs a function for each kind of control, so a new kind stops the build here
        // until it is handled.
        for (const auto& control : design.Controls)
            std::visit(Overloaded {
                           [&](const ImageDesign& image) {
                               if (image.Name == "BtnImage") {
                                   read.Button = ToQRect(image.Bounds());
                                   read.ButtonPictureWidth = pictures.at(image.Picture.Name)->Width();
                               }
                           },
                           [&](const EditDesign& edit) {
                               if (edit.Name == "RegKeyEdit") {
                                   read.Field = ToQRect(edit.Bounds());
                                   read.Prompt = edit.Text;
                               }
                           },
                       },
                control);
        return read;
    }();
    return layout;
}
