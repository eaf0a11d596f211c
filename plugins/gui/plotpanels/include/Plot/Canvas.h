// The canvas of the scrolling plots: no backing store of its own, since the
// oscilloscope paints new samples straight onto it, and no frame.
#pragma once

#include <qwt_plot_canvas.h>

class Canvas : public QwtPlotCanvas
{
public:
    Canvas() : QwtPlotCanvas(nullptr)
    {
        setPaintAttribute(QwtPlotCanvas::BackingStore, false);
        setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    }
};
