// The program that the window-system drag test drives: the application's
// first run on the real display, which tells where to drag the pool's block
// type from and where to drop it ("drag <x> <y> <x> <y>", screen pixels),
// then waits for a real pointer to do it, checks the drop, saves a
// screenshot of the screen and ends with 0 when all held.
// Usage: PoolDropDriver <screenshot file>
#include "Bench/Testing/FirstRunWindow.h"

#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUndoStack>

#include <cstdio>
#include <cstdlib>

namespace
{

// Nothing dropped by then: the drag did not reach the view.
constexpr int DropWaitMs = 30000;

void saveScreen(const QString& path)
{
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(path))
        std::fprintf(stderr, "pool drop: cannot save %s\n", qUtf8Printable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: PoolDropDriver <screenshot file>\n");
        return 2;
    }
    const QString screenshot = QString::fromLocal8Bit(argv[1]);
    Bench::Testing::FirstRunWindow run("PoolDropDriver");
    Bench::MainWindow& window = run.window();
    window.setGeometry(0, 0, 1280, 1000);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
    {
        std::fprintf(stderr, "pool drop: the window was never shown\n");
        return 1;
    }
    QTreeView* pool = run.poolView();
    const QModelIndex row = run.draggedRow();
    if (!pool || !row.isValid())
    {
        std::fprintf(stderr, "pool drop: no pool row for %s\n", run.DraggedType);
        return 1;
    }
    pool->scrollTo(row);
    QTest::qWait(200);
    const QPoint from = pool->viewport()->mapToGlobal(pool->visualRect(row).center());
    QWidget* target = run.dropTarget();
    const QPoint at = target->rect().center();
    const QPoint to = target->mapToGlobal(at);
    const int undoCount = window.undoStack().count();
    std::printf("drag %d %d %d %d\n", from.x(), from.y(), to.x(), to.y());
    std::fflush(stdout);

    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout,
                     [&]
                     {
                         if (!run.mainFlow() || run.mainFlow()->getFilters().isEmpty())
                         {
                             if (waited.elapsed() < DropWaitMs)
                                 return;
                             std::fprintf(stderr, "pool drop: nothing was dropped\n");
                             saveScreen(screenshot);
                             // Perhaps inside a drag that never ends: no unwinding.
                             std::fflush(stderr);
                             std::_Exit(1);
                         }
                         poll.stop();
                         QTest::qWait(300); // the scene and the docks repaint
                         QStringList problems = run.checkDrop(at, undoCount);
                         for (const auto& dialog : run.presenter().presented())
                             problems << "a box showed: " + dialog.title + ": " + dialog.text;
                         saveScreen(screenshot);
                         for (const QString& problem : problems)
                             std::fprintf(stderr, "pool drop: %s\n", qUtf8Printable(problem));
                         if (problems.isEmpty())
                             std::printf("dropped %s\n", run.DraggedType);
                         std::fflush(stdout);
                         QCoreApplication::exit(problems.isEmpty() ? 0 : 1);
                     });
    poll.start(50);
    return QApplication::exec();
}
