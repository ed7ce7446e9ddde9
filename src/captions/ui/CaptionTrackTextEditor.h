#pragma once

#include "model/VideoDesign.h"

#include "base/EditorBinding.h"

#include <QDialog>
#include <QSet>
#include <QUuid>

#include <optional>

class CreatorFontChooser;
class CreatorTextFillEditor;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The "Track Text Style" sheet: one look for every title of a track in the linked formats. Every
// control shows the first title of the track as edited and writes through the track text edit, which
// turns the style on. It keeps nothing of its own: sync() shows the project again.
class CaptionTrackTextEditor final : public QDialog {
    Q_OBJECT
public:
    CaptionTrackTextEditor(EditorBinding<VideoDesign> design, QSet<QUuid> ids, std::optional<QString> profileID,
                           QWidget* parent = nullptr);

    // The first title of the ids as edited, else a default title.
    VideoTitle current() const;
    // A field of `current`, written to every reached variant of the ids.
    template <typename T>
    EditorBinding<T> value(T VideoTitle::*field);

    void sync();

    QCheckBox* applyToggle() const { return m_apply; }
    CreatorFontChooser* fontField() const { return m_font; }
    QSlider* sizeSlider() const { return m_size; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    CreatorTextFillEditor* fill() const { return m_fill; }
    QComboBox* finish() const { return m_finish; }
    QComboBox* animation() const { return m_animation; }
    QCheckBox* background() const { return m_background; }
    QPushButton* doneButton() const { return m_done; }

signals:
    // The sheet wrote the project.
    void edited();

private:
    void edit(const std::function<void(VideoTitle&)>& change);

    EditorBinding<VideoDesign> m_design;
    QSet<QUuid> m_ids;
    std::optional<QString> m_profileID;
    QCheckBox* m_apply = nullptr;
    CreatorFontChooser* m_font = nullptr;
    QSlider* m_size = nullptr;
    QLabel* m_sizeLabel = nullptr;
    CreatorTextFillEditor* m_fill = nullptr;
    QComboBox* m_finish = nullptr;
    QComboBox* m_animation = nullptr;
    QCheckBox* m_background = nullptr;
    QPushButton* m_done = nullptr;
};

template <typename T>
EditorBinding<T> CaptionTrackTextEditor::value(T VideoTitle::*field)
{
    return {[this, field] { return current().*field; },
            [this, field](const T& next) { edit([&](VideoTitle& title) { title.*field = next; }); }};
}
