#pragma once

#include "session/ArtistSong.h"

#include <QDialog>
#include <QList>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class ArtistMusicPickerState;
class ArtistSession;
class CreationStore;
class QComboBox;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QStandardItemModel;

// A row of a song list: the title, under it the artist name in the secondary caption style, and
// optionally a button at the trailing edge. Texts are painted as plain text.
class ArtistSongRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int artistRole = Qt::UserRole + 1;
    static constexpr int idRole = Qt::UserRole + 2;

    // An empty button title paints no button.
    explicit ArtistSongRowDelegate(QString buttonTitle = {}, QObject* parent = nullptr);

    void setButtonsEnabled(bool enabled) { m_buttonsEnabled = enabled; }
    // The trailing button of a row with the given rectangle.
    QRect buttonRect(const QRect& row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Fills the model with one row per song.
    static void fill(QStandardItemModel& model, const QList<ArtistSong>& songs);

signals:
    void buttonClicked(int row);

private:
    QString m_buttonTitle;
    bool m_buttonsEnabled = true;
};

// The sheet "Use my music in a video": the artist's songs, the receiving creation and "Use in
// video" per song. Window-modal, 700 × 570; closes itself after a successful add.
class ArtistMusicPicker final : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize sheetSize{700, 570};

    ArtistMusicPicker(ArtistSession& session, CreationStore& creations,
                      std::function<void(const QUuid&)> openCreation, QWidget* window);
    ~ArtistMusicPicker() override;

    ArtistMusicPickerState& state() const { return *m_state; }
    QListView* songList() const { return m_list; }
    ArtistSongRowDelegate* rows() const { return m_rows; }

    // Starts the first page.
    void showEvent(QShowEvent* event) override;
    // Escape, like "Done", does nothing while an add runs.
    void reject() override;

private:
    void refresh();

    std::unique_ptr<ArtistMusicPickerState> m_state;
    QPushButton* m_done = nullptr;
    QComboBox* m_targets = nullptr;
    QLabel* m_error = nullptr;
    QProgressBar* m_spinner = nullptr;
    QListView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
    ArtistSongRowDelegate* m_rows = nullptr;
    QLabel* m_empty = nullptr;
    QPushButton* m_load = nullptr;
    QList<ArtistSong> m_shownSongs;
    bool m_started = false;
};
