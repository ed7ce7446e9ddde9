#pragma once

// The keyed setters' templates; included at the end of VideoDesign.h. The work is done once in
// editTitle and editGraphic, which learn here what the key names.

#include "model/VideoDesign.h"

template <typename T>
void VideoDesign::setTitle(const QUuid& titleID, T VideoTitle::*key, const std::type_identity_t<T>& value,
                           const std::optional<QString>& profileID)
{
    static_assert(!std::is_same_v<T, std::optional<QMap<QString, VideoTitle>>>,
                  "variants are written by the setter itself");
    const T copy = value; // the value may live in this project
    TitleEdit edit;
    edit.write = [key, &copy](VideoTitle& title) { title.*key = copy; };
    if constexpr (std::is_same_v<T, double>)
        edit.timing = key == &VideoTitle::start || key == &VideoTitle::end;
    if constexpr (std::is_same_v<T, QMap<QString, VideoTextLayout>>) {
        if (key == &VideoTitle::layouts)
            edit.layouts = &copy;
    }
    edit.appearance = VideoProjectStyle::appearanceKey(key);
    editTitle(titleID, edit, profileID);
}

template <typename T>
void VideoDesign::setGraphic(const QUuid& graphicID, T VideoGraphic::*key, const std::type_identity_t<T>& value,
                             const std::optional<QString>& profileID)
{
    static_assert(!std::is_same_v<T, std::optional<QMap<QString, VideoGraphic>>>,
                  "variants are written by the setter itself");
    const T copy = value; // the value may live in this project
    GraphicEdit edit;
    edit.write = [key, &copy](VideoGraphic& graphic) { graphic.*key = copy; };
    if constexpr (std::is_same_v<T, double>)
        edit.timing = key == &VideoGraphic::start || key == &VideoGraphic::end;
    if constexpr (std::is_same_v<T, QMap<QString, VideoGraphicLayout>>) {
        if (key == &VideoGraphic::layouts)
            edit.layouts = &copy;
    }
    editGraphic(graphicID, edit, profileID);
}
