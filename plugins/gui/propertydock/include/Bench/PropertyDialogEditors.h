// The property dock's editors that open a dialog: a file name with a file
// chooser, a long text (script, style sheet, HTML) in an editor dialog, and
// a colour. Dialogs run through the dialog presenter. GUI thread only.
#pragma once

#include "Bench/PropertyEditors.h"

#include <string>

class QToolButton;

namespace Bench
{

// A path: a line edit showing the stored text (variables unexpanded) and a
// button that offers a file or a folder as the property's flags ask.
class FileNameEditor : public TextLineEditor
{
public:
    struct Kind
    {
        QString filter; // blank-separated patterns
        bool directory; // a folder rather than a file
        bool output;    // the file is written: a save dialog
    };

    FileNameEditor(PropertyElement& property, std::function<Kind()> kind, QWidget* parent);

protected:
    void showWritable(bool writable) override;

private:
    void choose();

    std::function<Kind()> _kind;
    QToolButton* _browse;
};

// A text of several lines: its first line and a button that opens it in an
// editor dialog; committed when the dialog is accepted.
class TextDialogEditor : public PropertyEditor
{
public:
    // "lua", "css", ... for the script editor; "html" for the rich-text one.
    TextDialogEditor(PropertyElement& property, const std::string& language, QWidget* parent);

protected:
    void showValue() override;

private:
    void edit();

    std::string _language;
    QPushButton* _button;
};

// A colour: a button showing it, which opens the colour chooser.
class ColorEditor : public PropertyEditor
{
public:
    ColorEditor(PropertyElement& property, QWidget* parent);

protected:
    void showValue() override;

private:
    void choose();

    QPushButton* _button;
};

} // namespace Bench
