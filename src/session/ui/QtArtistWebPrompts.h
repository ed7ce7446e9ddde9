#pragma once

#include "session/ArtistWebPrompts.h"

#include <memory>

class FileDialogs;

// The pages' prompts as dialogs: files through the file dialogs, confirmations as a window-modal
// message box on the window that shows the page.
class QtArtistWebPrompts final : public ArtistWebPrompts {
public:
    explicit QtArtistWebPrompts(std::shared_ptr<FileDialogs> dialogs);

    QStringList chooseFiles(bool multiple) override;
    bool confirm(QWebEnginePage& page, const QString& message) override;

private:
    std::shared_ptr<FileDialogs> m_dialogs;
};
