#pragma once

#include <QString>
#include <QStringList>

class QWebEnginePage;

// What the service's pages may ask of the artist; replaceable in tests. Used on the GUI thread.
class ArtistWebPrompts {
public:
    virtual ~ArtistWebPrompts() = default;

    // Local files for a file input, several when it allows; folders cannot be chosen. Nothing
    // when cancelled.
    virtual QStringList chooseFiles(bool multiple) = 0;

    // Asks the artist to confirm the message, on the window that shows the page. False when
    // cancelled or when no window shows the page.
    virtual bool confirm(QWebEnginePage& page, const QString& message) = 0;
};

// Records each prompt and answers as it is told.
class FakeArtistWebPrompts final : public ArtistWebPrompts {
public:
    QStringList chooseFiles(bool multiple) override
    {
        fileRequests.append(multiple);
        return files;
    }
    bool confirm(QWebEnginePage&, const QString& message) override
    {
        confirmations.append(message);
        return confirmAnswer;
    }

    QStringList files;
    bool confirmAnswer = false;
    QList<bool> fileRequests; // whether each asked for several
    QStringList confirmations;
};
