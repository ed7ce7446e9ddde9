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
    // Dims the window of the sheet's parent whenever the sheet shows; owned by the sheet.
    static SheetDimming* attach(QDialog* sheet);
    ~SheetDimming() override;

    // The cover while the sheet shows; none otherwise.
    QWidget* cover() const { return m_cover; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SheetDimming(QDialog* sheet);

    QDialog* m_sheet;
    QPointer<QWidget> m_cover;
};
