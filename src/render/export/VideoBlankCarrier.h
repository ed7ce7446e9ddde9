#pragma once

#include <QString>
#include <QUrl>

#include <stop_token>

// A tiny silent black movie that clocks outputs with no footage of their own: QuickTime, one 64 × 64
// H.264 video track of 30 all-zero BGRA frames at k / 30 s, lasting exactly 1 s. Written once per
// folder as "blank-carrier-v1.mov" and reused while it probes with a positive duration. Blocks the
// calling thread.
namespace VideoBlankCarrier {

inline const QString fileName = QStringLiteral("blank-carrier-v1.mov");

// Answers the carrier in `folder`, writing it when it is missing or unusable. A stop requested
// while it is written throws CancellationError and leaves no file behind; other failures throw
// VideoEditorError or the writer's and file system's errors unchanged.
QUrl source(const QString& folder, std::stop_token stop = {});

} // namespace VideoBlankCarrier
