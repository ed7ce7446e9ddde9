#pragma once

#include "planner/ContentDestination.h"

#include <QDialog>
#include <QUuid>

class ContentStore;
class QLabel;
class QLineEdit;
class QPushButton;

// The sheet in which the artist records one platform's post and, when there is one, the link of
// the live post. Saving marks the platform posted; a refusal stays in the sheet in red. Escape
// cancels, Return saves.
class ContentPublicationEditor final : public QDialog {
    Q_OBJECT
public:
    // The store must outlive the sheet; `url` is the platform's saved link, or empty.
    ContentPublicationEditor(ContentStore& store, const QUuid& postID, ContentDestination destination,
                             const QString& url, QWidget* parent = nullptr);

    QLineEdit* urlField() const { return m_url; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Records the platform as posted with the field's link, or none when it is empty.
    void save();

private:
    void fit();

    ContentStore& m_store;
    QUuid m_postID;
    ContentDestination m_destination;
    QLineEdit* m_url = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};
