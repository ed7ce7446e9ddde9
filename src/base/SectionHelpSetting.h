#pragma once

#include "base/UserDefaults.h"

#include <QString>

// The "Section hover explanations" preference in the standard user defaults: while on, a section's
// explanation shows in the help bubble instead of the control's tooltip. Off until written.
namespace SectionHelpSetting {

inline const QString key = QStringLiteral("creator.sectionHelp");
inline constexpr bool defaultValue = false;

inline bool enabled()
{
    return UserDefaults::standard().boolValue(key, defaultValue);
}

} // namespace SectionHelpSetting
