#pragma once

#include <QMainWindow>

class CreatorAppDelegate;

// The application's window: "Vellumtide Content Manager", 1380 x 900, never smaller than
// 1100 x 640, so it fits a 1920 x 1080 screen at 150 % (1280 x 720) with its frame and the
// desktop's panel. Closing it, or Quit (Ctrl+Q), asks the delegate first; a cancel keeps it open.
class ArtistMainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit ArtistMainWindow(CreatorAppDelegate& delegate, QWidget* parent = nullptr);

    QAction& quitAction() const { return *m_quit; }

    static constexpr QSize defaultSize{1380, 900};
    static constexpr QSize minimumWindowSize{1100, 640};

signals:
    // The window closed for good: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CreatorAppDelegate& m_delegate;
    QAction* m_quit;
};
