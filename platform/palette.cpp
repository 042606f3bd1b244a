/*
 * Looks palettes up by name with a linear scan of the palettes table, and joins their names for
 * messages.
 */
#include "platform/palette.h"

namespace tp {

int palette_index(std::string_view name)
{
    for (std::size_t i = 0; i < palettes.size(); ++i)
        if (palettes[i].name == name) return static_cast<int>(i);
    return -1;
}

const NamedPalette* find_palette(std::string_view name)
{
    const int i = palette_index(name);
    return i < 0 ? nullptr : &palettes[static_cast<std::size_t>(i)];
}

std::string palette_names()
{
    std::string names;
    for (const NamedPalette& p : palettes) {
        // The separator goes only between names, so no trailing comma appears.
        if (!names.empty()) names += ", ";
        names += p.name;
    }
    return names;
}

}  // namespace tp
