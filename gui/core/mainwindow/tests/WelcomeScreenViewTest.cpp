// The welcome page as the user meets it: what it shows for the helper's
// state, and the requests its clicks and drops send.
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/WelcomeScreenHelper.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace Bench
{
namespace
{

using Request = std::pair<int, QString>;

// Each test gets a fresh helper and a freshly loaded page. A test sets state on _helper, finds
// items of the page by objectName or text, and sends real mouse or drop events to _view. What the
// page asks for comes back as actionRequested signals of the helper, which _requests records and
// requests() turns into comparable pairs.
class WelcomeScreenViewTest : public ::testing::Test
{
protected:
    // The order matters: the type, the warnings handler and the context property must be in place
    // before setSource, which loads the page and evaluates its bindings. A handler connected later
    // would miss the warnings raised while loading. The check at the end is an EXPECT because a
    // fatal googletest assertion cannot be used in a constructor.
    WelcomeScreenViewTest()
    {
        WelcomeScreenHelper::registerQmlType();
        QObject::connect(_view.engine(), &QQmlEngine::warnings,
                         [this](const QList<QQmlError>& warnings)
                         {
                             for (const QQmlError& warning : warnings)
                                 _warnings << warning.toString();
                         });
        _view.rootContext()->setContextProperty("WelcomeScreenHelper", &_helper);
        _view.setResizeMode(QQuickWidget::SizeRootObjectToView);
        _view.resize(1280, 800);
        _view.setSource(QUrl("qrc:///Bench/WelcomeScreen.qml"));
        _view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&_view));
    }

    // Every item of the page, those a repeater made included.
    QList<QQuickItem*> items() const
    {
        // Walks breadth first, with the list serving as its own queue: size() is read again on
        // each pass, so children appended here are visited too. The loop uses an index because
        // append may reallocate and invalidate iterators. The page must have loaded, since the
        // root object is dereferenced.
        QList<QQuickItem*> all{_view.rootObject()};
        for (int i = 0; i < all.size(); ++i)
            all.append(all[i]->childItems());
        return all;
    }

    // Gives the match nearest the root, or null when no item has that name. Only click() checks
    // for null, so tests that use the result directly rely on the name being there.
    QQuickItem* item(const QString& name) const
    {
        for (QQuickItem* candidate : items())
            if (candidate->objectName() == name)
                return candidate;
        return nullptr;
    }

    // The first item whose "text" property reads text.
    QQuickItem* itemWithText(const QString& text) const
    {
        // An item without a "text" property yields an invalid QVariant, which reads as an empty
        // string, so an empty search text would match such items as well.
        for (QQuickItem* candidate : items())
            if (candidate->property("text").toString() == text)
                return candidate;
        return nullptr;
    }

    void click(QQuickItem* target)
    {
        // A fatal assertion returns from click() only. The failure is recorded, but the calling
        // test carries on with its next line.
        ASSERT_NE(target, nullptr);
        // Rendering a frame lays the positioners out first.
        _view.grabFramebuffer();
        ASSERT_TRUE(target->isVisible());
        // The centre is taken in the item's own coordinates and then mapped to the scene, which
        // the view shows from its top left corner. An unscaled 100 by 40 item at scene position
        // (20, 10) is clicked at (70, 30).
        const QPointF centre = target->mapToScene(QPointF(target->width(), target->height()) / 2);
        QTest::mouseClick(&_view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    std::vector<Request> requests() const
    {
        // The spy keeps one argument list per emission, in order: the action number first, then
        // its text. Entries pile up until a test clears _requests.
        std::vector<Request> all;
        for (const QList<QVariant>& r : _requests)
            all.emplace_back(r[0].toInt(), r[1].toString());
        return all;
    }

    // Sends a drag enter and then the drop, because Qt Quick settles which item receives the drop
    // while it handles the enter. Both events point to the same mime data, which outlives them as
    // sendEvent returns only after delivery. The path need not exist; it only becomes a file URL.
    void drop(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // The middle of the 1280 by 800 view.
        const QPoint at(640, 400);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&_view, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&_view, &dropped);
    }

    // Members are destroyed in reverse order, so the declaration order counts: the page in _view
    // goes before the helper it is bound to and before _warnings, which the engine's handler
    // writes to. _requests comes after _helper because it connects to it on construction.
    WelcomeScreenHelper _helper;
    QStringList _warnings;
    QQuickWidget _view;
    QSignalSpy _requests{&_helper, &WelcomeScreenHelper::actionRequested};
};

TEST_F(WelcomeScreenViewTest, LoadsCleanlyWithNothingToShow)
{
    // Fatal, since the look-ups below need a loaded page.
    ASSERT_EQ(_view.status(), QQuickWidget::Ready);
    _helper.update_currentVersion("3.6.1");
    EXPECT_EQ(item("versionText")->property("text").toString(), "3.6.1  ");
    EXPECT_FALSE(item("updateButton")->isVisible());
    // No tutorial, no documents, and no address for any outside link.
    EXPECT_FALSE(item("tutorialButton")->isVisible());
    EXPECT_FALSE(item("referenceDocButton")->isVisible());
    EXPECT_TRUE(item("btnHwSwReq")->isVisible());
    // A link may be either absent or hidden; both count as not shown.
    for (const char* link : {"Developers forum", "Contact support", "Follow Us...", "designed by"})
    {
        QQuickItem* shown = itemWithText(link);
        EXPECT_TRUE(shown == nullptr || !shown->isVisible()) << link;
    }
    _helper.update_getStartedTutorialUrl("file:///t/getStarted.qml");
    _helper.update_referenceDocUrl("file:///d/ref.html");
    EXPECT_TRUE(item("tutorialButton")->isVisible());
    click(item("tutorialButton"));
    click(item("referenceDocButton"));
    EXPECT_EQ(requests(), (std::vector<Request>{
                              {WelcomeScreenHelper::StartTutorial, "file:///t/getStarted.qml"},
                              {WelcomeScreenHelper::OpenDocument, "file:///d/ref.html"}}));
    EXPECT_TRUE(_warnings.isEmpty()) << _warnings.join("\n").toStdString();
}

TEST_F(WelcomeScreenViewTest, UpdateButtonFollowsTheUpdateState)
{
    // One state of the helper and what the button must then show and send. The function member
    // accepts a plain setter of the helper as well as a lambda, for states that also need a
    // progress value.
    struct Case
    {
        const char* name;
        std::function<void(WelcomeScreenHelper&)> state;
        QString label;
        int request; // -1: a click asks for nothing
    };
    // The rows run in order on one helper, so each also checks the change from the state before
    // it. The label rounds progress to a whole percent: 41.6 shows as 42% and 7.2 as 7%.
    const Case cases[] = {
        {"failed", &WelcomeScreenHelper::setDownloadFailed,
         "Download has failed.\n(click to retry)", WelcomeScreenHelper::RestartDownload},
        {"update downloading",
         [](WelcomeScreenHelper& h)
         {
             h.setUpdateDownloading();
             h.update_downloadProgress(41.6f);
         },
         "Update available\n(downloading 42%)", -1},
        {"update installable", &WelcomeScreenHelper::setUpdateInstallable,
         "Update downloaded\n(click to install)", WelcomeScreenHelper::InstallUpdate},
        {"new version downloading",
         [](WelcomeScreenHelper& h)
         {
             h.setNewVersionDownloading();
             h.update_downloadProgress(7.2f);
         },
         "New version available\n(downloading 7%)", -1},
        {"new version installable", &WelcomeScreenHelper::setNewVersionInstallable,
         "New version downloaded\n(click to install)", WelcomeScreenHelper::InstallNewVersion},
        {"retrying", &WelcomeScreenHelper::setDownloadRetrying, "Retrying download...", -1},
    };
    QQuickItem* button = item("updateButton");
    for (const Case& c : cases)
    {
        _requests.clear();
        c.state(_helper);
        EXPECT_EQ(button->property("text").toString(), c.label) << c.name;
        // click() requires a visible button, so states that ask for nothing must still show it.
        click(button);
        const std::vector<Request> expected =
            c.request < 0 ? std::vector<Request>{} : std::vector<Request>{{c.request, ""}};
        EXPECT_EQ(requests(), expected) << c.name;
    }
    _helper.refreshUpdateState(false, false, false);
    EXPECT_FALSE(button->isVisible());
}

TEST_F(WelcomeScreenViewTest, ClickOnAFailedDownloadShowsTheRetry)
{
    // What the main window does with the request.
    QObject::connect(&_helper, &WelcomeScreenHelper::actionRequested,
                     [this](int action)
                     {
                         if (action == WelcomeScreenHelper::RestartDownload)
                             _helper.setDownloadRetrying();
                     });
    _helper.setDownloadFailed();
    click(item("updateButton"));
    EXPECT_EQ(item("updateButton")->property("text").toString(), "Retrying download...");
}

TEST_F(WelcomeScreenViewTest, ClicksAskForTheirActions)
{
    QTemporaryDir folder;
    const QString chosen = folder.filePath("chosen.flow");
    // The temporary QFile closes at the end of the statement and leaves an empty file behind for
    // the dialog's answer to name.
    QFile(chosen).open(QIODevice::WriteOnly);
    _helper.update_templatesList({QVariantMap{{"title", "My Board"}, {"filePath", "/t/b.flow"}}});
    _helper.update_mruList({QVariantMap{{"title", "last"}, {"filePath", "/r/last.flow"}}});
    _helper.update_samplesList({QVariantMap{
        {"title", "Sample"}, {"level", 2}, {"description", "d"}, {"filePath", "/s/s.flow"}}});
    // Stands in for the user in the file dialog. The two answers match the two browseButton rows
    // below in order: the first picks the file, the second cancels. Moving those rows means moving
    // the answers.
    Testing::AnsweringPresenter presenter;
    presenter.answerFile(chosen);
    presenter.answerReject();

    struct Case
    {
        const char* item;
        std::vector<Request> expected;
    };
    // Item names follow the data set above: the title "My Board" gives template_my_board, while
    // recent files and samples are numbered from 0.
    const Case cases[] = {
        {"emptyFlowButton", {{WelcomeScreenHelper::NewFile, ""}}},
        {"template_my_board", {{WelcomeScreenHelper::ImportFile, "/t/b.flow"}}},
        {"recent_0", {{WelcomeScreenHelper::OpenFile, "/r/last.flow"}}},
        {"sample_0", {{WelcomeScreenHelper::ImportFile, "/s/s.flow"}}},
        {"browseButton", {{WelcomeScreenHelper::OpenFile, chosen}}},
        {"browseButton", {}}, // the file dialog cancelled
        {"hideButton", {{WelcomeScreenHelper::HideWelcomeScreen, ""}}},
    };
    for (const Case& c : cases)
    {
        _requests.clear();
        click(item(c.item));
        EXPECT_EQ(requests(), c.expected) << c.item;
    }
}

TEST_F(WelcomeScreenViewTest, OnlyDroppedFlowFilesAreOpened)
{
    // The suffix is matched by case, so .FLOW is ignored. The spy is not cleared between the
    // drops, so the last check also proves that the first one sent nothing.
    drop("/p/x.FLOW");
    EXPECT_EQ(requests(), std::vector<Request>{});
    drop("/p/x.flow");
    EXPECT_EQ(requests(), (std::vector<Request>{{WelcomeScreenHelper::OpenFile, "/p/x.flow"}}));
}

TEST_F(WelcomeScreenViewTest, TemplatesAndTheGuideButtonAreRegisteredByName)
{
    // The name is the title in lower case with each run of white space turned into one underscore,
    // so the double blank and the tab both give a single one.
    _helper.update_templatesList({QVariantMap{{"title", "My  Board\tTwo"}, {"filePath", "/a"}}});
    const QVariantMap names = _helper.get_objectsByName();
    // keys() of a QVariantMap is sorted, so the expected lists must be in alphabetical order.
    EXPECT_EQ(names.keys(),
              QStringList({"btnHwSwReq", "layoutTemplates", "template_my_board_two"}));
    EXPECT_EQ(names.value("template_my_board_two").value<QObject*>(),
              item("template_my_board_two"));
    EXPECT_EQ(names.value("layoutTemplates").value<QObject*>(), item("layoutTemplates"));
    // A list replaced takes the old names along: no lookup finds a dead item.
    _helper.update_templatesList({QVariantMap{{"title", "Other"}, {"filePath", "/b"}}});
    EXPECT_EQ(_helper.get_objectsByName().keys(),
              QStringList({"btnHwSwReq", "layoutTemplates", "template_other"}));
}

TEST_F(WelcomeScreenViewTest, NamesAndDescriptionsShowAsPlainText)
{
    const QString marked = "<b>bold</b>";
    _helper.update_templatesList({QVariantMap{{"title", marked}, {"filePath", "/a"}}});
    _helper.update_mruList({QVariantMap{{"title", marked}, {"filePath", "/b"}}});
    _helper.update_samplesList({QVariantMap{
        {"title", marked}, {"level", 9}, {"description", marked}, {"filePath", "/c"}}});
    const QList<QQuickItem*> shown = [this, &marked]
    {
        // Filters by class name because QQuickText is private to Qt. This leaves out other items
        // that carry the same text property, such as a control around its label.
        QList<QQuickItem*> texts;
        for (QQuickItem* candidate : items())
            if (candidate->inherits("QQuickText") &&
                candidate->property("text").toString() == marked)
                texts << candidate;
        return texts;
    }();
    // Four texts: the template's title, the recent file's title, and the sample's title and
    // description. The count is fatal because the loop below would pass on an empty list.
    ASSERT_EQ(shown.size(), 4);
    for (QQuickItem* text : shown)
        EXPECT_EQ(text->property("textFormat").toInt(), 0 /* Text.PlainText */);
    // Level 9 shows nine stars.
    EXPECT_EQ(item("sample_0")->findChild<QObject*>("stars")->property("count").toInt(), 9);
}

// Fills the page with sample data and saves a picture of it. Nothing is compared with a stored
// image: the test passes when the file is written and the page raised no warnings.
TEST_F(WelcomeScreenViewTest, Screenshot)
{
    _helper.update_currentVersion("3.6.1");
    _helper.update_getStartedTutorialUrl("file:///t.qml");
    _helper.update_referenceDocUrl("file:///r.html");
    _helper.update_goFurtherDocUrl("file:///f.html");
    _helper.setUpdateDownloading();
    _helper.update_downloadProgress(64);
    QVariantList templates, recent, samples;
    for (const char* title : {"Blank board", "Motion sensing", "Sensor fusion"})
        templates << QVariantMap{{"title", title}, {"filePath", "/t"}};
    for (const char* title : {"walk-detection", "tilt", "my first flow"})
        recent << QVariantMap{{"title", title}, {"filePath", "/r"}};
    for (int level = 0; level < 6; ++level)
        samples << QVariantMap{{"title", QString("Sample %1").arg(level)},
                               {"level", level},
                               {"description", "Reads the accelerometer, filters the signal and "
                                               "shows the result on a slide."},
                               {"filePath", "/s"}};
    _helper.update_templatesList(templates);
    _helper.update_mruList(recent);
    _helper.update_samplesList(samples);
    // Runs the event loop for a moment so that pending layout work is done before the frame is
    // taken.
    QTest::qWait(50);
    // Saving an image does not create missing folders; mkpath also succeeds when the folder is
    // already there.
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(_view.grabFramebuffer().save(SCREENSHOT_FOLDER "/welcome-screen.png"));
    EXPECT_TRUE(_warnings.isEmpty()) << _warnings.join("\n").toStdString();
}

} // namespace
} // namespace Bench
