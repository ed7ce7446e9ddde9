/*
 * Turns the platform's sound outputs into the sorted list a user chooses from. Querying, filtering
 * and sorting run on a pool thread, and the awaiting coroutine receives either the list or one
 * fixed error sentence.
 */
#include "PreviewAudioOutput.h"

#include "model/VideoEditorError.h"

#include <QCollator>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <exception>

QList<PreviewAudioOutput> PreviewAudioOutput::listed(const QList<MediaAudioOutput>& outputs)
{
    QList<PreviewAudioOutput> result;
    for (const MediaAudioOutput& output : outputs) {
        // Players are routed by id, so an output without one could not be chosen.
        if (output.id.isEmpty())
            continue;
        result.append({output.id, output.description.isEmpty() ? output.id : output.description});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto before = [&collator](const PreviewAudioOutput& a, const PreviewAudioOutput& b) {
        return collator.compare(a.name, b.name) < 0;
    };
    // Names that compare equal, such as "Speakers" and "speakers", keep the order in which the
    // platform listed them.
    std::stable_sort(result.begin(), result.end(), before);
    return result;
}

QString PreviewAudioOutput::listingFailure()
{
    return QStringLiteral("The computer's sound outputs could not be listed.");
}

QCoro::Task<QList<PreviewAudioOutput>> PreviewAudioOutput::available()
{
    struct Outcome {
        QList<PreviewAudioOutput> outputs;
        bool failed = false;
    };
    // The future is made in a statement of its own: g++ 12 destroys a closure that is a temporary
    // of a co_await expression twice.
    const QFuture<Outcome> future = QtConcurrent::run([] {
        Outcome outcome;
        try {
            outcome.outputs = listed(MediaAudioOutputs::list());
        } catch (const std::exception&) {
            // The failure crosses the thread boundary as a flag; the coroutine turns it into the
            // user-facing error after the await.
            outcome.failed = true;
        }
        return outcome;
    });
    const Outcome outcome = co_await future;
    if (outcome.failed)
        throw VideoEditorError(listingFailure());
    co_return outcome.outputs;
}
