#pragma once

#include "inspector/LookGalleryRun.h"

#include "model/VideoLookSettings.h"

#include "base/EditorBinding.h"

#include <QWidget>

class QAbstractItemModel;
class QLabel;
class QListView;
class QToolButton;

// The grid of the ten looks, each shown at full strength on the artist's frame, with a header and
// its refresh button, the progress and failure lines, and the chosen preset's description below.
// A click writes the preset, then switches the look on. The first run starts when the gallery is
// first shown; destroying the gallery cancels the run under way.
class CreatorLookGallery final : public QWidget {
    Q_OBJECT
public:
    enum Role {
        SelectedRole = Qt::UserRole + 1, // bool: the look is the settings' preset
        PreviewRole,                     // QImage, null for the placeholder
    };

    static constexpr int minimumCellWidth = 150;
    static constexpr int previewHeight = 90;

    CreatorLookGallery(EditorBinding<VideoLookSettings> settings, LookGalleryRun::LoadFrame loadFrame,
                       QWidget* parent = nullptr);
    ~CreatorLookGallery() override;

    LookGalleryRun& run() const { return *m_run; }
    // Reads the settings again.
    void sync();

    // ---- parts, for tests ----
    QAbstractItemModel* looks() const;
    QListView* grid() const { return m_grid; }
    QToolButton* refreshButton() const { return m_refresh; }
    QWidget* progress() const { return m_progress; }
    QLabel* failureLabel() const { return m_failure; }
    QLabel* detailLabel() const { return m_detail; }
    // The cell rectangle of a look, in the grid's viewport coordinates.
    QRect cellRect(int row) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRun();

    EditorBinding<VideoLookSettings> m_settings;
    LookGalleryRun* m_run;
    class Model;
    Model* m_model;
    QListView* m_grid;
    QToolButton* m_refresh;
    QWidget* m_progress;
    QLabel* m_failure;
    QLabel* m_detail;
};
