// The Script panel's widget view driven as a user drives it, with the real
// Lua engine: the editor and label each Type shows, one script run per edit,
// what changes from outside echo, the matrix editor answered without a modal
// wait, and the "Error" box of a failing edit. Screenshots of every Type.
#include "ScriptPanelsFixture.h"

#include "Bench/ScriptPanel.h"
#include "Bench/ScriptWidget.h"
#include "Bench/ScriptWidgetPanelView.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/WidgetPanelView.h"

#include "QtUtil/DialogMatrixEditor.h"

#include "Weft/Core/PropertyBag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace Bench
{
namespace
{

using Names = std::vector<std::string>;

// All tests work on one panel "p" and its one widget view. They change the panel through set() or
// act on the editors, then compare the stored Value with the lines the script printed. The panel
// comes from the fixture's addPanel(), which holds its timer, so no tick adds lines of its own.
class ScriptWidgetPanelViewTest : public Testing::ScriptPanelsFixture
{
protected:
    ScriptWidgetPanelViewTest()
    {
        element = addPanel("Script", "p");
        panel = dynamic_cast<ScriptPanel*>(element->getInternalPanel());
        set("Script", "_G.runs = (_G.runs or 0) + 1\nprint(tostring(getValue()))");
        set("Width", "160");
        set("Height", "70");
        view.reset(panel->createWidgetView());
        view->update(PanelBase::AllChanged);
        widget = view->getWidget();
        // Direct children only, because a spin box has a line edit inside it that a recursive
        // search would find as well.
        const auto edits = widget->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        const auto buttons = widget->findChildren<QPushButton*>();
        // Buttons and line edits are told apart by their position among the children, so a new
        // order in the widget swaps them here. value() gives null for a missing one, which the
        // first test checks.
        runButton = buttons.value(0);
        matrixButton = buttons.value(1);
        stringEditor = edits.value(0);
        doubleEditor = edits.value(1);
        integerEditor = widget->findChild<QSpinBox*>();
        booleanEditor = widget->findChild<QCheckBox*>();
        enumEditor = widget->findChild<QComboBox*>();
        label = widget->findChild<QLabel*>();
    }

    void set(const std::string& name, const std::string& value)
    {
        panel->properties().get(name).deSerialize(value);
    }
    std::string get(const std::string& name) const
    {
        return panel->properties().get(name).serialize();
    }
    void setType(ScriptPanel::InputType type) { set("Type", std::to_string(int(type))); }

    // The editor in view, or null.
    QWidget* shownEditor() const
    {
        // isHidden() tells whether the editor itself was hidden, whereas isVisible() is also false
        // while the parent widget is not on the screen.
        QWidget* shown = nullptr;
        for (QWidget* editor :
             {static_cast<QWidget*>(runButton), static_cast<QWidget*>(stringEditor),
              static_cast<QWidget*>(doubleEditor), static_cast<QWidget*>(integerEditor),
              static_cast<QWidget*>(booleanEditor), static_cast<QWidget*>(enumEditor),
              static_cast<QWidget*>(matrixButton)})
            if (!editor->isHidden())
            {
                // Reports the second editor and goes on; the last one found is returned.
                EXPECT_EQ(shown, nullptr) << "two editors shown";
                shown = editor;
            }
        return shown;
    }

    PanelElement* element = nullptr;
    ScriptPanel* panel = nullptr;
    // Destroyed before the base fixture and its project, so the view is gone before the panel it
    // shows.
    std::unique_ptr<WidgetPanelView> view;
    QWidget* widget = nullptr;
    QPushButton* runButton = nullptr;
    QPushButton* matrixButton = nullptr;
    QLineEdit* stringEditor = nullptr;
    QLineEdit* doubleEditor = nullptr;
    QSpinBox* integerEditor = nullptr;
    QCheckBox* booleanEditor = nullptr;
    QComboBox* enumEditor = nullptr;
    QLabel* label = nullptr;
    Testing::AnsweringPresenter presenter;
};

TEST_F(ScriptWidgetPanelViewTest, EachTypeShowsItsEditorAndPlacesTheLabel)
{
    // Must come before the first shownEditor(), which dereferences the editors.
    ASSERT_TRUE(runButton && matrixButton && stringEditor && doubleEditor && integerEditor &&
                booleanEditor && enumEditor && label);
    EXPECT_STREQ(widget->metaObject()->className(), "Bench::ScriptWidget");
    set("Label", "Gain");
    struct Case
    {
        ScriptPanel::InputType type;
        QWidget* editor;
        bool labelShown;
        Qt::Alignment alignment;
    };
    // Button, Boolean and Matrix carry the label's text on the editor itself, so the separate
    // label is hidden for them. Without an editor the label is centred; above an editor it sits at
    // the top left.
    const Case cases[] = {
        {ScriptPanel::None, nullptr, true, Qt::AlignCenter},
        {ScriptPanel::Button, runButton, false, {}},
        {ScriptPanel::String, stringEditor, true, Qt::AlignTop | Qt::AlignLeft},
        {ScriptPanel::Double, doubleEditor, true, Qt::AlignTop | Qt::AlignLeft},
        {ScriptPanel::Integer, integerEditor, true, Qt::AlignTop | Qt::AlignLeft},
        {ScriptPanel::Boolean, booleanEditor, false, {}},
        {ScriptPanel::Enumeration, enumEditor, true, Qt::AlignTop | Qt::AlignLeft},
        {ScriptPanel::Timer, nullptr, true, Qt::AlignCenter},
        {ScriptPanel::Matrix, matrixButton, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.type));
        setType(c.type);
        EXPECT_EQ(shownEditor(), c.editor);
        EXPECT_EQ(!label->isHidden(), c.labelShown);
        if (c.labelShown)
        {
            EXPECT_EQ(label->text(), "Gain");
            EXPECT_EQ(label->alignment(), c.alignment);
        }
        Testing::saveScreenshot(widget, QString("ScriptPanel-%1").arg(int(c.type)));
    }
    EXPECT_EQ(runButton->text(), "Gain");
    EXPECT_EQ(booleanEditor->text(), "Gain");
    EXPECT_EQ(matrixButton->text(), "Gain");

    // An empty Label: an empty button, no label.
    set("Label", "");
    setType(ScriptPanel::Button);
    EXPECT_EQ(shownEditor(), runButton);
    EXPECT_EQ(runButton->text(), "");
    EXPECT_TRUE(label->isHidden());
    setType(ScriptPanel::None);
    EXPECT_TRUE(label->isHidden());
    // Nothing has been taken from the printed lines before, so this covers the building of the
    // view and all the type changes above.
    EXPECT_TRUE(takePrinted().empty()) << "showing runs no script";
}

TEST_F(ScriptWidgetPanelViewTest, EachUserEditSetsValueAndRunsTheScriptOnce)
{
    setType(ScriptPanel::Button);
    takePrinted();
    // A Button has no Value, so getValue() gives nil, but the click still runs the script.
    QTest::mouseClick(runButton, Qt::LeftButton);
    EXPECT_EQ(takePrinted(), Names{"nil"}) << lastError();

    setType(ScriptPanel::String);
    QTest::keyClicks(stringEditor, "abc");
    // Three characters were typed, yet one line is expected: the edit counts when Return ends it,
    // not at each key.
    QTest::keyClick(stringEditor, Qt::Key_Return);
    EXPECT_EQ(get("Value"), "abc");
    EXPECT_EQ(takePrinted(), Names{"abc"}) << lastError();

    setType(ScriptPanel::Integer);
    takePrinted();
    // One step up from the initial 0.
    QTest::keyClick(integerEditor, Qt::Key_Up);
    EXPECT_EQ(get("Value"), "1");
    EXPECT_EQ(takePrinted(), Names{"1"}) << lastError();

    setType(ScriptPanel::Boolean);
    takePrinted();
    QTest::mouseClick(booleanEditor, Qt::LeftButton);
    EXPECT_EQ(get("Value"), "1");
    EXPECT_EQ(takePrinted(), Names{"true"}) << lastError();

    setType(ScriptPanel::Enumeration);
    set("Default", "0 \"a\" \"b\"");
    // Setting Default replaces the entries in the combo box, and the silence that follows shows
    // that this is not taken for a user's choice.
    EXPECT_EQ(enumEditor->count(), 2);
    EXPECT_TRUE(takePrinted().empty()) << "refilling the combo box runs nothing";
    QTest::keyClick(enumEditor, Qt::Key_Down);
    EXPECT_EQ(get("Value"), "1 \"a\" \"b\"");
    EXPECT_EQ(takePrinted(), Names{"1"}) << lastError();
    set("Default", "1 \"x\" \"y\" \"z\"");
    EXPECT_EQ(enumEditor->count(), 3);
    // The selection follows the index in the new default, again without a run.
    EXPECT_EQ(enumEditor->currentIndex(), 1);
    EXPECT_TRUE(takePrinted().empty());
}

TEST_F(ScriptWidgetPanelViewTest, DoubleEditorStoresWhatItReadsExactly)
{
    setType(ScriptPanel::Double);
    set("Script", "print(string.format('%.17g', getValue()))");
    struct Case
    {
        const char* text;
        double value;
    };
    // The second text reads back as exactly the double that 0.1 + 0.2 gives. A lone minus sign is
    // no number and is stored as 0, and the script still runs.
    const Case cases[] = {{"1e-300", 1e-300},
                          {"0.30000000000000004", 0.1 + 0.2},
                          {"1234567.89", 1234567.89},
                          {"-", 0.0}};
    for (const Case& c : cases)
    {
        takePrinted();
        doubleEditor->setText(c.text);
        // setText() does not emit editingFinished, so the slot is called by hand.
        dynamic_cast<ScriptWidgetPanelView*>(view.get())->onDoubleValueChanged();
        // Compared with ==, without a tolerance, because the stored double must be the very one
        // the text stands for.
        EXPECT_EQ(panel->values().real.value.get(), c.value) << c.text;
        EXPECT_EQ(takePrinted(), Names{Testing::exactText(c.value)}) << lastError();
    }
    // The editor shows the shortest text that reads back the same.
    set("Default", "0.1");
    // 0.1 and not 0.10000000000000001, although both read back as the same double.
    EXPECT_EQ(doubleEditor->text(), "0.1");
}

TEST_F(ScriptWidgetPanelViewTest, IntegerChangedOutsideReachesTheSpinBoxAndRunsOnceMore)
{
    setType(ScriptPanel::Integer);
    takePrinted();
    set("Default", "41");
    EXPECT_EQ(integerEditor->value(), 41);
    // The new Default becomes the Value and moves the spin box, which leads to one run. The combo
    // box behaves differently: refilling it runs nothing.
    EXPECT_EQ(takePrinted(), Names{"41"}) << lastError();
    panel->values().integer.value.set(41);
    EXPECT_TRUE(takePrinted().empty()) << "no change, no echo";
}

TEST_F(ScriptWidgetPanelViewTest, MatrixEditorAnsweredOrCancelledRunsTheScript)
{
    setType(ScriptPanel::Matrix);
    set("Script", "local m = getValue()\nprint(m:rows() .. 'x' .. m:cols() .. ':' .. m:get(0, 0))");
    // This stands in for the user once the dialog is presented. From the initial 1x1 matrix it
    // goes to two rows and then fills in the identity, which for 2x1 is 1 over 0. The stored text
    // is therefore "2 1 1 0": rows, columns, elements.
    presenter.answer(
        [](QDialog& dialog)
        {
            auto& editor = dynamic_cast<QtUtil::DialogMatrixEditor&>(dialog);
            editor.onRowNbrChanged(2);
            editor.onSetIdClicked();
            editor.onOkClicked();
            return dialog.result();
        });
    takePrinted();
    QTest::mouseClick(matrixButton, Qt::LeftButton);
    EXPECT_EQ(get("Value"), "2 1 1 0");
    EXPECT_EQ(takePrinted(), Names{"2x1:1"}) << lastError();

    // Cancelling leaves the Value as it was, but the script runs once more on it.
    presenter.answerReject();
    QTest::mouseClick(matrixButton, Qt::LeftButton);
    EXPECT_EQ(get("Value"), "2 1 1 0");
    EXPECT_EQ(takePrinted(), Names{"2x1:1"}) << lastError();
    // Checked before the list is indexed: one dialog for the accepted edit and one for the
    // cancelled one.
    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_EQ(presenter.presented()[0].parent, nullptr);
}

TEST_F(ScriptWidgetPanelViewTest, FailingEditShowsOneErrorBoxAndTheViewStaysUsable)
{
    setType(ScriptPanel::String);
    // Locks the property, so that storing the edited text throws.
    panel->values().string.value.setIsWritable(false);
    takePrinted();
    // Text that looks like markup: it must be stored and printed literally once the edit succeeds.
    stringEditor->setText("<b>refused</b>");
    emit stringEditor->editingFinished();
    ASSERT_EQ(presenter.presented().size(), 1u);
    const Testing::PresentedDialog& box = presenter.presented()[0];
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.text, "No permission: Property 'Value' is not writable");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.textFormat, Qt::PlainText);
    EXPECT_EQ(box.parent, widget);
    // The failed edit ends before the script, so the script does not run on the old value.
    EXPECT_TRUE(takePrinted().empty());

    panel->values().string.value.setIsWritable(true);
    // The editor still holds the refused text, so ending the edit again is enough to store it. The
    // box count at the end stays at one, the one from the failure.
    emit stringEditor->editingFinished();
    EXPECT_EQ(get("Value"), "<b>refused</b>");
    EXPECT_EQ(takePrinted(), Names{"<b>refused</b>"}) << lastError();
    EXPECT_EQ(presenter.presented().size(), 1u);
}

} // namespace
} // namespace Bench
