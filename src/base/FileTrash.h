#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Moves files and folders to the user's Trash; replaceable in tests.
class FileTrash {
public:
    virtual ~FileTrash() = default;
    // Moves the item at the local location to the Trash. Throws UserFacingError with a sentence
    // saying why when it cannot.
    virtual void moveToTrash(const QUrl& location) = 0;

    // The desktop's Trash.
    static FileTrash& system();
};

// The freedesktop Trash through QFile::moveToTrash.
class SystemFileTrash final : public FileTrash {
public:
    void moveToTrash(const QUrl& location) override;
};

// Records what it is asked to trash and leaves the disk alone; fails when told to.
class FakeFileTrash final : public FileTrash {
public:
    void moveToTrash(const QUrl& location) override;

    const QList<QUrl>& trashed() const { return m_trashed; }
    // Every later move fails with the sentence; nothing makes moves succeed again.
    void failWith(const QString& sentence) { m_failure = sentence; }

private:
    QList<QUrl> m_trashed;
    std::optional<QString> m_failure;
};
