#pragma once

#include "import/MediaImportDialogs.h"
#include "import/MediaImportPanelFilter.h"

#include <QFileDialog>

#include <optional>

class QLabel;

// The import file panel: a non-native file dialog titled by the caller, accepting with "Import",
// with the storage summary and a reminder under its list. With extra extensions every file is
// listed, refused ones disabled, and a refused choice keeps it open with the refusal's sentence.
class MediaImportFilePanel : public QFileDialog {
    Q_OBJECT
public:
    explicit MediaImportFilePanel(const MediaImportPanelRequest& request, QWidget* parent = nullptr);

    QLabel* summary() const { return m_summary; }
    QLabel* reminder() const { return m_reminder; }
    QLabel* message() const { return m_message; } // the AirDrop instruction, when shown
    QString refusal() const { return m_refusal; } // the last refusal shown

    void accept() override;

private:
    std::optional<MediaImportPanelFilter> m_filter;
    QLabel* m_summary = nullptr;
    QLabel* m_reminder = nullptr;
    QLabel* m_message = nullptr;
    QString m_refusal;
};
