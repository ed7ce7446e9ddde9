#pragma once

#include "planner/ContentPost.h"

#include <QMessageBox>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <optional>

class ContentStore;
class CreationStore;
class FileTrash;

// The small trash button on a post of the calendar and the post list. It deletes a draft without
// posting records after a confirmation, keeping the draft's media in the creation library and,
// when asked, trashing the exports nothing uses any more. Failures show in an alert.
class PostDeleteButton final : public QToolButton {
    Q_OBJECT
public:
    static constexpr int symbolSize = 11;

    // Opens "Delete this draft?" with the message and its three buttons; the answer is whether to
    // trash unused exports, or nothing when the draft is kept.
    static QMessageBox* confirmDeletion(QWidget* parent, const QString& message,
                                        std::function<void(std::optional<bool> trashUnused)> answer);

    // The post as the caller last saw it. The stores and the trash must outlive the button.
    PostDeleteButton(ContentStore& store, CreationStore& creations, const ContentPost& post,
                     FileTrash& trash, QWidget* parent = nullptr);
    ~PostDeleteButton() override;

    const ContentPost& post() const { return m_post; }
    // The open confirmation or failure alert, while shown.
    QMessageBox* confirmation() const { return m_confirmation; }
    QMessageBox* errorAlert() const { return m_errorAlert; }
    const std::optional<QString>& error() const { return m_error; }

private:
    void confirm();
    void remove(bool trashUnused);
    void showError(const QString& message);

    ContentStore& m_store;
    CreationStore& m_creations;
    const ContentPost m_post;
    FileTrash& m_trash;
    QPointer<QMessageBox> m_confirmation;
    QPointer<QMessageBox> m_errorAlert;
    std::optional<QString> m_error;
};
