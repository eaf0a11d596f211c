// How a document becomes widgets: build order, the property convention and
// the loader's failures.
#include "QmlTesting/QmlDocument.h"
#include "QmlTesting/RecordingElement.h"
#include "QmlWidgetsAndLayouts/QmlTextElements.h"
#include "QmlWidgetsAndLayouts/QmlWidgetsAndLayouts.h"

#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{

using QmlTesting::QmlDocument;
using QmlTesting::RecordingElement;

TEST(QmlBuildTest, ChildrenAreCompleteBeforeTheirParentTakesThem)
{
    // The type has to be known before the document is created, since the document's elements are
    // looked up by their registered names.
    RecordingElement::registerType();
    // The log is shared by the whole process, so entries of earlier tests have to go first.
    RecordingElement::log().clear();
    QmlDocument document("BuildOrder.qml");
    ASSERT_TRUE(document.isLoaded()) << document.log().join('\n').toStdString();

    // Each element is configured (its value pushed) before its children are
    // built, and complete before its parent takes it.
    const QStringList expected = {"create outer",
                                  "apply outer",
                                  "push outer 0",
                                  "create first",
                                  "apply first",
                                  "push first 0",
                                  "create leaf",
                                  "apply leaf",
                                  "push leaf 0",
                                  "ready leaf",
                                  "insert first <- leaf",
                                  "ready first",
                                  "insert outer <- first",
                                  "create second",
                                  "apply second",
                                  "push second 0",
                                  "ready second",
                                  "insert outer <- second",
                                  "ready outer"};
    // Comparing the whole list also catches a missing or repeated step. For example, first must be
    // inserted into outer before second is even created, and outer is ready only after both
    // insertions.
    EXPECT_EQ(RecordingElement::log(), expected);

    // Each widget is created in its parent element's widget.
    auto* outer = document.object<QWidget>("outer");
    // Only outer is checked for null. The log comparison above is not fatal, so the test goes on
    // even when the order was wrong.
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->parentWidget(), &document.window());
    EXPECT_EQ(document.object<QWidget>("leaf")->parentWidget(), document.object<QWidget>("first"));
    EXPECT_EQ(document.element<RecordingElement>("leaf")->getParentWidget(),
              document.object<QWidget>("first"));

    // The window's own element is ready once as well.
    EXPECT_EQ(document.root()->getObject(), &document.window());
}

TEST(QmlBuildTest, PropertiesFollowTheConvention)
{
    QmlLabel label;
    QSignalSpy changes(&label, &QmlLabel::textChanged);
    // A setter returns whether the value changed. The second "a" equals the stored one, so it
    // returns false and the spy still counts one signal.
    EXPECT_TRUE(label.set_text("a"));
    EXPECT_FALSE(label.set_text("a"));
    EXPECT_EQ(changes.count(), 1);

    // Before the build a value is only stored; after it, applied at once.
    EXPECT_EQ(label.getObject(), nullptr);
    label.build();
    ASSERT_NE(label.typed(), nullptr);
    EXPECT_EQ(label.typed()->text(), "a");
    label.set_text("b");
    EXPECT_EQ(label.typed()->text(), "b");
}

TEST(QmlBuildTest, ApplyingAgainAddsNoSecondConnection)
{
    RecordingElement element;
    element.setObjectName("r");
    // The value is set before the build and the log is cleared after it, so the pushes counted
    // below come from the two applies alone.
    element.set_value(1);
    RecordingElement::log().clear();
    element.build();
    // The build has already applied the properties once, and this call applies them a second time
    // on the same object.
    element.applyProperties();
    EXPECT_EQ(RecordingElement::log().filter("push").size(), 2) << "one push per apply";

    RecordingElement::log().clear();
    element.set_value(2);
    // A second connection from the repeated apply would show here as "push r 2" twice for one
    // change.
    EXPECT_EQ(RecordingElement::log(), QStringList{"push r 2"});
}

// Each case must leave the window as it was, with no root element and no menu, whether the loader
// reports the failure as critical or not.
TEST(QmlBuildTest, LoaderFailuresBuildNothing)
{
    const struct
    {
        const char* document;
        const char* logged; // a critical message must contain it; "" for none
    } cases[] = {
        {"MenuRoot.qml", ""},
        {"UnknownElement.qml", "Gadget is not a type"},
        {"Uncreatable.qml", "!!!"},
        {"Missing.qml", "No such file or directory"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.document);
        QmlDocument document(c.document);
        // QmlDocument has run the pending deferred deletions by now, so a rejected root and its
        // objects can no longer be found under the window.
        EXPECT_FALSE(document.isLoaded());
        EXPECT_EQ(document.root(), nullptr);
        EXPECT_TRUE(document.window().findChildren<QMenu*>().isEmpty());
        // Log entries start with their level, so this keeps the critical ones and drops warnings
        // and debug output.
        const QStringList critical = document.log().filter("critical: ");
        if (*c.logged)
        {
            // One failure gives exactly one critical message. The fatal check also keeps first()
            // below from running on an empty list.
            ASSERT_EQ(critical.size(), 1) << document.log().join('\n').toStdString();
            EXPECT_TRUE(critical.first().contains(c.logged)) << critical.first().toStdString();
        }
        else
        {
            EXPECT_TRUE(critical.isEmpty()) << critical.join('\n').toStdString();
        }
    }
}

TEST(QmlBuildTest, RegisteringTwiceIsHarmless)
{
    // Registration is called twice in a row before anything is loaded, and the document must then
    // load and set its window title as usual.
    registerQmlWidgetsAndLayouts();
    registerQmlWidgetsAndLayouts();
    QmlDocument document("CentralFrame.qml");
    EXPECT_TRUE(document.isLoaded()) << document.log().join('\n').toStdString();
    EXPECT_EQ(document.window().windowTitle(), "Frame window");
}

} // namespace
