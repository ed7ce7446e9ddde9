#pragma once

#include "model/VideoDestination.h"

#include <QList>
#include <QString>

#include <optional>

// The plain text a dragged preview carries: the prefix, then the raw values of the group's
// destinations in order, joined by "|".
namespace PreviewDragPayload {

inline constexpr char prefix[] = "vellumtide-preview:";

QString encode(const QList<VideoDestination>& destinations);
// The destinations of a payload, without empty or unknown pieces; none when the text does not
// begin with the prefix.
std::optional<QList<VideoDestination>> decode(const QString& text);

} // namespace PreviewDragPayload
