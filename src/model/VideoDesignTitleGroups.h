/*
 * Spreads an appearance change on one title over its linked pieces: a size becomes a common factor
 * in resizeTitleGroup, a font or color is set on each member, and other keys go to
 * setCaptionAppearance for the anchor.
 */
#pragma once

// The title group template; included at the end of VideoDesign.h.

#include "model/VideoDesign.h"

template <typename T>
void VideoDesign::setTitleGroupAppearance(const QUuid& anchorID, T VideoTitle::*key,
                                          const std::type_identity_t<T>& value,
                                          const std::optional<QString>& profileID, bool wholeSequence)
{
    const T copy = value; // the value may live in this project
    const QList<QUuid> members = titleGroupSpread(anchorID, wholeSequence);
    if (!members.isEmpty()) {
        // Pointers to members of different types cannot be compared, so each key test is compiled
        // just for its own T.
        if constexpr (std::is_same_v<T, double>) {
            if (key == &VideoTitle::size) {
                resizeTitleGroup(anchorID, members, copy, profileID);
                return;
            }
        }
        if constexpr (std::is_same_v<T, QString>) {
            if (key == &VideoTitle::font || key == &VideoTitle::color) {
                for (const QUuid& id : members)
                    setCaptionAppearance(id, key, copy, profileID, false);
                return;
            }
        }
    }
    setCaptionAppearance(anchorID, key, copy, profileID, wholeSequence);
}
