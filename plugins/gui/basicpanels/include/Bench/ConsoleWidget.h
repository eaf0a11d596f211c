// The console's table widget: one table per input stacked in a scroll area,
// cells with a chosen number of significant digits, header names from the
// header names text (renamed by double-clicking a header where headers are
// editable), Ctrl+C copying the box around the selected cells as
// tab-separated text, and size requests so that the panel fits the tables.
// Sizes come from Qt properties that style sheets set. GUI thread only.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <QScrollArea>

#include <string>
#include <vector>

class QHeaderView;
class QLineEdit;
class QTableWidget;

namespace Bench
{

class ConsoleWidget : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment itemAlignment READ itemAlignment WRITE setItemAlignment)
    Q_PROPERTY(int rowHeight READ rowHeight WRITE setRowHeight)
    Q_PROPERTY(int headerHeight READ headerHeight WRITE setHeaderHeight)
    Q_PROPERTY(int colWidth READ colWidth WRITE setColWidth)
    Q_PROPERTY(int headerWidth READ headerWidth WRITE setHeaderWidth)
    Q_PROPERTY(bool showHorizontalHeader READ showHorizontalHeader WRITE setShowHorizontalHeader)
    Q_PROPERTY(bool showVerticalHeader READ showVerticalHeader WRITE setShowVerticalHeader)

public:
    static const int ColumnHeader = 1;
    static const int RowHeader = 2;

    explicit ConsoleWidget(QWidget* parent = nullptr);
    ~ConsoleWidget() override;

    void setData(const std::vector<CvxMatrixXd>& values, const std::vector<std::string>& texts,
                 int precision);
    std::string findHeaderName(int table, int orientation, int index) const;
    void setHeaderName(int table, int orientation, int index, const std::string& name);

    void setHeaderEditable(bool editable) { _headerEditable = editable; }
    bool isHeaderEditable() const { return _headerEditable; }
    void setAutoResize(bool autoResize) { _autoResize = autoResize; }
    // A different text renames the headers at once.
    void setHeaderNames(const std::string& names);
    const std::string& headerNames() const { return _headerNames; }

    const std::vector<QTableWidget*>& tables() const { return _tables; }
    QWidget* container() const { return _container; }
    QLineEdit* editor() const { return _editor; }

    Qt::Alignment itemAlignment() const { return _itemAlignment; }
    void setItemAlignment(Qt::Alignment alignment);
    int rowHeight() const { return _rowHeight; }
    void setRowHeight(int height) { setSize(_rowHeight, height); }
    int headerHeight() const { return _headerHeight; }
    void setHeaderHeight(int height) { setSize(_headerHeight, height); }
    int colWidth() const { return _colWidth; }
    void setColWidth(int width) { setSize(_colWidth, width); }
    int headerWidth() const { return _headerWidth; }
    void setHeaderWidth(int width) { setSize(_headerWidth, width); }
    bool showHorizontalHeader() const { return _showHorizontalHeader; }
    void setShowHorizontalHeader(bool show) { setSize(_showHorizontalHeader, show); }
    bool showVerticalHeader() const { return _showVerticalHeader; }
    void setShowVerticalHeader(bool show) { setSize(_showVerticalHeader, show); }

signals:
    void headerNamesModified(std::string sNewHeaderNames);
    void newSizeRequest(int iWidth, int iHeight);

public slots:
    void onHeaderClicked(int iSectionIdx);
    void onHeaderEditingFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Copy keys pressed in a table come here: the table would copy one cell.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isClicked(const QHeaderView* header) const;
    template <typename T> void setSize(T& member, T value)
    {
        member = value;
        layoutAndRequestSize();
    }

    void refreshHeaderLabels();
    void createTables(int count);
    void deleteTables();
    void resizeTable(int index, int rows, int cols);
    void layoutTables();
    void layoutAndRequestSize();
    int visibleHeaderHeight() const { return _showHorizontalHeader ? _headerHeight : 0; }
    int visibleHeaderWidth() const { return _showVerticalHeader ? _headerWidth : 0; }
    void copySelection();

    Qt::Alignment _itemAlignment = Qt::AlignLeft;
    int _rowHeight = 20;
    int _headerHeight = 20;
    int _colWidth = 80;
    int _headerWidth = 80;
    bool _showHorizontalHeader = false;
    bool _showVerticalHeader = false;

    std::vector<QTableWidget*> _tables; // children of the container
    QWidget* _container;                // child
    QLineEdit* _editor;                 // child
    bool _headerEditable = true;
    bool _autoResize = false;
    std::string _headerNames;
    std::vector<std::string> _pinTexts;
    // The header being renamed, while _editing.
    bool _editing = false;
    int _editTable = 0;
    int _editOrientation = ColumnHeader;
    int _editSection = 0;
};

} // namespace Bench
