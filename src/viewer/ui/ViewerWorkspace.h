#pragma once

#include <QWidget>

class FramingZoomSlider;
class PlatformLinkPanel;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class OverflowRow;
class QPushButton;
class QStackedWidget;
class QToolButton;
class ViewerHost;
class ViewerMosaic;

// The editor's viewer column, without spacing: the bar of viewer settings, then the start prompt,
// the destination prompt or the mosaic, the framing bar while a format's framing is open, and the
// host's transport. Redrawn from the host on every change. GUI thread.
class ViewerWorkspace final : public QWidget {
    Q_OBJECT
public:
    explicit ViewerWorkspace(ViewerHost& host, QWidget* parent = nullptr);
    ~ViewerWorkspace() override;

    // ---- viewer bar ----
    QWidget* bar() const { return m_bar; }
    QComboBox* previewMode() const { return m_mode; }
    QComboBox* visibleFormat() const { return m_format; }
    QToolButton* cropGuides() const { return m_cropGuides; }
    QLabel* originalFraming() const { return m_original; }
    QLabel* viewersLabel() const { return m_viewers; }
    QLabel* counts() const { return m_counts; }
    QToolButton* linkPlatforms() const { return m_link; }
    // The link panel's popup; none until first shown.
    QFrame* linkPopup() const { return m_popup; }
    PlatformLinkPanel* linkPanel() const { return m_panel; }
    QToolButton* safeAreas() const { return m_safeAreas; }
    QToolButton* sectionHelp() const { return m_sectionHelp; }
    QPushButton* rebuildPreviews() const { return m_rebuild; }
    OverflowRow* barOverflow() const { return m_overflow; }

    // ---- body ----
    QStackedWidget* body() const { return m_body; }
    QWidget* startPrompt() const { return m_start; }
    QPushButton* importFootage() const { return m_import; }
    QWidget* destinationPrompt() const { return m_destinations; }
    QPushButton* chooseDestinations() const { return m_choose; }
    ViewerMosaic* mosaic() const { return m_mosaic; }

    // ---- framing bar ----
    QWidget* framingBar() const { return m_framing; }
    QComboBox* framingTool() const { return m_tool; }
    QPushButton* resetFraming() const { return m_reset; }
    // Made for the clip and output the bar edits; none while the bar is closed.
    FramingZoomSlider* zoomSlider() const { return m_zoom; }
    QPushButton* fit() const { return m_fit; }
    QPushButton* fill() const { return m_fill; }
    QLabel* framingHint() const { return m_hint; }
    QPushButton* done() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBar();
    QWidget* buildStartPrompt();
    QWidget* buildDestinationPrompt();
    QWidget* buildFramingBar();
    void sync();
    void syncBar();
    void syncFraming();
    void syncLinkPopup();

    ViewerHost& m_host;
    QWidget* m_bar = nullptr;
    QComboBox* m_mode = nullptr;
    QComboBox* m_format = nullptr;
    QToolButton* m_cropGuides = nullptr;
    QLabel* m_original = nullptr;
    QLabel* m_viewers = nullptr;
    QLabel* m_counts = nullptr;
    QToolButton* m_link = nullptr;
    QFrame* m_popup = nullptr;
    PlatformLinkPanel* m_panel = nullptr;
    QToolButton* m_safeAreas = nullptr;
    QToolButton* m_sectionHelp = nullptr;
    QPushButton* m_rebuild = nullptr;
    OverflowRow* m_overflow = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_start = nullptr;
    QPushButton* m_import = nullptr;
    QWidget* m_destinations = nullptr;
    QPushButton* m_choose = nullptr;
    ViewerMosaic* m_mosaic = nullptr;
    QWidget* m_framing = nullptr;
    QHBoxLayout* m_framingRow = nullptr;
    QComboBox* m_tool = nullptr;
    QPushButton* m_reset = nullptr;
    FramingZoomSlider* m_zoom = nullptr;
    QString m_zoomTarget; // clip and output the slider edits
    QPushButton* m_fit = nullptr;
    QPushButton* m_fill = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_done = nullptr;
};
