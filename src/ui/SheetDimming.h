#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

// Dims the window behind a sheet while the sheet shows: a cover over the whole window that
// follows its size, lets the mouse through, and goes when the sheet hides or is destroyed.
class SheetDimming final : public QObject {
    Q_OBJECT
public:
    // Dims the window of the sheet's parent whenever the sheet shows; owned by the sheet. A sheet
    // that has one already keeps it.
    static SheetDimming* attach(QDialog* sheet);

    // From now on every sheet (a window-modal dialog with a parent) dims its window while it
    // shows, alerts and file dialogs included. Once per application.
    static void dimEverySheet();
    ~SheetDimming() override;

    // The cover while the sheet shows; none otherwise.
    QWidget* cover() const { return m_cover; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SheetDimming(QDialog* sheet);
    void dim();

    QDialog* m_sheet;
    QPointer<QWidget> m_cover;
};
