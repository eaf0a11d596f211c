/*
 * Edits Value in a line edit that stores the text and runs the script on each change by the user.
 * _committing blocks both a nested commit and a refresh during one.
 */
#include "Bench/TextInputWidgetView.h"

#include "Bench/TextInputPanel.h"
#include "Bench/TextInputWidget.h"
#include "Bench/UserInputCommit.h"

#include <QLineEdit>

namespace Bench
{

TextInputWidgetView::TextInputWidgetView(TextInputPanel* panel, QWidget* parent)
    : WidgetPanelView(panel), _panel(panel), _widget(new TextInputWidget(parent)),
      _edit(new QLineEdit(_widget))
{
    _edit->setWindowFlags(_edit->windowFlags() | Qt::BypassGraphicsProxyWidget);
    connect(_edit, &QLineEdit::textChanged, this, &TextInputWidgetView::onTextChanged);
    connect(_edit, &QLineEdit::editingFinished, this, &TextInputWidgetView::onEditFinished);
    _widget->setMinimumSize(1, 1);
    _edit->setMinimumSize(1, 1);
}

TextInputWidgetView::~TextInputWidgetView()
{
    delete _widget;
}

QWidget* TextInputWidgetView::getWidget() const
{
    return _widget;
}

void TextInputWidgetView::updateView()
{
    // While a commit runs the edit already holds the typed text, and setText() would move the
    // cursor to its end.
    if (!_committing)
        _edit->setText(QString::fromStdString(_panel->value().get()));
    WidgetPanelView::updateView();
}

void TextInputWidgetView::resizeView()
{
    const QSize size = _panel->getSize();
    _widget->resize(size);
    _edit->resize(size);
}

// Every keystroke commits; the text set by a refresh equals Value and stops here.
void TextInputWidgetView::onTextChanged()
{
    if (_committing)
        return;
    const std::string text = _edit->text().toStdString();
    if (text == _panel->value().get())
        return;
    // A text the panel's validator refuses is reported by commit(); Value keeps its last accepted
    // text.
    UserInputCommit::commit(_committing, *_panel, [this, &text] { _panel->value().set(text); });
}

// Nothing remains to be done here, since onTextChanged() has already handled each change.
void TextInputWidgetView::onEditFinished() {}

} // namespace Bench
