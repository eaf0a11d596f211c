/*
 * Editors for values that are easier to pick or write in a dialog than in the row: paths, longer
 * texts and colours. Each reads the property's current text, opens a dialog through
 * DialogPresenter and emits edited with the new text once the user has accepted one. Nothing here
 * writes to the property itself. The dock listens to edited, commits the text and then refreshes
 * the editor, so the row ends up showing what the property really holds; a cancelled dialog leaves
 * both as they were.
 */
#include "Bench/PropertyDialogEditors.h"

#include "Bench/DialogPresenter.h"
#include "Bench/PropertyElement.h"
#include "QtUtil/ColorText.h"
#include "QtUtil/TextEditorWidget.h"

#include "Weft/Core/StringProperty.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace Bench
{

namespace
{

// A dialog holding one editor widget above OK and Cancel.
class EditorDialog : public QDialog
{
public:
    EditorDialog(QWidget* parent, const QString& title, QWidget* editor) : QDialog(parent)
    {
        setObjectName("propertyTextDialog");
        setWindowTitle(title);
        resize(640, 420);
        auto* layout = new QVBoxLayout(this);
        editor->setObjectName("textEditor");
        // The editor arrives without a parent; adding it to the layout makes it a child of the
        // dialog, which deletes it along with itself.
        layout->addWidget(editor);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
};

QString titleFor(const PropertyElement& property)
{
    return QString("Property '%1'").arg(property.getElementName());
}

} // namespace

FileNameEditor::FileNameEditor(PropertyElement& property, std::function<Kind()> kind,
                               QWidget* parent)
    : TextLineEditor(property, parent), _kind(std::move(kind)), _browse(new QToolButton(this))
{
    _browse->setObjectName("browseButton");
    _browse->setText("...");
    hold(_browse);
    connect(_browse, &QToolButton::clicked, this, &FileNameEditor::choose);
}

void FileNameEditor::showWritable(bool writable)
{
    // The line merely turns read-only, so that its path can still be copied, while the button is
    // disabled because choosing would commit a new path.
    TextLineEditor::showWritable(writable);
    _browse->setEnabled(writable);
}

void FileNameEditor::choose()
{
    // Asked on each click rather than kept from construction, so that a filter or output flag
    // changed since then is followed.
    const Kind kind = _kind();
    // The dialog starts where the path points, its variables expanded; the
    // line keeps what the user stored.
    const QString current = QString::fromStdString(
        Weft::Core::StringProperty::expandVariable(lineEdit()->text().toStdString()));
    const QString title = titleFor(getProperty());
    QString chosen;
    // The directory flag wins over the output flag, and its dialog takes no filter.
    if (kind.directory)
        chosen = DialogPresenter::getExistingDirectory(this, title, current);
    else if (kind.output)
        chosen = DialogPresenter::getSaveFileName(this, title, current, kind.filter);
    else
        chosen = DialogPresenter::getOpenFileName(this, title, current, kind.filter);
    if (chosen.isEmpty())
        return;
    // With the modified flag cleared, the line's editingFinished handler does not commit the same
    // path a second time when the focus leaves.
    lineEdit()->setText(chosen);
    lineEdit()->setModified(false);
    emit edited(chosen);
}

TextDialogEditor::TextDialogEditor(PropertyElement& property, const std::string& language,
                                   QWidget* parent)
    : PropertyEditor(property, parent), _language(language), _button(new QPushButton(this))
{
    _button->setObjectName("editButton");
    hold(_button);
    connect(_button, &QPushButton::clicked, this, &TextDialogEditor::edit);
}

void TextDialogEditor::showValue()
{
    const QString text = QString::fromStdString(getProperty().get());
    // Only the first line is used, cut to 40 characters on the button and whole in the tool tip. A
    // text such as "\nbody" has an empty first line and so shows "Edit..." although it is not
    // empty.
    const QString first = text.section('\n', 0, 0).trimmed();
    _button->setText(first.isEmpty() ? tr("Edit...") : first.left(40));
    _button->setToolTip(first);
}

void TextDialogEditor::edit()
{
    const QString text = QString::fromStdString(getProperty().get());
    QWidget* editor = nullptr;
    // Reads the text back from whichever widget is made below. The dialog owns that widget, so
    // this may be called only while the dialog exists.
    std::function<QString()> result;
    if (_language == "html")
    {
        auto* rich = new QTextEdit;
        rich->setAcceptRichText(true);
        rich->setHtml(text);
        editor = rich;
        result = [rich] { return rich->toHtml(); };
    }
    else
    {
        auto* code = new QtUtil::TextEditorWidget;
        code->setLanguage(_language);
        code->setText(text);
        editor = code;
        result = [code] { return code->text(); };
    }
    EditorDialog dialog(this, titleFor(getProperty()), editor);
    if (DialogPresenter::current().exec(dialog) != QDialog::Accepted)
        return;
    const QString changed = result();
    if (changed != text)
        emit edited(changed);
}

ColorEditor::ColorEditor(PropertyElement& property, QWidget* parent)
    : PropertyEditor(property, parent), _button(new QPushButton(this))
{
    _button->setObjectName("colorButton");
    hold(_button);
    connect(_button, &QPushButton::clicked, this, &ColorEditor::choose);
}

void ColorEditor::showValue()
{
    const QString text = QString::fromStdString(getProperty().get());
    _button->setText(text);
    QColor color;
    Weft::Core::PropertyTextForm<QColor>::read(text.toStdString(), color);
    // The text colour follows the HSL lightness (0 to 255) to stay readable: white has 255 and
    // gets black text, black has 0 and gets white.
    _button->setStyleSheet(QString("QPushButton { background-color: %1; color: %2; }")
                               .arg(color.name(), color.lightness() > 127 ? "black" : "white"));
}

void ColorEditor::choose()
{
    QColor initial;
    Weft::Core::PropertyTextForm<QColor>::read(getProperty().get(), initial);
    const QColor chosen = DialogPresenter::getColor(initial, this, titleFor(getProperty()));
    if (!chosen.isValid())
        return;
    // Written in the same text form that showValue reads. The button is not touched here; the
    // refresh after the commit repaints it.
    std::string text;
    Weft::Core::PropertyTextForm<QColor>::write(chosen, text);
    emit edited(QString::fromStdString(text));
}

} // namespace Bench
