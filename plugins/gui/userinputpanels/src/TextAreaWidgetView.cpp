/*
 * Edits Value in a multi-line text box. Each change is stored as it is typed, while the panel's
 * script is left alone: the commit passes false for runScript.
 */
#include "Bench/TextAreaWidgetView.h"

#include "Bench/TextAreaPanel.h"
#include "Bench/TextAreaWidget.h"
#include "Bench/UserInputCommit.h"

#include <QTextEdit>

namespace Bench
{

TextAreaWidgetView::TextAreaWidgetView(TextAreaPanel* panel, QWidget* parent)
    : WidgetPanelView(panel), _panel(panel), _widget(new TextAreaWidget(parent)),
      _edit(new QTextEdit(_widget))
{
    connect(_edit, &QTextEdit::textChanged, this, &TextAreaWidgetView::onTextChanged);
    _widget->setMinimumSize(1, 1);
    _edit->setMinimumSize(1, 1);
}

TextAreaWidgetView::~TextAreaWidgetView()
{
    delete _widget;
}

QWidget* TextAreaWidgetView::getWidget() const
{
    return _widget;
}

void TextAreaWidgetView::updateView()
{
    // Setting the text during a commit would replace what the user is typing and move the cursor
    // to the start, so a refresh caused by the view's own store is skipped.
    if (!_committing)
        _edit->setText(QString::fromStdString(_panel->value().get()));
    WidgetPanelView::updateView();
}

void TextAreaWidgetView::resizeView()
{
    const QSize size = _panel->getSize();
    _widget->resize(size);
    _edit->resize(size);
}

// Also runs for the text a refresh sets, so a Value Qt shows as rich text is
// replaced by its plain form.
void TextAreaWidgetView::onTextChanged()
{
    if (_committing)
        return;
    const std::string text = _edit->toPlainText().toStdString();
    if (text == _panel->value().get())
        return;
    // The store runs before commit() returns, so the lambda may hold text by reference.
    UserInputCommit::commit(
        _committing, *_panel, [this, &text] { _panel->value().set(text); }, false);
}

} // namespace Bench
