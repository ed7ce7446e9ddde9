#pragma once

#include <QListView>

class GraphicLayerDelegate;

// The layer rows of the inspector as one stop of the Tab chain: the Up and Down arrows (and Home
// and End) move the keyboard through the rows, Space presses the current row's eye and Return or
// Enter its title, as a click on them does. The current row's eye shows the focus ring.
class GraphicLayerListView final : public QListView {
    Q_OBJECT
public:
    // The view takes the delegate's select and show-or-hide actions for its keys.
    explicit GraphicLayerListView(GraphicLayerDelegate* delegate, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    GraphicLayerDelegate* m_delegate;
};
