/*
 * The fake answers its dialogs through one shared helper, so requests and queued answers pair up
 * strictly in call order, whatever kind of dialog asks.
 */
#include "FileDialogs.h"

QList<QUrl> FakeFileDialogs::next(Kind kind, const FileDialogRequest& request)
{
    // Logged before an answer is taken, so a dialog that ends up cancelled is still recorded.
    m_asked.append({kind, request});
    return m_answers.isEmpty() ? QList<QUrl>() : m_answers.dequeue();
}

std::optional<QUrl> FileDialogs::single(const QList<QUrl>& chosen)
{
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

QList<QUrl> FakeFileDialogs::openFiles(QWidget*, const FileDialogRequest& request)
{
    return next(Kind::openFiles, request);
}

std::optional<QUrl> FakeFileDialogs::openFolder(QWidget*, const FileDialogRequest& request)
{
    return single(next(Kind::openFolder, request));
}

std::optional<QUrl> FakeFileDialogs::saveFile(QWidget*, const FileDialogRequest& request)
{
    return single(next(Kind::saveFile, request));
}
