#pragma once

#include "captions/CaptionCue.h"
#include "captions/ClipCaptionSource.h"
#include "captions/LocalClipCaptions.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stop_token>

// What the auto-caption sheet transcribes with: whether local transcription can run, the languages
// it offers and the timed words of one clip. The standard one is LocalClipCaptions.
class ClipCaptionGenerator {
public:
    virtual ~ClipCaptionGenerator() = default;

    virtual bool available() const = 0;
    // Identifiers of the offered languages, off the GUI thread where that takes time.
    virtual QCoro::Task<QStringList> languages() = 0;
    // Timed words in seconds from the clip's in point; throws a UserFacingError, CancellationError
    // once `stop` is requested.
    virtual QCoro::Task<QList<CaptionCue>> generate(ClipCaptionSource source, QString locale, QString directory,
                                                    LocalClipCaptions::Progress progress, std::stop_token stop) = 0;

    // On this computer's speech model.
    static std::shared_ptr<ClipCaptionGenerator> local();
};
