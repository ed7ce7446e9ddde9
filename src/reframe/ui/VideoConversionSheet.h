#pragma once

#include "reframe/VideoConversionSheetState.h"
#include "reframe/ui/ReframeSubjectPicker.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CreationStore;
class DoubleSlider;
class MediaImportDialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The preview of the conversion: the state's picture, or the video symbol without a frame.
class VideoConversionPreview final : public QWidget {
    Q_OBJECT
public:
    explicit VideoConversionPreview(QWidget* parent = nullptr);
    // The picture and whether it holds a frame; the widget takes the picture's size in points.
    void setPicture(const QImage& picture, bool framed, QSize size);
    bool showsSymbol() const { return !m_framed; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_pictureKey = 0;
    QPixmap m_picture; // converted once per new picture
    bool m_framed = false;
    QPixmap m_symbol;
};

// The "Convert Video" sheet: one video file becomes a new creation for another screen shape. A
// window-modal dialog over a VideoConversionSheetState; closing it in any way stops its work.
class VideoConversionSheet final : public QDialog {
    Q_OBJECT
public:
    // The store and dialogs must outlive the sheet; `opened` gets the saved creation's id.
    VideoConversionSheet(CreationStore& store, std::function<void(const QUuid&)> opened, MediaImportDialogs& dialogs,
                         QWidget* parent = nullptr);
    ~VideoConversionSheet() override;

    // The Create area's maker: an unopened sheet with the desktop's dialogs.
    static QDialog* sheet(QWidget* parent, CreationStore& store, std::function<void(const QUuid&)> opened);

    VideoConversionSheetState& state() const { return *m_state; }

    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* mainRow() const { return m_mainRow; }
    VideoConversionPreview* preview() const { return m_preview; }
    QPushButton* sourceButton() const { return m_sourceButton; }
    QLabel* sourceNameLabel() const { return m_sourceName; }
    QLineEdit* titleField() const { return m_title; }
    QComboBox* formatPicker() const { return m_format; }
    QComboBox* layoutPicker() const { return m_layout; }
    QPushButton* backgroundButton() const { return m_backgroundButton; }
    QWidget* cropControls() const { return m_cropControls; }
    QPushButton* autoReframeButton() const { return m_autoReframe; }
    QPushButton* subjectButton() const { return m_subjectButton; }
    QCheckBox* followToggle() const { return m_follow; }
    QLabel* keyframesLabel() const { return m_keyframes; }
    DoubleSlider* xSlider() const { return m_x; }
    DoubleSlider* ySlider() const { return m_y; }
    QWidget* reviewRow() const { return m_reviewRow; }
    QLabel* reviewLabel() const { return m_reviewLabel; }
    DoubleSlider* reviewSlider() const { return m_review; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* createButton() const { return m_create; }
    // The open subject picker, if any.
    ReframeSubjectPicker* subjectPicker() const { return m_picker; }

    void done(int result) override;

private:
    void refresh();
    void presentPicker();

    std::unique_ptr<VideoConversionSheetState> m_state;

    QPushButton* m_cancel = nullptr;
    QWidget* m_mainRow = nullptr;
    VideoConversionPreview* m_preview = nullptr;
    QPushButton* m_sourceButton = nullptr;
    QLabel* m_sourceName = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_format = nullptr;
    QComboBox* m_layout = nullptr;
    QPushButton* m_backgroundButton = nullptr;
    QWidget* m_cropControls = nullptr;
    QPushButton* m_autoReframe = nullptr;
    QPushButton* m_subjectButton = nullptr;
    QCheckBox* m_follow = nullptr;
    QLabel* m_keyframes = nullptr;
    DoubleSlider* m_x = nullptr;
    DoubleSlider* m_y = nullptr;
    QWidget* m_reviewRow = nullptr;
    QLabel* m_reviewLabel = nullptr;
    DoubleSlider* m_review = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_create = nullptr;
    QPointer<ReframeSubjectPicker> m_picker;
};
