#pragma once

#include "platform/media/MediaAsset.h"
#include "platform/media/MediaImportInfo.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <stop_token>


namespace MediaImportProbe {

// Reads a file's tracks and timing; gives up as a failure once the flag reads true. Runs on a
// worker thread.
using Loader = std::function<MediaAssetInfo(const QString& path, const std::atomic<bool>& stop)>;

// MediaAsset::probe.
Loader mediaLoader();

// Whether the media layer can play `url` as video (or as audio), how long and with sound. Answers
// exactly once, on the calling thread: the info, a MediaImportError sentence, the media layer's
// error, a time-out after max(timeout, 0.01) seconds, or CancellationError when `stop` is
// requested; whichever comes first. Loading is abandoned after a time-out or a stop.
QCoro::Task<MediaImportInfo> inspect(QUrl url, bool video, double timeout = 30, std::stop_token stop = {},
                                     Loader loader = mediaLoader());

} // namespace MediaImportProbe
