// Text elements: Label, LineEdit and TextEdit. Only TextEdit follows the
// user's typing; a LineEdit's text is pushed to the widget and stays as the
// document set it.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlWrapper.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

// The setters only store and signal; the widget gets text and openExternalLinks through
// applyProperties(), which build() calls once the label exists.
class BENCH_CORE_API QmlLabel : public QmlWrapper<QLabel>
{
    Q_OBJECT
    QB_QML_PROPERTY(QString, text, QString())
    QB_QML_PROPERTY(bool, openExternalLinks, false)

public:
    QmlLabel();
    void applyProperties() override;

protected:
    // Has to hand the label to setTyped(): object() calls this whenever no object is stored, so
    // otherwise each call would create again.
    void createObject() override;
};

class BENCH_CORE_API QmlLineEdit : public QmlWrapper<QLineEdit>
{
    Q_OBJECT
    QB_QML_PROPERTY(bool, readOnly, false)
    QB_QML_PROPERTY(bool, clearButton, false)
    QB_QML_PROPERTY(int, alignment, Qt::AlignLeft | Qt::AlignVCenter)
    QB_QML_PROPERTY(int, echoMode, QLineEdit::Normal)
    QB_QML_PROPERTY(int, maxLength, 32767)
    QB_QML_PROPERTY(QString, text, QString())
    QB_QML_PROPERTY(QString, inputMask, QString())
    QB_QML_PROPERTY(QString, placeholder, QString())

public:
    // Same numbers as QLineEdit::EchoMode, so a document can assign a name to the int property
    // echoMode without translation.
    enum EchoModes
    {
        Normal = QLineEdit::Normal,
        NoEcho = QLineEdit::NoEcho,
        Password = QLineEdit::Password,
        PasswordEchoOnEdit = QLineEdit::PasswordEchoOnEdit
    };
    Q_ENUM(EchoModes)
    enum Alignments
    {
        // These are bits and can be combined: Right with VCenter is 0x02 | 0x80 = 0x82, and the
        // default of alignment, Left with VCenter, is 0x81.
        Top = Qt::AlignTop,
        Left = Qt::AlignLeft,
        Right = Qt::AlignRight,
        Bottom = Qt::AlignBottom,
        HCenter = Qt::AlignHCenter,
        VCenter = Qt::AlignVCenter
    };
    Q_ENUM(Alignments)

    QmlLineEdit();
    void applyProperties() override;

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlTextEdit : public QmlWrapper<QTextEdit>
{
    Q_OBJECT
    QB_QML_PROPERTY(bool, readOnly, false)
    QB_QML_PROPERTY(bool, richText, true)
    QB_QML_PROPERTY(int, wordWrapMode, QTextOption::WrapAtWordBoundaryOrAnywhere)
    QB_QML_PROPERTY(QString, text, QString())
    QB_QML_PROPERTY(QString, placeholder, QString())

public:
    // The QTextOption numbers 0, 1, 3 and 4; its ManualWrap, 2, has no name here.
    enum WrapModes
    {
        NoWrap = QTextOption::NoWrap,
        WordWrap = QTextOption::WordWrap,
        WrapAnywhere = QTextOption::WrapAnywhere,
        WrapAtWordBoundaryOrAnywhere = QTextOption::WrapAtWordBoundaryOrAnywhere
    };
    Q_ENUM(WrapModes)

    QmlTextEdit();
    void applyProperties() override;

protected:
    void createObject() override;

private:
    // Text as HTML or plain, as richText says.
    void pushText(QTextEdit* edit);
    // The way back from pushText, from the editor into text; set_text signals only when the text
    // differs from the stored one.
    void pullText();
};
