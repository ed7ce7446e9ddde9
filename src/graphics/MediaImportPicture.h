#pragma once

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <stop_token>

// The picture check of image imports, made before anything is staged.
namespace MediaImportPicture {

// Whether the file decodes as a picture (at no more than 100 pixels on its longer side, cached
// nowhere), checked on the thread pool. Throws CancellationError when the stop is requested before
// the check starts.
QCoro::Task<bool> readable(QUrl url, std::stop_token stop = {});

} // namespace MediaImportPicture
