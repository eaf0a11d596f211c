// The user's changes coming back into the elements' properties.
#include "QmlTesting/QmlDocument.h"
#include "QmlWidgetsAndLayouts/QmlButtonElements.h"
#include "QmlWidgetsAndLayouts/QmlItemElements.h"
#include "QmlWidgetsAndLayouts/QmlMenuElements.h"
#include "QmlWidgetsAndLayouts/QmlRangeElements.h"
#include "QmlWidgetsAndLayouts/QmlTextElements.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace
{

using QmlTesting::QmlDocument;

// Shows the loaded window for real, because the tests send mouse and key events to its widgets.
class QmlFeedbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _document = std::make_unique<QmlDocument>(
            "Feedback.qml", [this](QQmlEngine& engine)
            { engine.rootContext()->setContextProperty("fruits", &_fruits); });
        ASSERT_TRUE(_document->isLoaded()) << _document->log().join('\n').toStdString();
        _document->window().show();
        // Waits until the window system has exposed the window, and gives up with a failure if
        // that does not happen in time.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_document->window()));
    }

    // Destroyed after _document, which is declared below it, so the combo boxes lose their model
    // only once they are gone.
    QStringListModel _fruits{QStringList{"apple", "pear", "plum"}};
    std::unique_ptr<QmlDocument> _document;
};

TEST_F(QmlFeedbackTest, ClicksSetTheValueOnce)
{
    auto* check = _document->element<QmlCheckBox>("check");
    QSignalSpy checkChanges(check, &QmlCheckBox::valueChanged);
    QStyleOptionButton option;
    // Copies the check box's size and state into the option, from which the style works out the
    // rectangle below.
    option.initFrom(check->typed());
    const QPoint box = check->typed()
                           ->style()
                           ->subElementRect(QStyle::SE_CheckBoxClickRect, &option, check->typed())
                           .center();
    // The clickable part of a check box depends on the style and need not cover the widget's
    // centre, where mouseClick would press by default.
    QTest::mouseClick(check->typed(), Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_TRUE(check->get_value());
    // The widget's change sets the property, and the property is bound to the widget. The round
    // trip must end there and not emit a second time.
    EXPECT_EQ(checkChanges.count(), 1);
    // And the other way: the property checks the box.
    check->set_value(false);
    EXPECT_FALSE(check->typed()->isChecked());

    auto* toggle = _document->element<QmlAction>("toggle");
    ASSERT_TRUE(toggle->typed()->isChecked()) << "checked applies once the action is checkable";
    QSignalSpy actionChanges(toggle, &QmlAction::checkedChanged);
    QSignalSpy triggered(toggle, &QmlAction::triggered);
    // A tool bar makes its own button for an action, and clicking that button toggles the action
    // as a user would.
    QWidget* button = _document->object<QToolBar>("tools")->widgetForAction(toggle->typed());
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // The action starts checked, so one click leaves it unchecked, with one change and one
    // trigger.
    EXPECT_FALSE(toggle->get_checked());
    EXPECT_EQ(actionChanges.count(), 1);
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(QmlFeedbackTest, ComboBoxSelectionByIndexOrText)
{
    const struct
    {
        const char* name;
        int index;
        const char* text;
    } cases[] = {
        {"byIndex", 2, "plum"}, // the index wins over another item's text
        {"byText", 1, "pear"},  // without an index the text chooses
    };
    for (const auto& c : cases)
    {
        auto* combo = _document->element<QmlComboBox>(c.name);
        EXPECT_EQ(combo->typed()->currentIndex(), c.index) << c.name;
        // The widget and both properties must agree, so choosing by text also fills in the index,
        // and choosing by index the text.
        EXPECT_EQ(combo->get_currentIndex(), c.index) << c.name;
        EXPECT_EQ(combo->get_currentText(), c.text) << c.name;
    }
    // The user's choice comes back too.
    auto* combo = _document->element<QmlComboBox>("byText");
    // The box stands at 1, so going to 0 is a real change. QComboBox signals no change when the
    // index stays the same.
    combo->typed()->setCurrentIndex(0);
    EXPECT_EQ(combo->get_currentIndex(), 0);
    EXPECT_EQ(combo->get_currentText(), "apple");
}

TEST_F(QmlFeedbackTest, TypingUpdatesATextEditButNotALineEdit)
{
    auto* edit = _document->element<QmlTextEdit>("plainEdit");
    QTextCursor cursor = edit->typed()->textCursor();
    cursor.setPosition(2);
    edit->typed()->setTextCursor(cursor);
    QSignalSpy textChanges(edit, &QmlTextEdit::textChanged);
    // One key event goes out per character, so the text passes through "heXllo" to "heXYllo" and
    // changes twice.
    QTest::keyClicks(edit->typed(), "XY");
    EXPECT_EQ(edit->get_text(), "heXYllo") << "plain text while richText is false";
    EXPECT_EQ(textChanges.count(), 2);
    // The cursor began at 2 and moved past two letters. Setting the whole text again from the
    // property would have sent it back to the start.
    EXPECT_EQ(edit->typed()->textCursor().position(), 4) << "the cursor stays where typing left it";
    EXPECT_EQ(edit->typed()->toPlainText(), "heXYllo");

    auto* line = _document->element<QmlLineEdit>("line");
    line->typed()->setCursorPosition(3);
    QTest::keyClicks(line->typed(), "d");
    EXPECT_EQ(line->typed()->text(), "abcd");
    // A line edit's property keeps the value it was given: the widget reads "abcd" and the element
    // still "abc".
    EXPECT_EQ(line->get_text(), "abc");
}

// A Qt spin box or slider starts with a maximum of 99 and a progress bar with 100. Were the value
// applied before the range, 500 would become 99 and 150 would become 99 or 100.
TEST_F(QmlFeedbackTest, RangesComeBeforeTheValue)
{
    const struct
    {
        const char* name;
        int value;
    } cases[] = {
        {"inRange", 500},     // kept: inside the document's own range
        {"outOfRange", 1000}, // clamped by the widget and fed back
    };
    for (const auto& c : cases)
    {
        auto* spin = _document->element<QmlSpinBox>(c.name);
        EXPECT_EQ(spin->typed()->value(), c.value) << c.name;
        EXPECT_EQ(spin->get_value(), c.value) << c.name;
    }
    auto* slider = _document->element<QmlSlider>("slider");
    EXPECT_EQ(slider->typed()->value(), 150);
    auto* progress = _document->element<QmlProgressBar>("progress");
    EXPECT_EQ(progress->typed()->value(), 150);

    // A later value outside the range: clamped, fed back, even when the
    // widget's value does not change.
    auto* spin = _document->element<QmlSpinBox>("outOfRange");
    // The box already holds 1000, so clamping 5000 gives 1000 again and QSpinBox emits no signal.
    // The element therefore cannot rely on that signal to correct its own value.
    spin->set_value(5000);
    EXPECT_EQ(spin->get_value(), 1000);
    EXPECT_EQ(spin->typed()->value(), 1000);
    spin->set_maximum(10);
    EXPECT_EQ(spin->get_value(), 10) << "a narrower range clamps the value";

    // The user's steps come back.
    QSignalSpy sliderChanges(slider, &QmlSlider::valueChanged);
    // Moves the slider the way an arrow key does, by one single step, from 150 to 151.
    slider->typed()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(slider->get_value(), 151);
    EXPECT_EQ(sliderChanges.count(), 1);
}

} // namespace
