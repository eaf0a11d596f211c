// The slide show window's bars, placed by hand, and the letterbox of the slide.
#include "Bench/SlideView.h"
#include "Bench/SlideViewerDialog.h"
#include "Bench/SlideViewerScene.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace Bench
{

namespace
{

// The bar must already have a layout, since the button is added to it without a check.
QPushButton* addButton(QWidget* bar, const char* icon, const QString& tooltip)
{
    auto* button = new QPushButton(QIcon(icon), QString(), bar);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setToolTip(tooltip);
    bar->layout()->addWidget(button);
    return button;
}

} // namespace

// Without this call _pNavigationBar stays null, which sizeHint() and resizeEvent() take as "no
// bar".
void SlideViewerDialog::initNavigationBar()
{
    _pNavigationBar = new QWidget(this);
    _pNavigationBar->setObjectName("navbar");
    auto* layout = new QHBoxLayout(_pNavigationBar);
    layout->setContentsMargins(0, 0, 0, 0);
    // The leading stretch takes up the spare width and pushes the buttons to the right edge.
    layout->addStretch();
    QPushButton* fullScreen = addButton(_pNavigationBar, ":/Bench/Fit", tr("Full Screen Mode"));
    QPushButton* help = addButton(_pNavigationBar, ":/Bench/Help", tr("Show help"));
    QPushButton* previous = addButton(_pNavigationBar, ":/Bench/Previous", tr("Previous Slide"));
    previous->setShortcut(Qt::CTRL + Qt::Key_Left);
    QPushButton* next = addButton(_pNavigationBar, ":/Bench/Next", tr("Next Slide"));
    next->setShortcut(Qt::CTRL + Qt::Key_Right);
    QPushButton* closeButton = addButton(_pNavigationBar, ":/Bench/Close", tr("Close demo"));
    connect(fullScreen, &QPushButton::clicked, this, &SlideViewerDialog::onFullScreenClicked);
    connect(help, &QPushButton::clicked, this, &SlideViewerDialog::showHelp);
    connect(previous, &QPushButton::clicked, this, &SlideViewerDialog::gotoPreviousSlide);
    connect(next, &QPushButton::clicked, this, &SlideViewerDialog::gotoNextSlide);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // The bar isn't in a layout of the window, so it needs a real height now: sizeHint() and
    // resizeEvent() read height() directly.
    _pNavigationBar->adjustSize();
}

// The classic mode creates a bar with progress, slide number and message; the minimal mode creates
// the message label alone and leaves _pStatusBar null, which is how the other methods tell the two
// apart.
void SlideViewerDialog::initStatusBar(Project::StatusBarMode mode)
{
    if (mode == Project::ClassicStatusBar)
    {
        auto* bar = new QStatusBar(this);
        bar->setObjectName("statusBar");
        bar->setAutoFillBackground(true);
        bar->setSizeGripEnabled(false);
        _pProgressBar = new QProgressBar(bar);
        _pProgressBar->setMaximumSize(150, 20);
        _pProgressBar->setTextVisible(false);
        bar->addPermanentWidget(_pProgressBar);
        // Hidden until setProgressBarEnabled(true).
        _pProgressBar->hide();
        _pSlideLabel = new QLabel(bar);
        bar->addPermanentWidget(_pSlideLabel);
        _pStatusLabel = new QLabel(bar);
        bar->addWidget(_pStatusLabel);
        bar->adjustSize();
        _pStatusBar = bar;
    }
    else if (mode == Project::MinimalStatusBar)
    {
        _pStatusLabel = new QLabel(this);
        _pStatusLabel->setObjectName("statusBarMinimal");
        _pStatusLabel->setAutoFillBackground(true);
        _pStatusLabel->setContentsMargins(2, 2, 2, 2);
        _pStatusLabel->adjustSize();
    }
    else
    {
        // The label and timer both stay null here, so later status messages are ignored.
        return;
    }
    // No message yet.
    _pStatusLabel->hide();
    // The timer belongs to the label, so both exist or neither does; clearStatusMessage() relies
    // on this when it tests the label alone.
    _pStatusTimer = new QTimer(_pStatusLabel);
    _pStatusTimer->setSingleShot(true);
    connect(_pStatusTimer, &QTimer::timeout, this, &SlideViewerDialog::clearStatusMessage);
}

void SlideViewerDialog::setStatusMessage(const QString& message)
{
    if (!_pStatusLabel)
        return;
    if (message.isEmpty())
    {
        clearStatusMessage();
        return;
    }
    // Stops the countdown of an earlier message, which would otherwise hide this one too soon.
    _pStatusTimer->stop();
    _pStatusLabel->setText(message);
    _pStatusLabel->show();
    // The minimal label has no layout to size it, so it takes its text's width up to the window's:
    // a text of 300 pixels in a window of 200 gets 200.
    if (!_pStatusBar)
        _pStatusLabel->setFixedWidth(std::min(width(), _pStatusLabel->sizeHint().width()));
}

// The duration is in seconds: 5 starts the timer with 5000 ms, and 3000000 would give 3000000000
// ms, which is cut to INT_MAX. With a negative duration the message stays until it is replaced or
// cleared.
void SlideViewerDialog::setStatusMessage(const QString& message, int duration)
{
    setStatusMessage(message);
    // A negative time would be refused by the timer; a huge one is kept in range.
    if (_pStatusTimer && duration >= 0)
        _pStatusTimer->start(static_cast<int>(std::min<qint64>(qint64(duration) * 1000, INT_MAX)));
}

void SlideViewerDialog::clearStatusMessage()
{
    if (!_pStatusLabel)
        return;
    _pStatusLabel->hide();
    _pStatusTimer->stop();
}

// The progress bar exists in the classic mode alone; in the other modes this and the two setters
// below do nothing.
void SlideViewerDialog::setProgressBarEnabled(bool enabled)
{
    if (_pProgressBar)
        _pProgressBar->setVisible(enabled);
}

void SlideViewerDialog::setProgressBarProgress(int progress)
{
    if (_pProgressBar)
        _pProgressBar->setValue(progress);
}

void SlideViewerDialog::setProgressBarRange(int minimum, int maximum)
{
    if (_pProgressBar)
        _pProgressBar->setRange(minimum, maximum);
}

// Adds the bars' heights to the slide's size, so an 800 by 600 slide with bars of 22 and 30 pixels
// asks for 800 by 652. The invalid size without a slide means no preference.
QSize SlideViewerDialog::sizeHint() const
{
    if (!_pSlide)
        return QSize(-1, -1);
    QSize hint = slideSize();
    if (_pStatusBar)
        hint.rheight() += _pStatusBar->height();
    if (_pNavigationBar)
        hint.rheight() += _pNavigationBar->height();
    return hint;
}

// Places the children from the bottom up: status bar, navigation bar above it, then the slide in
// what remains. The variable bars sums the heights taken so far. The minimal label isn't added, as
// it lies over the slide.
void SlideViewerDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    int bars = 0;
    if (_pStatusBar)
    {
        _pStatusBar->setFixedWidth(w);
        _pStatusBar->move(0, h - _pStatusBar->height());
        bars = _pStatusBar->height();
    }
    else if (_pStatusLabel)
    {
        // Over the bottom of the slide.
        _pStatusLabel->setFixedWidth(std::min(w, _pStatusLabel->sizeHint().width()));
        _pStatusLabel->move(0, h - _pStatusLabel->height());
    }
    if (_pNavigationBar)
    {
        const int height = _pNavigationBar->height();
        _pNavigationBar->setGeometry(0, h - height - bars, w, height);
        bars += height;
    }
    // slideSize() dereferences _pSlide, so the bars are placed first and the view is left as it is
    // without a slide.
    if (!_pSlide)
        return;

    const QSize slide = slideSize();
    const int available = h - bars;
    if (slide.width() <= 0 || slide.height() <= 0)
    {
        // No aspect to keep.
        _pView->setGeometry(0, 0, w, available);
    }
    else
    {
        // The slide is scaled to the tighter direction and centred. For 800 by 600 in an area of
        // 1000 by 500, the aspect is 1.333, the height min(500, 750) = 500 and the width min(1000,
        // 666.7), cut to 666; the view starts at x = 166, y = 0.
        const double aspect = double(slide.width()) / slide.height();
        const double fitHeight = std::min(double(available), w / aspect);
        const double fitWidth = std::min(double(w), aspect * available);
        _pView->setGeometry(int((w - fitWidth) * 0.5), int((available - fitHeight) * 0.5),
                            int(fitWidth), int(fitHeight));
    }
    // The view's new size doesn't scale its content by itself, so the scene is fitted again after
    // each resize.
    _pView->fitInView(_pScene->sceneRect(), Qt::KeepAspectRatio);
}

} // namespace Bench
