#pragma once

#include "settings/CreatorOutputChoice.h"
#include "base/EditorBinding.h"
#include "model/VideoDesign.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;

// The output controls of one destination: shape, resolution, frame rate and quality, each written
// through the project binding, and the size estimate.
class CreatorOutputSettings : public QWidget {
    Q_OBJECT
public:
    CreatorOutputSettings(EditorBinding<VideoDesign> project, VideoDestination destination,
                          QWidget* parent = nullptr);

    VideoDestination destination() const { return m_destination; }
    // Reads the project anew and shows its settings for the destination.
    void reload();

    QComboBox* shapePicker() const { return m_shape; }
    QComboBox* resolutionPicker() const { return m_resolution; }
    QComboBox* ratePicker() const { return m_rate; }
    QComboBox* qualityPicker() const { return m_quality; }

private:
    QComboBox* addPicker(class QFormLayout* form, const QString& title,
                         const std::function<void(VideoProfileSettings&, const QVariant&)>& write);

    EditorBinding<VideoDesign> m_project;
    VideoDestination m_destination;
    QComboBox* m_shape = nullptr;
    QComboBox* m_resolution = nullptr;
    QComboBox* m_rate = nullptr;
    QComboBox* m_quality = nullptr;
    QLabel* m_estimate = nullptr;
};
