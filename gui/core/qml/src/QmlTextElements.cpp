#include "QmlWidgetsAndLayouts/QmlTextElements.h"

#include "QmlWidgetsAndLayouts/QmlElementKinds.h"

QmlLabel::QmlLabel() : QmlWrapper(WidgetType, QmlKind::Label) {}

void QmlLabel::createObject()
{
    setTyped(new QLabel(getParentWidget()), true);
}

void QmlLabel::applyProperties()
{
    bind([this](QLabel* label) { label->setText(get_text()); }, &QmlLabel::textChanged);
    bind([this](QLabel* label) { label->setOpenExternalLinks(get_openExternalLinks()); },
         &QmlLabel::openExternalLinksChanged);
}

QmlLineEdit::QmlLineEdit() : QmlWrapper(WidgetType, QmlKind::LineEdit) {}

void QmlLineEdit::createObject()
{
    setTyped(new QLineEdit(getParentWidget()), true);
}

void QmlLineEdit::applyProperties()
{
    bind([this](QLineEdit* edit) { edit->setReadOnly(get_readOnly()); },
         &QmlLineEdit::readOnlyChanged);
    bind([this](QLineEdit* edit) { edit->setClearButtonEnabled(get_clearButton()); },
         &QmlLineEdit::clearButtonChanged);
    bind([this](QLineEdit* edit) { edit->setAlignment(Qt::Alignment(get_alignment())); },
         &QmlLineEdit::alignmentChanged);
    bind([this](QLineEdit* edit) { edit->setEchoMode(QLineEdit::EchoMode(get_echoMode())); },
         &QmlLineEdit::echoModeChanged);
    bind([this](QLineEdit* edit) { edit->setMaxLength(get_maxLength()); },
         &QmlLineEdit::maxLengthChanged);
    bind([this](QLineEdit* edit) { edit->setInputMask(get_inputMask()); },
         &QmlLineEdit::inputMaskChanged);
    bind([this](QLineEdit* edit) { edit->setPlaceholderText(get_placeholder()); },
         &QmlLineEdit::placeholderChanged);
    bind([this](QLineEdit* edit) { edit->setText(get_text()); }, &QmlLineEdit::textChanged);
}

QmlTextEdit::QmlTextEdit() : QmlWrapper(WidgetType, QmlKind::TextEdit) {}

void QmlTextEdit::createObject()
{
    setTyped(new QTextEdit(getParentWidget()), true);
}

void QmlTextEdit::applyProperties()
{
    bind([this](QTextEdit* edit) { pushText(edit); }, &QmlTextEdit::textChanged);
    bind([this](QTextEdit* edit) { edit->setReadOnly(get_readOnly()); },
         &QmlTextEdit::readOnlyChanged);
    bind([this](QTextEdit* edit)
         { edit->setWordWrapMode(QTextOption::WrapMode(get_wordWrapMode())); },
         &QmlTextEdit::wordWrapModeChanged);
    bind([this](QTextEdit* edit) { edit->setPlaceholderText(get_placeholder()); },
         &QmlTextEdit::placeholderChanged);
    bind([this](QTextEdit* edit) { edit->setAcceptRichText(get_richText()); },
         &QmlTextEdit::richTextChanged);
    if (QTextEdit* edit = typed())
        connect(edit, &QTextEdit::textChanged, this, &QmlTextEdit::pullText, Qt::UniqueConnection);
}

void QmlTextEdit::pushText(QTextEdit* edit)
{
    // The text comes back here while the user types: keep the cursor where
    // it was so that the round trip does not show.
    const QTextCursor before = edit->textCursor();
    const int anchor = before.anchor();
    const int position = before.position();
    if (get_richText())
        edit->setHtml(get_text());
    else
        edit->setPlainText(get_text());
    QTextCursor cursor = edit->textCursor();
    const int end = cursor.document()->characterCount() - 1;
    cursor.setPosition(qBound(0, anchor, end));
    cursor.setPosition(qBound(0, position, end), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

void QmlTextEdit::pullText()
{
    QTextEdit* edit = typed();
    if (!edit)
        return;
    set_text(get_richText() ? edit->toHtml() : edit->toPlainText());
}
