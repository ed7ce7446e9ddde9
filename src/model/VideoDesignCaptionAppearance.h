/*
 * Sets one property on a caption, or on every caption of its sequence when the property is a
 * styling one and the whole sequence is asked for. The key's type and value decide whether it
 * counts as styling, captionAppearanceTargets turns that answer into a list of ids, and setTitle
 * runs once per id.
 */
#pragma once

// The caption appearance template; included at the end of VideoDesign.h.

#include "model/VideoDesign.h"

template <typename T>
bool VideoDesign::captionStylingKey(T VideoTitle::*key)
{
    // Member pointers of different types cannot be compared, so the type picks the branch at
    // compile time.
    if constexpr (std::is_same_v<T, std::optional<CaptionStyle>>)
        return key == &VideoTitle::captionStyle;
    else if constexpr (std::is_same_v<T, QString>)
        return key == &VideoTitle::font || key == &VideoTitle::color;
    else if constexpr (std::is_same_v<T, double>)
        return key == &VideoTitle::size;
    else if constexpr (std::is_same_v<T, std::optional<VideoTextGradient>>)
        return key == &VideoTitle::gradient;
    else if constexpr (std::is_same_v<T, std::optional<VideoTextTreatment>>)
        return key == &VideoTitle::treatment;
    else if constexpr (std::is_same_v<T, bool>)
        return key == &VideoTitle::backdrop;
    else
        return false;
}

template <typename T>
void VideoDesign::setCaptionAppearance(const QUuid& titleID, T VideoTitle::*key, const std::type_identity_t<T>& value,
                                       const std::optional<QString>& profileID, bool wholeSequence)
{
    const T copy = value; // the value may live in this project
    for (const QUuid& id : captionAppearanceTargets(titleID, captionStylingKey(key), wholeSequence))
        setTitle(id, key, copy, profileID);
}
