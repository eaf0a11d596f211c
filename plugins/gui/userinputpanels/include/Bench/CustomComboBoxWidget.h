// The EnumInput editor: a combo box whose popup, when the box is shown on a
// slide through a graphics proxy, opens right under the box on screen with
// its width, and ignores clicks on its frame.
#pragma once

#include <QComboBox>

namespace Bench
{

class CustomComboBoxWidget : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace Bench
