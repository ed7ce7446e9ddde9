#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QWidget;

// What a file dialog shows. Empty texts leave the dialog's own.
struct FileDialogRequest {
    QString title;
    QUrl directory;          // the folder it starts in
    QStringList nameFilters; // "Movies (*.mp4 *.mov)"; the first is selected
    QString suggestedName;   // the name a save dialog proposes
    QString acceptLabel;     // the title of the accepting button
    bool multipleSelection = false;

    bool operator==(const FileDialogRequest&) const = default;
};

// Modal open and save dialogs for local files; replaceable in tests. Each answers file URLs, or
// nothing (an empty list) when the user cancels. Used on the GUI thread.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // One file, or several when the request allows it.
    virtual QList<QUrl> openFiles(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<QUrl> openFolder(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<QUrl> saveFile(QWidget* parent, const FileDialogRequest& request) = 0;

protected:
    // The one location of a single-choice dialog; nothing when cancelled.
    static std::optional<QUrl> single(const QList<QUrl>& chosen);
};

// Records each request and answers from a queue; an empty queue or an empty answer cancels.
class FakeFileDialogs final : public FileDialogs {
public:
    enum class Kind { openFiles, openFolder, saveFile };
    struct Asked {
        Kind kind;
        FileDialogRequest request;
        bool operator==(const Asked&) const = default;
    };

    QList<QUrl> openFiles(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QUrl> openFolder(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QUrl> saveFile(QWidget* parent, const FileDialogRequest& request) override;

    // The answer to the next dialog that is not yet answered.
    void enqueue(QList<QUrl> answer) { m_answers.enqueue(std::move(answer)); }
    void enqueueCancel() { m_answers.enqueue({}); }

    const QList<Asked>& asked() const { return m_asked; }
    qsizetype unusedAnswers() const { return m_answers.size(); }

private:
    QList<QUrl> next(Kind kind, const FileDialogRequest& request);

    QQueue<QList<QUrl>> m_answers;
    QList<Asked> m_asked;
};
