# The precompiled headers that the block plug-ins, the GUI libraries, the
# test programs and the GUI tests reuse (qb_add_pch_host in Quillbench.cmake). Included before
# the targets that reuse them are added, since reuse names an existing target.

# What nearly every block source includes: Eigen through the engine's matrix,
# and the block, pin and property headers.
qb_add_pch_host(QbBlockPch
    HEADERS <algorithm> <cmath> <memory> <string> <vector> <Eigen/Core> <Poco/Exception.h>
            <Weft/Core/CvxMatrixXd.h> <Weft/Core/Filter.h> <Weft/Core/InputPin.h>
            <Weft/Core/OutputPin.h> <Weft/Core/ValueProperty.h> <Weft/Core/RangeProperty.h>
            <Weft/Core/CommandProperty.h> <Weft/Blocks/BlockType.h>
    LIBS WeftBlockPlugin WeftCore)

# What the GUI layer's static libraries include (qb_gui_library): Qt's
# widgets and painting, the engine's pins and properties, and the GUI core's
# panel and element headers.
qb_add_pch_host(QbGuiPch LIBRARY
    HEADERS <algorithm> <cmath> <functional> <memory> <string> <vector> <Poco/Exception.h>
            <QApplication> <QWidget> <QPainter> <QPushButton> <QLabel> <QLineEdit> <QVBoxLayout>
            <QHBoxLayout> <QGraphicsItem> <QGraphicsView> <QDir> <QFileInfo>
            <Weft/Core/CvxMatrixXd.h> <Weft/Core/InputPin.h> <Weft/Core/OutputPin.h>
            <Weft/Core/CommandProperty.h> <Weft/Core/RangeProperty.h> <Weft/Core/ValueProperty.h>
            <Bench/Project.h> <Bench/DialogPresenter.h> <Bench/PropertyElement.h>
            <Bench/PanelElement.h> <Bench/PanelBase.h> <Bench/WidgetPanelView.h>
            <Bench/TimerPanelBase.h>
    LIBS BenchCore)

if(NOT QB_BUILD_TESTS)
    return()
endif()

# What the other test programs include: GoogleTest, the standard library and
# POCO's basics.
qb_add_pch_host(QbTestPch PROGRAM
    HEADERS <algorithm> <chrono> <fstream> <functional> <map> <memory> <sstream> <string>
            <thread> <vector> <gtest/gtest.h> <Poco/Exception.h> <Poco/File.h> <Poco/Path.h>
            <Poco/TemporaryFile.h>
    LIBS GTest::gtest Poco::Foundation Threads::Threads)

# What the block families' test programs include.
qb_add_pch_host(QbBlockTestPch PROGRAM
    HEADERS <algorithm> <cmath> <memory> <optional> <string> <vector> <gtest/gtest.h>
            <Eigen/Core> <Poco/Exception.h> <Weft/Core/CvxMatrixXd.h> <Weft/Core/Filter.h>
            <Weft/Core/FilterManager.h> <Weft/Core/FlowManager.h> <BlockTest/BlockHarness.h>
            <BlockTest/OracleTable.h>
    LIBS BlockTestSupport)

# What the GUI test programs include: Qt, Qt Test, GoogleTest and the element
# model.
qb_add_pch_host(QbGuiTestPch PROGRAM
    HEADERS <memory> <string> <vector> <gtest/gtest.h> <Poco/Exception.h>
            <QApplication> <QDir> <QFile> <QTemporaryDir> <QTest> <QSignalSpy> <QUndoStack>
            <QLabel> <QPushButton> <QDockWidget> <QToolBar> <QImage> <QMimeData>
            <Bench/Project.h> <Bench/FilterManagerElement.h> <Bench/FilterElement.h>
            <Bench/FilterGroupElement.h> <Bench/RealInputPinElement.h>
            <Bench/RealOutputPinElement.h> <Bench/ExportPinElements.h> <Bench/LinkElement.h>
            <Bench/PanelPluginElement.h> <Bench/PanelElement.h> <Bench/SlideElement.h>
            <Bench/PropertyElement.h> <Bench/UndoEngine.h> <Bench/Testing/TestProject.h>
            <Bench/Testing/PinTestProject.h> <Bench/Testing/AnsweringPresenter.h>
    LIBS BenchTestSupport GTest::gtest Threads::Threads)
